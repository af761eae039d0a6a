/*
 * Builds and lays out one table row: a content view holding an optional image and up to two
 * labels, an optional accessory view at the right, and a thin separator layer along the bottom.
 * The labels and the image view are created on first request, so a row carries only what its user
 * asked for, and layout skips the rest. The setters store state and layoutSubviews turns it into
 * frames, working from the accessory inwards because the accessory decides how much width is left
 * for the content.
 */
#include "kit/ui/TableViewCell.h"

#include "kit/ui/TextMeasurer.h"

#include <algorithm>

namespace kit {

namespace {
constexpr double SeparatorHeight = 0.5;
}

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect { 0, 0, 320, 44 })
    , m_style(style)
    , m_reuseIdentifier(std::move(reuseIdentifier))
    , m_contentView(std::make_shared<View>(Rect { 0, 0, 320, 44 }))
    , m_separator(std::make_shared<Layer>())
{
    setBackgroundColor(Color::whiteColor());
    m_contentView->setOpaque(false);
    addSubview(m_contentView);
    m_separator->setName("separator");
    m_separator->setHidden(true);
    // The separator sits on the row's own layer, not in the content view, so it can run on under
    // the accessory. It stays hidden until setSeparator shows it.
    layer().addSublayer(m_separator);
}

Label* TableViewCell::textLabel()
{
    if (!m_textLabel) {
        m_textLabel = std::make_shared<Label>();
        m_textLabel->setFont(Font::systemFontOfSize(m_style == TableViewCellStyle::Subtitle ? 16 : 17));
        m_contentView->addSubview(m_textLabel);
    }
    return m_textLabel.get();
}

Label* TableViewCell::detailTextLabel()
{
    // This style has no second label, so callers must be ready for null.
    if (m_style == TableViewCellStyle::Default)
        return nullptr;
    if (!m_detailTextLabel) {
        m_detailTextLabel = std::make_shared<Label>();
        if (m_style == TableViewCellStyle::Value1) {
            m_detailTextLabel->setFont(Font::systemFontOfSize(17));
            m_detailTextLabel->setTextColor(Color::colorWithRed(142 / 255.0, 142 / 255.0, 147 / 255.0));
        } else {
            m_detailTextLabel->setFont(Font::systemFontOfSize(12));
        }
        m_contentView->addSubview(m_detailTextLabel);
    }
    return m_detailTextLabel.get();
}

ImageView* TableViewCell::imageView()
{
    if (!m_imageView) {
        m_imageView = std::make_shared<ImageView>();
        // Index 0 keeps the image behind the labels, whichever was asked for first.
        m_contentView->insertSubview(m_imageView, 0);
    }
    return m_imageView.get();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view)
{
    if (m_accessoryView == view)
        return;
    // The old view may have been moved to another parent since; only a view still in this row is
    // taken out.
    if (m_accessoryView && m_accessoryView->superview() == this)
        m_accessoryView->removeFromSuperview();
    m_accessoryView = std::move(view);
    if (m_accessoryView)
        addSubview(m_accessoryView);
    setNeedsLayout();
}

void TableViewCell::setSelected(bool selected, bool)
{
    m_selected = selected;
    // A label looks highlighted while either flag is set, so ending a touch on a selected row does
    // not clear it. Selection style None keeps the labels plain in both cases.
    for (auto* label : { m_textLabel.get(), m_detailTextLabel.get() }) {
        if (label)
            label->setHighlighted(m_selectionStyle != TableViewCellSelectionStyle::None && (m_selected || m_highlighted));
    }
    setNeedsDisplay();
}

void TableViewCell::setHighlighted(bool highlighted, bool)
{
    m_highlighted = highlighted;
    for (auto* label : { m_textLabel.get(), m_detailTextLabel.get() }) {
        if (label)
            label->setHighlighted(m_selectionStyle != TableViewCellSelectionStyle::None && (m_selected || m_highlighted));
    }
    setNeedsDisplay();
}

