/*
 * Shows the title, colour and images that belong to the control's current state, and lays them out
 * as one group. Setters store a value per state and then call updateContent(), which copies the
 * current values into the label and image view and asks for a layout. A state change takes the
 * same route. Layout and sizing then measure what updateContent() left there, so a change to the
 * stored values has to be followed by that call.
 */
#include "kit/ui/Button.h"

#include "kit/ui/TextMeasurer.h"

#include <algorithm>

namespace kit {

namespace {
const Color SystemTint = Color::colorWithRed(0, 122.0 / 255.0, 1.0);
}

Button::Button(ButtonType type)
    : Button(Rect {}, type)
{
}

Button::Button(const Rect& frame, ButtonType type)
    : Control(frame)
    , m_type(type)
    , m_titleLabel(std::make_shared<Label>())
    , m_imageView(std::make_shared<ImageView>())
{
    setOpaque(false);
    m_titleLabel->setFont(Font::systemFontOfSize(15));
    addSubview(m_imageView);
    addSubview(m_titleLabel);
    // Gives the subviews their first contents; with no title or image stored yet, both end up
    // hidden.
    updateContent();
}

void Button::setTitle(std::optional<std::string> title, unsigned long state)
{
    store(m_titles, std::move(title), state);
    updateContent();
}

std::optional<std::string> Button::titleForState(unsigned long state) const
{
    return lookup(m_titles, state);
}

void Button::setTitleColor(std::optional<Color> color, unsigned long state)
{
    store(m_titleColors, color, state);
    updateContent();
}

std::optional<Color> Button::titleColorForState(unsigned long state) const
{
    return lookup(m_titleColors, state);
}

void Button::setAttributedTitle(std::optional<AttributedString> title, unsigned long state)
{
    store(m_attributedTitles, std::move(title), state);
    updateContent();
}

std::optional<AttributedString> Button::attributedTitleForState(unsigned long state) const
{
    return lookup(m_attributedTitles, state);
}

void Button::setImage(std::shared_ptr<const Image> image, unsigned long state)
{
    // A null image removes the entry instead of storing null. The state then falls back to the
    // normal image, which a stored null would have hidden.
    store(m_images, image ? std::optional(std::move(image)) : std::nullopt, state);
    updateContent();
}

std::shared_ptr<const Image> Button::imageForState(unsigned long state) const
{
    return lookup(m_images, state).value_or(nullptr);
}

void Button::setBackgroundImage(std::shared_ptr<const Image> image, unsigned long state)
{
    store(m_backgroundImages, image ? std::optional(std::move(image)) : std::nullopt, state);
    updateContent();
}

std::shared_ptr<const Image> Button::backgroundImageForState(unsigned long state) const
{
    return lookup(m_backgroundImages, state).value_or(nullptr);
}

Color Button::currentTitleColor() const
{
    // A colour set for the normal state is found here for other states too. The grey of a disabled
    // system button therefore appears only when neither its state nor the normal state has a
    // colour.
    if (auto color = titleColorForState(state()))
        return *color;
    if (m_type == ButtonType::System)
        return isEnabled() ? tintColor().value_or(SystemTint) : Color::grayColor();
    return Color::whiteColor();
}

void Button::setContentEdgeInsets(const EdgeInsets& insets)
{
    m_contentEdgeInsets = insets;
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets)
{
    m_titleEdgeInsets = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets)
{
    m_imageEdgeInsets = insets;
    setNeedsLayout();
}

void Button::stateDidChange()
{
    Control::stateDidChange();
    updateContent();
}

void Button::updateContent()
{
    // An attributed title wins over a plain one, even when it was set only for the normal state
    // and the plain one for exactly this state, because the lookup falls back first.
    if (auto attributed = currentAttributedTitle())
        m_titleLabel->setAttributedText(std::move(attributed));
    else
        m_titleLabel->setText(currentTitle());
    m_titleLabel->setTextColor(currentTitleColor());
    // titleSize() reads this flag, so it has to be up to date before the next layout or
    // measurement.
    m_titleLabel->setHidden(!m_titleLabel->text() || m_titleLabel->text()->empty());
    m_imageView->setImage(currentImage());
    m_imageView->setHidden(!m_imageView->image());
    setNeedsLayout();
    setNeedsDisplay();
}

Size Button::titleSize() const
{
    if (m_titleLabel->isHidden())
        return {};
    return m_titleLabel->sizeThatFits({});
}

Size Button::imageSize() const
{
    auto image = currentImage();
    return image ? image->size() : Size {};
}

// Shifts the whole group by the alignment and the element by its offset within the group. With an
// area 100 wide, a group of 80 and an offset of 20, a centred element lands at x = 20 + 10 = 30. A
// group wider than the area gets a negative shift and sticks out equally on both sides.
Rect Button::placeGroupElement(const Rect& area, Size element, double offsetInGroup, double groupWidth) const
{
    double x = area.x() + offsetInGroup;
    switch (contentHorizontalAlignment()) {
    case ContentHorizontalAlignment::Center:
        x += (area.width() - groupWidth) / 2;
        break;
    case ContentHorizontalAlignment::Right:
        x += area.width() - groupWidth;
        break;
    case ContentHorizontalAlignment::Left:
    // Horizontally, Fill places the group as Left does and keeps the element's width. Vertically,
    // Fill stretches the element to the area's height.
    case ContentHorizontalAlignment::Fill:
        break;
    }
    double y = area.y();
    double height = element.height;
    switch (contentVerticalAlignment()) {
    case ContentVerticalAlignment::Center:
        y += (area.height() - element.height) / 2;
        break;
    case ContentVerticalAlignment::Bottom:
        y += area.height() - element.height;
        break;
    case ContentVerticalAlignment::Fill:
        height = area.height();
        break;
    case ContentVerticalAlignment::Top:
        break;
    }
    return { x, y, element.width, height };
}

Rect Button::backgroundRectForBounds(const Rect& bounds) const
{
    return bounds;
}

Rect Button::contentRectForBounds(const Rect& bounds) const
{
    return bounds.inset(m_contentEdgeInsets);
}

Rect Button::imageRectForContentRect(const Rect& contentRect) const
{
    Size image = imageSize();
    Size title = titleSize();
    // Uses the title's insets, not the image's, so that this method and titleRectForContentRect()
    // agree on the group width. With 100 points of room, an image of 20 and a title of 90, the
    // title is cut to 80 and the group is 100 wide. An image wider than the room leaves the title
    // a width of 0, never a negative one.
    double titleWidth = std::min(title.width, std::max(0.0, contentRect.inset(m_titleEdgeInsets).width() - image.width));
    return placeGroupElement(contentRect.inset(m_imageEdgeInsets), image, 0, image.width + titleWidth);
}

Rect Button::titleRectForContentRect(const Rect& contentRect) const
{
    Size image = imageSize();
    Size title = titleSize();
    Rect area = contentRect.inset(m_titleEdgeInsets);
    double titleWidth = std::min(title.width, std::max(0.0, area.width() - image.width));
    return placeGroupElement(area, { titleWidth, title.height }, image.width, image.width + titleWidth);
}

void Button::layoutSubviews()
{
    // The base runs first so that the frames set here are the final ones.
    Control::layoutSubviews();
    Rect content = contentRectForBounds(bounds());
    m_imageView->setFrame(imageRectForContentRect(content));
    m_titleLabel->setFrame(titleRectForContentRect(content));
}

// Ignores the size offered and leaves out the title and image insets, which only move or narrow
// things within the content. An image of 20 by 20, a title of 60 by 18 and content insets of 5 on
// each side give 90 by 30; a background of 100 by 25 raises that to 100 by 30.
Size Button::sizeThatFits(Size) const
{
    Size image = imageSize();
    Size title = titleSize();
    Size size { image.width + title.width + m_contentEdgeInsets.left + m_contentEdgeInsets.right,
        std::max(image.height, title.height) + m_contentEdgeInsets.top + m_contentEdgeInsets.bottom };
    if (auto background = currentBackgroundImage()) {
        size.width = std::max(size.width, background->size().width);
        size.height = std::max(size.height, background->size().height);
    }
    return size;
}

std::optional<std::string> Button::displayedText() const
{
    return m_titleLabel->text();
}

std::vector<std::string> Button::dumpAttributes() const
{
    auto out = Control::dumpAttributes();
    if (auto image = currentImage())
        out.push_back("image=" + image->description());
    if (auto background = currentBackgroundImage())
        out.push_back("background=" + background->description());
    return out;
}

}
