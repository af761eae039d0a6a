/*
 * Reduces the general empty-data placeholder to one outlined button. The constructor hides the
 * base view's title and refresh button and styles the new one; each layout then places it and
 * decides from the current session whether it shows. The button's action is left to whoever
 * obtains it through buyRaceButton.
 */
#include "detail/AnalysisEmptyView.h"

#include "kit/base/Localization.h"
#include "service/NetworkManager.h"
#include "ui/FontAdditional.h"
#include "ui/LargeClickZoneButton.h"

namespace {

constexpr const char* ButtonColor = "098E67";
constexpr double ButtonBorderWidth = 1;
constexpr double ButtonCornerRadius = 2;
constexpr double ButtonFontSize = 12;
// The button's top lies this far, plus half a line of the 10-point font, above the centre.
constexpr double ButtonRise = 50;
constexpr double LineFontSize = 10;

}

AnalysisEmptyView::AnalysisEmptyView(const kit::Rect& frame)
    : DataEmptyView(frame)
{
    titleLabel().setHidden(true);
    refreshButton().setHidden(true);
    const kit::Color colour = kit::Color::colorWithHexRGB(ButtonColor);
    m_buyRaceButton->setBackgroundColor(std::nullopt);
    m_buyRaceButton->layer().setBorderWidth(ButtonBorderWidth);
    m_buyRaceButton->layer().setBorderColor(colour);
    m_buyRaceButton->layer().setCornerRadius(ButtonCornerRadius);
    m_buyRaceButton->titleLabel()->setFont(FontAdditional::defaultFontWithSize(ButtonFontSize));
    m_buyRaceButton->setTitle(kit::localizedString("race_analysis_buy_race"), kit::ControlStateNormal);
    m_buyRaceButton->setTitleColor(colour, kit::ControlStateNormal);
    addSubview(m_buyRaceButton);
}

void AnalysisEmptyView::layoutSubviews()
{
    DataEmptyView::layoutSubviews();
    const kit::Rect area = bounds();
    // This font only serves to measure the position; the button's title has its own size.
    const double lineHeight = FontAdditional::defaultFontWithSize(LineFontSize).lineHeight();
    // In an area of 320 by 400 with a line height of 12, left is (320 - 130) / 2 = 95 and top is
    // 200 - 50 - 6 = 144.
    m_buyRaceButton->setFrame({ (area.width() - ButtonWidth) / 2, area.height() / 2 - ButtonRise - lineHeight / 2, ButtonWidth, ButtonHeight });
    // A login or logout takes effect here only with the next layout.
    m_buyRaceButton->setHidden(NetworkManager::manager().session() == nullptr);
}