void TableViewCell::setSeparatorInset(const EdgeInsets& insets)
{
    m_separatorInset = insets;
    // From here on setSeparator leaves the row's inset alone and applies only visibility and
    // colour.
    m_ownSeparatorInset = true;
    updateSeparatorFrame();
}

void TableViewCell::setSeparator(bool visible, const Color& color, const EdgeInsets& tableInset)
{
    if (!m_ownSeparatorInset)
        m_separatorInset = tableInset;
    m_separatorVisible = visible;
    m_separator->setHidden(!visible);
    m_separator->setBackgroundColor(color);
    updateSeparatorFrame();
}

void TableViewCell::updateSeparatorFrame()
{
    Rect b = bounds();
    // With a 320 by 44 row and insets of 16 left and 0 right, the line is at x 16, y 43.5 and 304
    // wide. Insets wider than the row give zero width, not a negative one.
    m_separator->setFrame({ m_separatorInset.left, b.height() - SeparatorHeight, std::max(0.0, b.width() - m_separatorInset.left - m_separatorInset.right), SeparatorHeight });
}

// Resets nothing: text, image, accessory and an own separator inset stay until they are set again.
void TableViewCell::prepareForReuse() { }

void TableViewCell::layoutSubviews()
{
    Rect b = bounds();
    double contentWidth = b.width();
    if (m_accessoryView) {
        Size a = m_accessoryView->frame().size;
        double x = b.width() - Margin - a.width;
        m_accessoryView->setFrame({ x, (b.height() - a.height) / 2, a.width, a.height });
        // The content ends where the accessory starts. The accessory keeps its own size and is
        // only moved.
        contentWidth = x;
    }
    m_contentView->setFrame({ 0, 0, contentWidth, b.height() });
    updateSeparatorFrame();

    double h = b.height();
    double x = Margin;
    if (m_imageView) {
        Size s = m_imageView->image() ? m_imageView->image()->size() : Size {};
        m_imageView->setFrame({ Margin, (h - s.height) / 2, s.width, s.height });
        // An image view without an image takes no room, so the text starts at the plain margin.
        if (s.width > 0)
            x = Margin + s.width + Margin;
    }
    double room = std::max(0.0, contentWidth - x - Margin);
    // Measured without limits, then cut to the room in width only; the height stays that of the
    // unbounded text.
    auto fitted = [&](Label* label) {
        Size s = label->sizeThatFits({ TextMeasurer::Unbounded, TextMeasurer::Unbounded });
        return Size { std::min(s.width, room), s.height };
    };
    switch (m_style) {
    case TableViewCellStyle::Default:
        if (m_textLabel)
            m_textLabel->setFrame({ x, 0, room, h });
        break;
    case TableViewCellStyle::Value1:
        if (m_textLabel) {
            Size s = fitted(m_textLabel.get());
            m_textLabel->setFrame({ x, (h - s.height) / 2, s.width, s.height });
        }
        if (m_detailTextLabel) {
            Size s = fitted(m_detailTextLabel.get());
            m_detailTextLabel->setFrame({ contentWidth - Margin - s.width, (h - s.height) / 2, s.width, s.height });
        }
        break;
    case TableViewCellStyle::Subtitle: {
        Size t = m_textLabel ? fitted(m_textLabel.get()) : Size {};
        Size d = m_detailTextLabel ? fitted(m_detailTextLabel.get()) : Size {};
        // Centres both labels as one block: heights 20 and 14 in a 44 high row give top 5, with
        // the detail at 25. A missing label counts as zero height, so the other is centred alone.
        double top = (h - t.height - d.height) / 2;
        if (m_textLabel)
            m_textLabel->setFrame({ x, top, t.width, t.height });
        if (m_detailTextLabel)
            m_detailTextLabel->setFrame({ x, top + t.height, d.width, d.height });
        break;
    }
    }
}

std::vector<std::string> TableViewCell::dumpAttributes() const
{
    auto out = View::dumpAttributes();
    if (m_selected)
        out.push_back("selected");
    if (m_highlighted)
        out.push_back("highlighted");
    return out;
}

}
