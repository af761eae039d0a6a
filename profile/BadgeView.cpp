/*
 * Styles the count label once and centres it again on each layout pass.
 */
#include "profile/BadgeView.h"

#include "ui/FontAdditional.h"

BadgeView::BadgeView(std::shared_ptr<const kit::Image> image)
    : kit::ImageView(std::move(image))
{
    m_countLabel->setFont(FontAdditional::defaultFontWithSize(10));
    m_countLabel->setTextColor(kit::Color::whiteColor());
    addSubview(m_countLabel);
}

void BadgeView::layoutSubviews()
{
    kit::ImageView::layoutSubviews();
    kit::Size size = frame().size;
    // Measured on each pass, as the owner may have changed the text: 6 wide in a badge of 20
    // starts at x = 7.
    kit::Size label = m_countLabel->sizeThatFits({});
    m_countLabel->setFrame({ (size.width - label.width) / 2, (size.height - label.height) / 2, label.width, label.height });
}
