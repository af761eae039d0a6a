/*
 * Builds and lays out the placeholder of an empty list. The constructor wires a picture, a label
 * and a refresh button, and layoutSubviews places all three from one number, the top of the text.
 * Setters that change the geometry only ask for a new layout and move nothing themselves. A tap on
 * the button reaches refreshButtonClick, which passes it on to the weakly held delegate.
 */
#include "ui/DataEmptyView.h"

#include "ui/FontAdditional.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/ScreenSize.h"

DataEmptyView::DataEmptyView(const kit::Rect& frame)
    : kit::View(frame)
    , m_refreshButton(std::make_shared<LargeClickZoneButton>())
{
    setBackgroundColor(kit::Color::clearColor());
    setOpaque(false);
    m_titleLabel->setTextColor(m_titleLabelColor);
    m_titleLabel->setFont(FontAdditional::defaultFontWithSize(12));
    m_refreshButton->setBackgroundImage(kit::Image::imageNamed("empty_refresh_normal"), kit::ControlStateNormal);
    m_refreshButton->setBackgroundImage(kit::Image::imageNamed("empty_refresh_click"), kit::ControlStateHighlighted);
    m_refreshButton->setBackgroundImage(kit::Image::imageNamed("empty_refresh_click"), kit::ControlStateSelected);
    // The button belongs to this view, so the action never outlives it.
    m_refreshButton->addTarget(this, KIT_ACTION(&DataEmptyView::refreshButtonClick), kit::ControlEventTouchUpInside);
    addSubview(m_titleLabel);
    addSubview(m_imageView);
    addSubview(m_refreshButton);
    m_yOffset = 0;
}

void DataEmptyView::setTitle(std::optional<std::string> title)
{
    m_title = std::move(title);
    m_titleLabel->setText(m_title);
    setNeedsLayout();
}

void DataEmptyView::setTitleLabelColor(const kit::Color& color)
{
    m_titleLabelColor = color;
    m_titleLabel->setTextColor(color);
}

void DataEmptyView::setYOffset(double offset)
{
    m_yOffset = offset;
    setNeedsLayout();
}

void DataEmptyView::refreshButtonClick(kit::Control*)
{
    // With no delegate, or one already destroyed, the tap does nothing.
    if (auto d = m_delegate.lock())
        d->refreshDataEmptyViewViewDidTappedToRefresh(*this);
}

void DataEmptyView::layoutSubviews()
{
    kit::View::layoutSubviews();
    double width = frame().width();
    // The offset stretches the height, so the content moves by a share of it: an offset of 50
    // moves the text down by 20, 25 or 30, depending on the case chosen below.
    double height = frame().height() + m_yOffset;
    // Measured from the label and not from m_title, since an owner may write into the label
    // directly. No text takes no room.
    const auto& shown = m_titleLabel->text();
    kit::Size text = shown && !shown->empty() ? m_titleLabel->sizeThatFits({}) : kit::Size {};

    double adjustment = ScreenSize::isLarge() ? -10 : (ScreenSize::isShortest() ? 17 : 0);
    bool hasPicture = m_imageView->image() != nullptr;
    double textTop;
    // Each case centres the text on a share of the height. With height 500, text 20 high and no
    // adjustment, textTop is 290, 240 and 190 in the order of the cases.
    if (hasPicture && m_refreshButton->isHidden())
        textTop = adjustment + 3 * height / 5 - text.height / 2;
    else if (hasPicture)
        textTop = (height - text.height) / 2;
    else
        textTop = 2 * height / 5 - text.height / 2;
    m_titleLabel->setFrame({ (width - text.width) / 2, textTop, text.width, text.height });

    kit::Size picture = hasPicture ? m_imageView->image()->size() : kit::Size {};
    m_imageView->setFrame({ (width - picture.width) / 2, textTop - 15 - picture.height, picture.width, picture.height });

    auto buttonImage = kit::Image::imageNamed("empty_refresh_normal");
    kit::Size button = buttonImage ? buttonImage->size() : kit::Size {};
    m_refreshButton->setFrame({ (width - button.width) / 2, textTop + text.height + 15, button.width, button.height });
}
