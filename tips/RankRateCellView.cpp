/*
 * Adds a race count and two percentages to the shared ranking row. The setters turn figures
 * received as text into label texts and ask for a layout. The layout works from right to left: the
 * base class places the follow button, its left edge sets the two figure columns, and the win
 * rate's left edge then limits the name.
 */
#include "tips/RankRateCellView.h"

#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "ui/ColorAdditional.h"
#include "ui/DisplayText.h"
#include "ui/FontAdditional.h"

#include <algorithm>

namespace {

constexpr double RaceCountFontSize = 10;
constexpr double RateFontSize = 12;
constexpr const char* RaceCountColor = "919296";
constexpr const char* WinRateColor = "18B02E";
constexpr const char* RaceCountKey = "recommend_race_count";
// The doubled percent sign prints one, so a rate of "55" reads "55%".
constexpr const char* PercentFormat = "%@%%";
// The figure columns stand between this edge and the follow button.
constexpr double RankRateCellFiguresLeft = 135;
// This shift and the left edge above have the same values in RankListSectionHeaderView; change
// them together, or the headings drift from the figures.
constexpr double RankRateCellReturnRateShift = 10;
constexpr double NameLeft = 95;
constexpr double NameToCountGap = 5;

}

RankRateCellView::RankRateCellView()
    : m_raceCountLabel(std::make_shared<kit::Label>())
    , m_winRateLabel(std::make_shared<kit::Label>())
    , m_returnRateLabel(std::make_shared<kit::Label>())
{
    m_raceCountLabel->setFont(FontAdditional::defaultFontWithSize(RaceCountFontSize));
    m_raceCountLabel->setTextColor(kit::Color::colorWithHexRGB(RaceCountColor));
    m_winRateLabel->setFont(FontAdditional::defaultFontWithSize(RateFontSize));
    m_winRateLabel->setTextColor(kit::Color::colorWithHexRGB(WinRateColor));
    m_returnRateLabel->setFont(FontAdditional::defaultFontWithSize(RateFontSize));
    m_returnRateLabel->setTextColor(ColorAdditional::textRedColor());
    addSubview(m_raceCountLabel);
    addSubview(m_winRateLabel);
    addSubview(m_returnRateLabel);
}

void RankRateCellView::setRaceCount(const std::string& count)
{
    m_raceCountLabel->setText(kit::format(kit::localizedString(RaceCountKey), { DisplayText::name(count) }));
    setNeedsLayout();
}

void RankRateCellView::setWinRate(const std::string& rate)
{
    m_winRateLabel->setText(kit::format(PercentFormat, { DisplayText::name(rate) }));
    setNeedsLayout();
}

void RankRateCellView::setReturnRate(const std::string& rate)
{
    m_returnRateLabel->setText(kit::format(PercentFormat, { DisplayText::name(rate) }));
    setNeedsLayout();
}

void RankRateCellView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const double height = bounds().height();
    // The edge is returned for a hidden button as well, so the viewer's own row keeps its figures
    // in line with the others.
    const double followLeft = layoutCommonSubviews();
    // With the edge at 260 a column is 125 / 3, about 41.7, and the figures are centred at about
    // 176.7 and 228.3.
    const double column = (followLeft - RankRateCellFiguresLeft) / 3;

    auto placeCentred = [height](kit::Label& label, double centreX) {
        const auto size = fittedSize(label);
        label.setFrame({ centreX - size.width / 2, (height - size.height) / 2, size.width, size.height });
    };
    placeCentred(*m_winRateLabel, RankRateCellFiguresLeft + column);
    placeCentred(*m_returnRateLabel, RankRateCellFiguresLeft + RankRateCellReturnRateShift + 2 * column);

    const auto nameSize = fittedSize(*nameLabel());
    const auto countSize = fittedSize(*m_raceCountLabel);
    // Reads the win rate's frame, so that label must be placed first. If it starts at 161.7, the
    // name gets at most 66.7; the outer max keeps the width from going negative.
    const double nameWidth = std::max(0.0, std::min(nameSize.width, m_winRateLabel->frame().x() - NameLeft));
    // Name, gap and count are centred as one block: in a row 60 high, heights of 16 and 12 give a
    // top of (60 - 16 - 5 - 12) / 2 = 13.5 and put the count at 34.5.
    const double top = (height - nameSize.height - NameToCountGap - countSize.height) / 2;
    nameLabel()->setFrame({ NameLeft, top, nameWidth, nameSize.height });
    m_raceCountLabel->setFrame({ NameLeft, top + nameSize.height + NameToCountGap, countSize.width, countSize.height });
}
