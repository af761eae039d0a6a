/*
 * Builds the sample match screens for the viewer. The live entries first prepare the sample
 * answers and the shared configuration and then create the tab, whose own loading uses them. The
 * rows page has no loading of its own: it reads two sample answers directly, turns them into
 * models and stacks headers and cells down the page with a running y.
 */
#include "app/RacesGallery.h"

#include "app/GalleryScreen.h"
#include "app/SampleService.h"
#include "kit/base/RunLoop.h"
#include "kit/render/ScreenViewer.h"
#include "kit/ui/Screen.h"
#include "races/BeginSoonRaceTableViewCell.h"
#include "races/RaceBroadcastMainViewController.h"
#include "races/RaceRowContent.h"
#include "races/RaceTableSectionHeaderView.h"
#include "races/RaceTableViewCell.h"
#include "service/KXConfigManager.h"
#include "service/models/ResDiaryData.h"
#include "service/models/ResLiveBroadcastData.h"
#include "ui/BaseNavigationController.h"
#include "ui/ScreenSize.h"
#include "ui/alerts/PushNotificationManager.h"

#include <memory>
#include <nlohmann/json.hpp>

namespace {

// The goal of the sample feed ("score") that the live list found a moment ago: the host of 1002.
constexpr const char* RecentGoalRace = "1002";
constexpr const char* RecentGoalTeam = "2060";
constexpr unsigned RecentGoalCount = 1;

// The rows page.
constexpr double PageTop = 8;
constexpr double SectionGap = 7.5;
constexpr const char* PageBackground = "0B5E46";

// The live scores tab, its live list in the given match order.
std::shared_ptr<kit::ViewController> liveTab(const std::string& updates, bool recentGoal, RaceSortOrder sortBy)
{
    // Samples and match order are set before the screen exists, so that it starts with them. The
    // order lives in a shared object, so it is set for each live entry; otherwise the flat entry's
    // ByTime would carry over to the next one opened.
    RacesGallery::useLiveSamples(updates, recentGoal);
    KXConfigManager::sharedInstance().setRaceSortBy(sortBy);
    return std::make_shared<BaseNavigationController>(std::make_shared<RaceBroadcastMainViewController>());
}

RaceRowOptions::Phase phaseOf(const ResRace& race)
{
    switch (race.raceStatus()) {
    case ResRace::NotBegun:
        return RaceRowOptions::Phase::NotBegun;
    case ResRace::Finished:
        return RaceRowOptions::Phase::Finished;
    // Any status other than the two above counts as live, so a status added later lands here too.
    default:
        return RaceRowOptions::Phase::Live;
    }
}

// The rows of the sample feed as the live list shows them, then the matches of the sample day in
// each phase (not begun, live, finished) with the day list's options.
void buildRows(GalleryScreen& screen)
{
    screen.view()->setBackgroundColor(kit::Color::colorWithHexRGB(PageBackground));
    const double width = kit::Screen::mainScreen().bounds().width();
    double y = PageTop;
    // This lambda and addRow capture y by reference and move it past what they add, so the order
    // of the calls is the order on the page.
    auto addHeader = [&](const std::string& text) {
        auto header = std::make_shared<RaceTableSectionHeaderView>(kit::Rect { 0, y, width, RaceTableSectionHeaderView::HeaderHeight });
        header->leagueNameLabel()->setText(text);
        screen.view()->addSubview(header);
        y += RaceTableSectionHeaderView::HeaderHeight;
    };
    auto addRow = [&](const ResRace& race, const RaceRowOptions& options) {
        std::shared_ptr<RaceTableViewCell> row;
        // The phase picks the cell class, and both classes are filled and placed through the
        // RaceTableViewCell pointer. The phase must therefore be set in the options before addRow
        // is called.
        if (options.phase == RaceRowOptions::Phase::NotBegun)
            row = std::make_shared<BeginSoonRaceTableViewCell>(kit::TableViewCellStyle::Default, "soon");
        else
            row = std::make_shared<RaceTableViewCell>(kit::TableViewCellStyle::Default, "row");
        row->setContent(RaceRowContent::make(race, options));
        row->setFrame({ 0, y, width, RaceTableViewCell::RowHeight });
        screen.view()->addSubview(row);
        y += RaceTableViewCell::RowHeight;
    };
    // A match without a league, or a league without a name, gives an empty text; its header still
    // takes up its full height.
    auto leagueName = [](const ResRace& race) { return race.league() ? race.league()->name().value_or("") : std::string(); };

    auto feed = SampleService::answer("score");
    auto live = feed ? ResLiveBroadcastData::initWithDictionary(*feed) : nullptr;
    // A missing answer, a failed parse or an empty list skips this section. y is then still 8, so
    // the day's matches start at the top.
    if (live && live->races() && !live->races()->empty()) {
        const auto& races = *live->races();
        addHeader(leagueName(*races.front()));
        // Shows at most two matches under one header, which names the first one's league. With
        // two, index 0 gets isLastRow false and index 1 gets true.
        for (size_t i = 0; i < races.size() && i < 2; ++i) {
            RaceRowOptions options;
            options.score = RaceRowOptions::Score::Running;
            options.isLastRow = i == 1;
            options.showsLiveLine = true;
            options.showsFocus = true;
            options.showsEventsGraph = true;
            options.showHalfPankou = true;
            options.narrowScreen = ScreenSize::isNarrow();
            addRow(*races[i], options);
        }
        y += SectionGap;
    }
    auto day = SampleService::answer("diary");
    auto diary = day ? ResDiaryData::initWithDictionary(*day) : nullptr;
    if (!diary || !diary->races())
        return;
    for (const auto& race : *diary->races()) {
        if (!race)
            continue;
        RaceRowOptions options;
        options.phase = phaseOf(*race);
        // Each match of the day has a header to itself, so it is also the last row of its section.
        options.isLastRow = true;
        options.greenOpeningLine = true;
        options.showsEventsGraph = options.phase == RaceRowOptions::Phase::Finished;
        options.narrowScreen = ScreenSize::isNarrow();
        addHeader(leagueName(*race));
        addRow(*race, options);
        y += SectionGap;
    }
}

}

