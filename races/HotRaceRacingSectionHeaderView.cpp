/*
 * Builds a section header by adding a bordered badge to the title header it inherits from. The
 * constructor sets the texts and styles once, with one green shared by the title, the badge text
 * and the border. Positions are left to layoutSubviews, which places the badge from the title's
 * frame.
 */
#include "races/HotRaceRacingSectionHeaderView.h"

#include "kit/base/Localization.h"
#include "kit/ui/Layer.h"
#include "ui/FontAdditional.h"

namespace {

constexpr double LiveFontSize = 11;
constexpr double LiveBorderWidth = 0.5;
constexpr double LiveCornerRadius = 2;
constexpr kit::Size LiveSize { 27, 13 };
constexpr double LiveGap = 8;
constexpr const char* LiveText = "LIVE";

}

HotRaceRacingSectionHeaderView::HotRaceRacingSectionHeaderView(const kit::Rect& frame)
    : HotRaceNotBeginSectionHeaderView(frame)
    , m_liveLabel(std::make_shared<kit::Label>())
{
    const kit::Color green = kit::Color::colorWithHexRGB(LiveColor);
    titleLabel()->setText(kit::localizedString("race_broadcasting"));
    titleLabel()->setTextColor(green);
    m_liveLabel->setText(LiveText);
    m_liveLabel->setFont(FontAdditional::defaultFontWithSize(LiveFontSize));
    m_liveLabel->setTextAlignment(kit::TextAlignment::Center);
    m_liveLabel->setTextColor(green);
    m_liveLabel->layer().setBorderWidth(LiveBorderWidth);
    m_liveLabel->layer().setBorderColor(green);
    m_liveLabel->layer().setCornerRadius(LiveCornerRadius);
    addSubview(m_liveLabel);
}

void HotRaceRacingSectionHeaderView::layoutSubviews()
{
    // The base layout runs first because the badge is placed from the title's frame, read right
    // after.
    HotRaceNotBeginSectionHeaderView::layoutSubviews();
    const kit::Rect title = titleLabel()->frame();
    // With a title at x 150 in a header 30 high, the badge gets x 150 - 8 - 27 = 115 and y (30 -
    // 13) / 2 = 8.5.
    m_liveLabel->setFrame({ title.x() - LiveGap - LiveSize.width, (bounds().height() - LiveSize.height) / 2, LiveSize.width, LiveSize.height });
}
