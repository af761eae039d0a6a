/*
 * Heads a page with three lines of text about one match. setRaceDetailData fills the labels and
 * tolerates missing parts of the record, while doLayout measures those texts and stacks the lines,
 * each placed from the frame of the one above. The arrow setting and the left margin feed the same
 * layout, so their setters request a new pass.
 */
#include "tips/SubmitRecommendHeaderView.h"

#include "kit/base/Localization.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Screen.h"
#include "service/DateHelpers.h"
#include "service/models/ResLeague.h"
#include "service/models/ResRace.h"
#include "service/models/ResTeam.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"

#include <algorithm>

namespace {

constexpr double SubmitRecommendHeaderContentHeight = 85;
constexpr double LeagueTop = 14;
constexpr double LineGap = 9;
constexpr double LeagueFontSize = 11;
constexpr double TeamsFontSize = 13;
constexpr double SubmitRecommendHeaderTimeFontSize = 10;
constexpr const char* LeagueColor = "8A8E92";
constexpr const char* TimeColor = "898D91";
constexpr const char* SubmitRecommendHeaderCaptionKey = "race_detail1";
constexpr const char* StartTimeKey = "race_start_time";
constexpr const char* StartTimePattern = "yyyy/MM/dd HH:mm";
constexpr const char* TeamsSeparator = " v ";
constexpr const char* SubmitRecommendHeaderArrowImage = "arrow_normal";

}

SubmitRecommendHeaderView::SubmitRecommendHeaderView(const kit::Rect& frame)
    : HeaderFooterBaseView(frame)
    , m_leagueLabel(std::make_shared<kit::Label>())
    , m_teamLabel(std::make_shared<kit::Label>())
    , m_timeLabel(std::make_shared<kit::Label>())
    , m_arrowImageView(std::make_shared<kit::ImageView>(kit::Image::imageNamed(SubmitRecommendHeaderArrowImage)))
{
    headerTitleLabel().setText(kit::localizedString(SubmitRecommendHeaderCaptionKey));
    m_leagueLabel->setFont(FontAdditional::defaultFontWithSize(LeagueFontSize));
    m_leagueLabel->setTextColor(kit::Color::colorWithHexRGB(LeagueColor));
    m_teamLabel->setFont(FontAdditional::defaultFontWithSize(TeamsFontSize));
    m_teamLabel->setTextColor(ColorAdditional::textBlackColor());
    m_teamLabel->setLineBreakMode(kit::LineBreakMode::TruncatingTail);
    m_timeLabel->setFont(FontAdditional::defaultFontWithSize(SubmitRecommendHeaderTimeFontSize));
    m_timeLabel->setTextColor(kit::Color::colorWithHexRGB(TimeColor));
    // Matches the initial m_isShowArrow of false; from then on setIsShowArrow keeps the two in
    // step.
    m_arrowImageView->setHidden(true);
    contentView().addSubview(m_leagueLabel);
    contentView().addSubview(m_teamLabel);
    contentView().addSubview(m_timeLabel);
    contentView().addSubview(m_arrowImageView);
}

// A null match is accepted and clears the old texts: the league becomes none, the teams line is
// left with the bare separator and the time line with its caption alone.
void SubmitRecommendHeaderView::setRaceDetailData(std::shared_ptr<ResRace> race)
{
    m_raceDetailData = std::move(race);
    const ResRace* record = m_raceDetailData.get();
    std::optional<std::string> league;
    if (record && record->league())
        league = record->league()->name();
    m_leagueLabel->setText(league);
    const kit::TextAttributes plain { FontAdditional::defaultFontWithSize(TeamsFontSize), ColorAdditional::textBlackColor() };
    const kit::TextAttributes separator { FontAdditional::defaultBoldFontWithSize(TeamsFontSize), ColorAdditional::textRedColor() };
    kit::AttributedString teams;
    // A missing team or a team without a name adds an empty string, so the separator keeps its
    // place between the two.
    teams.append(record && record->host() ? record->host()->name().value_or("") : std::string(), plain);
    teams.append(TeamsSeparator, separator);
    teams.append(record && record->guest() ? record->guest()->name().value_or("") : std::string(), plain);
    m_teamLabel->setAttributedText(std::move(teams));
    std::string time;
    if (record && record->raceTime())
        time = DateHelpers::stringWithFormat(*record->raceTime(), StartTimePattern).value_or("");
    // The caption stays even when the start is absent or cannot be formatted, as time is then
    // empty.
    m_timeLabel->setText(kit::localizedString(StartTimeKey) + time);
}

void SubmitRecommendHeaderView::setIsShowArrow(bool show)
{
    m_isShowArrow = show;
    m_arrowImageView->setHidden(!show);
    // Visibility alone is not enough: the arrow's width is taken from the teams line, which must
    // be measured again.
    setNeedsLayout();
}

void SubmitRecommendHeaderView::setLeftMargin(double margin)
{
    m_leftMargin = margin;
    setNeedsLayout();
}

void SubmitRecommendHeaderView::doLayout()
{
    HeaderFooterBaseView::doLayout();
    const double width = kit::Screen::mainScreen().bounds().width();
    // The same margin is taken on both sides. On a screen 375 wide with a margin of 15, 345
    // remains for the lines.
    const double available = width - 2 * m_leftMargin;
    kit::Size league = m_leagueLabel->sizeThatFits({ available, 0 });
    m_leagueLabel->setFrame({ m_leftMargin, LeagueTop, std::min(league.width, available), league.height });
    // Without a picture the arrow counts as zero in size, and the sums below still hold.
    kit::Size arrow = m_arrowImageView->image() ? m_arrowImageView->image()->size() : kit::Size {};
    // With 345 available and an arrow 8 wide, the teams get at most 337 and end at 352, exactly
    // where the arrow begins (375 - 15 - 8). A longer line is cut at its tail.
    const double teamsWidth = m_isShowArrow ? available - arrow.width : available;
    kit::Size teams = m_teamLabel->sizeThatFits({ teamsWidth, 0 });
    m_teamLabel->setFrame({ m_leftMargin, m_leagueLabel->frame().maxY() + LineGap, std::min(teams.width, teamsWidth), teams.height });
    const kit::Rect teamsFrame = m_teamLabel->frame();
    m_arrowImageView->setFrame({ width - m_leftMargin - arrow.width, teamsFrame.y() + (teamsFrame.height() - arrow.height) / 2, arrow.width, arrow.height });
    kit::Size time = m_timeLabel->sizeThatFits({ available, 0 });
    m_timeLabel->setFrame({ m_leftMargin, teamsFrame.maxY() + LineGap, std::min(time.width, available), time.height });
}

double SubmitRecommendHeaderView::getContentViewHeight() const
{
    // Fixed, whatever the labels measure. The top inset and two gaps take 14 + 9 + 9 = 32 of the
    // 85 points, leaving 53 for the three texts and the space below them; larger fonts or gaps
    // need a larger constant.
    return SubmitRecommendHeaderContentHeight;
}