void RacesGallery::useLiveSamples(const std::string& updates, bool recentGoal)
{
    // The full feed is listed first and the update after it: for "races.live.goal" the turns are
    // "score", then "score@goal".
    SampleService::answerInTurn("score", { "score", updates });
    auto& settings = KXConfigManager::sharedInstance();
    settings.setShowHalfPankou(true);
    // As after the app's first run: a goal the update finds is announced by the banner.
    settings.setPlayNoticeViewForGoal(true);
    if (!recentGoal)
        return;
    // Once the window is key (the push manager's banner takes its bounds), before the list's first
    // load answers.
    kit::RunLoop::main().post([] {
        // The posted function captures nothing and uses only constants, so it can run after this
        // call has returned.
        auto record = std::make_shared<LiveRaceGoalFlash>();
        record->setRaceId(RecentGoalRace);
        record->setTeamId(RecentGoalTeam);
        record->setGoal(RecentGoalCount);
        PushNotificationManager::sharedInstance().addGoalDataWithoutNotification(record);
    });
}

void RacesGallery::addTo(kit::ScreenViewer& viewer)
{
    // The set-up runs inside each lambda, when the viewer asks for the screen. Done here at
    // registration, the last entry's samples and match order would replace those of the others.
    viewer.addScreen("races.live", [] { return liveTab("score@nothing", false, RaceSortOrder::ByLeague); });
    viewer.addScreen("races.live.goal", [] { return liveTab("score@goal", true, RaceSortOrder::ByLeague); });
    viewer.addScreen("races.live.flat", [] { return liveTab("score@nothing", false, RaceSortOrder::ByTime); });
    viewer.addScreen("races.rows", [] { return std::make_shared<BaseNavigationController>(std::make_shared<GalleryScreen>("比赛行", buildRows)); });
}
