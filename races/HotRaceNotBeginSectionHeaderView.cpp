/*
 * Shows a fixed localized title in the middle of a grey strip, measuring the text again at each
 * layout so that it stays centred when the strip's size changes.
 */
#include "races/HotRaceNotBeginSectionHeaderView.h"

#include "kit/base/Localization.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"

namespace {

constexpr double HotRaceNotBeginSectionHeaderTitleFontSize = 13;

}

HotRaceNotBeginSectionHeaderView::HotRaceNotBeginSectionHeaderView(const kit::Rect& frame)
    : kit::View(frame)
    , m_titleLabel(std::make_shared<kit::Label>())
{
    setBackgroundColor(ColorAdditional::backgroundLightGrayColor());
    m_titleLabel->setFont(FontAdditional::defaultFontWithSize(HotRaceNotBeginSectionHeaderTitleFontSize));
    m_titleLabel->setTextColor(ColorAdditional::textBlackColor());
    m_titleLabel->setText(kit::localizedString("race_begin_soon"));
    addSubview(m_titleLabel);
}

void HotRaceNotBeginSectionHeaderView::layoutSubviews()
{
    kit::View::layoutSubviews();
    kit::Size size = m_titleLabel->sizeThatFits({ 0, 0 });
    // In a strip of 320 by 30, a title of 60 by 16 is placed at x 130, y 7.
    m_titleLabel->setFrame({ (bounds().width() - size.width) / 2, (bounds().height() - size.height) / 2, size.width, size.height });
}
