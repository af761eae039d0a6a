#include "tips/SubmitRecommendHeaderView.h"

#include "kit/base/Localization.h"
#include "kit/ui/Screen.h"
#include "service/DateHelpers.h"
#include "service/models/ResLeague.h"
#include "service/models/ResRace.h"
#include "service/models/ResTeam.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"
#include "ui/ImageViewAdditional.h"

#include <algorithm>
#include <limits>

namespace {

constexpr double ContentHeight = 85;
constexpr double LeagueFontSize = 11;
constexpr double TeamFontSize = 13;
constexpr double TimeFontSize = 10;
constexpr const char* LeagueColor = "8A8E92";
constexpr const char* TimeColor = "898D91";
constexpr double LeagueTop = 14;
constexpr double LineGap = 9;
constexpr const char* Versus = " v ";
constexpr const char* TimeFormat = "yyyy/MM/dd HH:mm";
constexpr const char* ArrowImage = "arrow_normal";

}

SubmitRecommendHeaderView::SubmitRecommendHeaderView()
    : m_leagueLabel(std::make_shared<kit::Label>())
    , m_teamLabel(std::make_shared<kit::Label>())
    , m_timeLabel(std::make_shared<kit::Label>())
    , m_arrowImageView(ImageViewAdditional::imageViewWithImageNamed(ArrowImage))
{
    headerTitleLabel()->setText(kit::localizedString("race_detail1"));
    m_leagueLabel->setFont(FontAdditional::defaultFontWithSize(LeagueFontSize));
    m_leagueLabel->setTextColor(kit::Color::colorWithHexRGB(LeagueColor));
    m_timeLabel->setFont(FontAdditional::defaultFontWithSize(TimeFontSize));
    m_timeLabel->setTextColor(kit::Color::colorWithHexRGB(TimeColor));
    m_arrowImageView->setHidden(true);
    for (const auto& view : std::initializer_list<std::shared_ptr<kit::View>> { m_leagueLabel, m_teamLabel, m_timeLabel, m_arrowImageView })
        contentView()->addSubview(view);
}

void SubmitRecommendHeaderView::setRaceDetailData(std::shared_ptr<ResRace> race)
{
    m_raceDetailData = std::move(race);
    const auto* match = m_raceDetailData.get();
    m_leagueLabel->setText(match && match->league() ? match->league()->name().value_or("") : std::string());
    const auto regular = FontAdditional::defaultFontWithSize(TeamFontSize);
    const auto bold = FontAdditional::defaultBoldFontWithSize(TeamFontSize);
    kit::AttributedString teams(match && match->host() ? match->host()->name().value_or("") : "", { regular, ColorAdditional::textBlackColor() });
    teams.append(Versus, { bold, ColorAdditional::textRedColor() });
    teams.append(match && match->guest() ? match->guest()->name().value_or("") : "", { regular, ColorAdditional::textBlackColor() });
    m_teamLabel->setAttributedText(teams);
    std::string start;
    if (match && match->raceTime())
        start = DateHelpers::stringWithFormat(*match->raceTime(), TimeFormat).value_or("");
    m_timeLabel->setText(kit::localizedString("race_start_time") + start);
}

void SubmitRecommendHeaderView::setIsShowArrow(bool show)
{
    m_isShowArrow = show;
    m_arrowImageView->setHidden(!show);
    setNeedsLayout();
}

void SubmitRecommendHeaderView::setLeftMargin(double margin)
{
    m_leftMargin = margin;
    setNeedsLayout();
}

double SubmitRecommendHeaderView::getContentViewHeight()
{
    return ContentHeight;
}

void SubmitRecommendHeaderView::doLayout()
{
    HeaderFooterBaseView::doLayout();
    const double width = kit::Screen::mainScreen().bounds().width();
    const double available = width - 2 * m_leftMargin;
    constexpr double Unbounded = std::numeric_limits<double>::max();
    const auto league = m_leagueLabel->sizeThatFits({ available, Unbounded });
    m_leagueLabel->setFrame({ m_leftMargin, LeagueTop, std::min(league.width, available), league.height });
    const auto arrow = ImageViewAdditional::imageSize(*m_arrowImageView);
    const double teamsRoom = std::max(0.0, available - (m_isShowArrow ? arrow.width : 0));
    const auto teams = m_teamLabel->sizeThatFits({ Unbounded, Unbounded });
    m_teamLabel->setFrame({ m_leftMargin, m_leagueLabel->frame().maxY() + LineGap, std::min(teams.width, teamsRoom), teams.height });
    m_arrowImageView->setFrame({ width - m_leftMargin - arrow.width, m_teamLabel->frame().midY() - arrow.height / 2, arrow.width, arrow.height });
    const auto time = m_timeLabel->sizeThatFits({ available, Unbounded });
    m_timeLabel->setFrame({ m_leftMargin, m_teamLabel->frame().maxY() + LineGap, std::min(time.width, available), time.height });
}
