/*
 * Registers makers for the race screens, each built on demand with sample data. A maker that
 * depends on particular answers or shared settings puts them in place first, then builds its
 * controller inside a navigation controller, and the screen loads through its own requests. The
 * answers and settings are shared by the whole viewer and outlast the screen that set them. Steps
 * that need a shown window or a finished first load are queued on the main run loop. The rows page
 * works differently: it reads the sample files directly and lays out its cells by hand.
 */
#include "viewer/RacesGallery.h"

#include "kit/base/Localization.h"
#include "kit/base/RunLoop.h"
#include "kit/render/ScreenViewer.h"
#include "kit/ui/Button.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"
#include "races/DataCenterCollectionViewCell.h"
#include "races/HotRacesViewController.h"
#include "races/RaceBroadcastMainViewController.h"
#include "races/RaceDatasMainView.h"
#include "races/RaceDatasMainViewController.h"
#include "races/RaceFilterMainViewController.h"
#include "races/RaceSchedulesMainViewController.h"
#include "races/RacesViewController.h"
#include "races/UserFavedListViewController.h"
#include "service/KXConfigManager.h"
#include "service/models/ResDiaryData.h"
#include "service/models/ResLiveBroadcastData.h"
#include "ui/BaseNavigationController.h"
#include "ui/HNTextField.h"
#include "ui/ScreenSize.h"
#include "ui/SearchBarView.h"
#include "ui/alerts/PushNotificationManager.h"
#include "ui/races/BeginSoonRaceTableViewCell.h"
#include "ui/races/RaceRowContent.h"
#include "ui/races/RaceTableSectionHeaderView.h"
#include "ui/races/RaceTableViewCell.h"
#include "viewer/GalleryScreen.h"
#include "viewer/SampleService.h"

#include <memory>
#include <nlohmann/json.hpp>

namespace {

// The goal of the sample feed ("score") that the live list found a moment ago: the host of 1002.
constexpr const char* RecentGoalRace = "1002";
// This must be a team of the match named above, since both ids go into the same goal record.
constexpr const char* RecentGoalTeam = "2060";
constexpr unsigned RecentGoalCount = 1;

// The rows page.
constexpr double PageTop = 8;
// Added after the live block and after each match of the day, so neighbouring blocks stay apart.
constexpr double SectionGap = 7.5;
constexpr const char* PageBackground = "0B5E46";
// After the data centre's first load: the viewer's search.
constexpr double RacesGallerySearchDelay = 1;

// The live scores tab, its live list in the given match order.
std::shared_ptr<kit::ViewController> liveTab(const std::string& updates, bool recentGoal, RaceSortOrder sortBy)
{
    // Answers and sort order are in place before the controller exists, so its first load and
    // first layout already use them. The sort order is written on each call because the previous
    // screen may have left another one in the shared settings.
    RacesGallery::useLiveSamples(updates, recentGoal);
    KXConfigManager::sharedInstance().setRaceSortBy(sortBy);
    return std::make_shared<BaseNavigationController>(std::make_shared<RaceBroadcastMainViewController>());
}

// The live scores tab on its upcoming (1) or finished (2) segment, "diary" answered with `sample`.
std::shared_ptr<kit::ViewController> segmentTab(long segment, const std::string& sample)
{
    // With a single name in the list, the first "diary" call and all later ones get the same
    // answer.
    SampleService::answerInTurn("diary", { sample });
    KXConfigManager::sharedInstance().setRaceSortBy(RaceSortOrder::ByLeague);
    auto tab = std::make_shared<RaceBroadcastMainViewController>();
    auto navigation = std::make_shared<BaseNavigationController>(tab);
    // The view is asked for before the tool bar is touched, and the segment is chosen here rather
    // than on a later turn, so the tab is already on its segment when the viewer receives it.
    tab->view();
    tab->toolBar()->setSelectedIndex(segment);
    return navigation;
}

// The filter screen over the live scores tab, on the matches of "score@filter", opening on the
// given page and quick choice with `hidden` carried over as a league filter.
std::shared_ptr<kit::ViewController> filterScreen(int64_t page, int64_t choice, std::vector<std::string> hidden)
{
    // This feeds the tab underneath. The filter screen's own matches are handed to it below and do
    // not come from this answer.
    RacesGallery::useLiveSamples("score@nothing", false);
    auto& settings = KXConfigManager::sharedInstance();
    // Page and quick choice travel through the shared settings, not through the screen's setters,
    // so they are written before the screen is made.
    settings.setRaceFilterByLevel1(page);
    settings.setRaceFilterByLevel2(choice);
    auto tab = std::make_shared<RaceBroadcastMainViewController>();
    auto navigation = std::make_shared<BaseNavigationController>(tab);
    // A missing or unreadable file leaves `feed` empty and `live` null. The screen then opens
    // without matches instead of failing.
    auto feed = SampleService::answer("score@filter");
    auto live = feed ? ResLiveBroadcastData::initWithDictionary(*feed) : nullptr;
    auto screen = std::make_shared<RaceFilterMainViewController>();
    if (live && live->races())
        screen->setOriginalDataSource({ live->races()->begin(), live->races()->end() });
    auto carried = std::make_shared<RaceFilterByObject>();
    // The type is derived from the list: { "36" } gives ByLeague, an empty list gives None. It has
    // to be worked out before the next line moves `hidden` away.
    carried->setFilterType(hidden.empty() ? RaceFilterByObject::FilterType::None : RaceFilterByObject::FilterType::ByLeague);
    carried->setFilterArray(std::move(hidden));
    screen->setRaceFilterByObject(carried);
    // The same tab object that lies below on the navigation stack, so the filter screen is tied to
    // the list the user would return to.
    screen->setRaceBroadcastMainViewController(tab);
    // Pushed over the tab without animation, so the filter screen is on top as soon as the maker
    // returns.
    navigation->pushViewController(screen, false);
    return navigation;
}

// A screen alone in a navigation controller, titled.
std::shared_ptr<kit::ViewController> titled(std::shared_ptr<kit::ViewController> screen, const char* titleKey)
{
    screen->setTitle(kit::localizedString(titleKey));
    return std::make_shared<BaseNavigationController>(std::move(screen));
}

// The rows of the sample feed as the live list shows them, then the matches of the sample day in
// each phase (not begun, live, finished) with the day list's options.
void buildRows(GalleryScreen& screen)
{
    screen.view()->setBackgroundColor(kit::Color::colorWithHexRGB(PageBackground));
    const double width = kit::Screen::mainScreen().bounds().width();
    // The running top edge of the next piece. Both lambdas capture it by reference, place their
    // view at it and then advance it by that view's height. The first header sits at 8, the first
    // row at 8 + HeaderHeight and the second row at 8 + HeaderHeight + RowHeight.
    double y = PageTop;
    auto addHeader = [&](const std::string& text) {
        auto header = std::make_shared<RaceTableSectionHeaderView>(kit::Rect { 0, y, width, RaceTableSectionHeaderView::HeaderHeight });
        header->setLeague(text);
        screen.view()->addSubview(header);
        y += RaceTableSectionHeaderView::HeaderHeight;
    };
    auto addRow = [&](const ResRace& race, const RaceRowOptions& options) {
        std::shared_ptr<RaceTableViewCell> row;
        // The phase in the options picks the cell class: matches not begun get their own cell,
        // while live and finished ones share the general one. The options must therefore carry the
        // right phase before this is called.
        if (options.phase == RaceRowOptions::Phase::NotBegun)
            row = std::make_shared<BeginSoonRaceTableViewCell>(kit::TableViewCellStyle::Default, "soon");
        else
            row = std::make_shared<RaceTableViewCell>(kit::TableViewCellStyle::Default, "row");
        row->setContent(RaceRowContent::make(race, options));
        row->setFrame({ 0, y, width, RaceTableViewCell::RowHeight });
        screen.view()->addSubview(row);
        y += RaceTableViewCell::RowHeight;
    };

    auto feed = SampleService::answer("score");
    auto live = feed ? ResLiveBroadcastData::initWithDictionary(*feed) : nullptr;
    if (live && live->races() && !live->races()->empty()) {
        const auto& races = *live->races();
        addHeader(races.front()->leagueName());
        // At most two matches are shown under one header. `isLastRow` is false for index 0 and
        // true for index 1, so the block shows both forms of the row.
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
        // Inside the condition, so a page without live matches starts its day list at PageTop with
        // no extra gap.
        y += SectionGap;
    }
    auto day = SampleService::answer("diary");
    auto diary = day ? ResDiaryData::initWithDictionary(*day) : nullptr;
    // Without the day's matches the page keeps whatever live rows were added above.
    if (!diary || !diary->races())
        return;
    for (const auto& race : *diary->races()) {
        if (!race)
            continue;
        // Phase and the other defaults follow from the match's own status; only the fields set
        // below are overridden.
        auto options = RaceRowOptions::forStatus(*race);
        // Each match here has a header of its own, so its single row is also the last of its
        // section. One match takes HeaderHeight + RowHeight + 7.5 in all.
        options.isLastRow = true;
        options.showsEventsGraph = options.phase == RaceRowOptions::Phase::Finished;
        options.narrowScreen = ScreenSize::isNarrow();
        addHeader(race->leagueName());
        addRow(*race, options);
        y += SectionGap;
    }
}

}

void RacesGallery::useLiveSamples(const std::string& updates, bool recentGoal)
{
    // For example, with `updates` as "score@goal" the first "score" call gets the full list, and
    // the second and later ones get the goal update.
    SampleService::answerInTurn("score", { "score", updates });
    // These switches are set even when `recentGoal` is false, and they stay on for screens opened
    // afterwards.
    auto& settings = KXConfigManager::sharedInstance();
    settings.setShowHalfPankou(true);
    // As after the app's first run: a goal the update finds is announced by the banner.
    settings.setPlayNoticeViewForGoal(true);
    if (!recentGoal)
        return;
    // Once the window is key (the push manager's banner takes its bounds), before the list's first
    // load answers.
    kit::RunLoop::main().post([] {
        // The record goes straight to the push manager, with a goal count of 1 for team 2060 in
        // match 1002. The posted function captures nothing but constants, so it does not depend on
        // the screen still being there.
        auto record = std::make_shared<LiveRaceGoalFlash>();
        record->setRaceId(RecentGoalRace);
        record->setTeamId(RecentGoalTeam);
        record->setGoal(RecentGoalCount);
        PushNotificationManager::sharedInstance().addGoalDataWithoutNotification(record);
    });
}

// Answers are set inside the makers and not here, because several screens answer one operation
// differently: "diary" is "diary@soon" for one and "diary@finished" for another. Set at
// registration, they would overwrite each other.
void RacesGallery::addTo(kit::ScreenViewer& viewer)
{
    viewer.addScreen("races.live", [] { return liveTab("score@nothing", false, RaceSortOrder::ByLeague); });
    viewer.addScreen("races.live.goal", [] { return liveTab("score@goal", true, RaceSortOrder::ByLeague); });
    // Same answers as "races.live"; only the sort order differs, so the two can be compared
    // directly.
    viewer.addScreen("races.live.flat", [] { return liveTab("score@nothing", false, RaceSortOrder::ByTime); });
    // League "36" is carried over, which makes the filter ByLeague; the next screen carries
    // nothing and gets None.
    viewer.addScreen("races.filter", [] { return filterScreen(RaceFilterMainViewController::LeaguePage, 0, { "36" }); });
    viewer.addScreen("races.filter.pankou", [] { return filterScreen(RaceFilterMainViewController::PanKouPage, 1, {}); });
    viewer.addScreen("races.datas", [] { return titled(std::make_shared<RaceDatasMainViewController>(), "master_datas"); });
    // A league search that finds nothing: the bar keeps the query, the list shows its empty note.
    viewer.addScreen("races.datas.search", [] {
        // The order matters: the first load takes "league" and the search after it takes
        // "league@empty". The delay below gives the first load time to use up its answer.
        SampleService::answerInTurn("league", { "league", "league@empty" });
        auto screen = std::make_shared<RaceDatasMainViewController>();
        // The screen is held weakly, so one closed within the second is released and the step does
        // nothing.
        kit::RunLoop::main().afterDelay(RacesGallerySearchDelay, [weak = std::weak_ptr(screen)] {
            auto datas = weak.lock();
            if (!datas)
                return;
            // The viewer's finger on the search bar, then typing.
            kit::Window::tapCentreOf(datas->mainView().searchBarView()->coverView());
            auto& field = datas->mainView().searchBarView()->textField();
            field.insertText("北岚甲级联赛");
            // The newline stands for the return key and comes last, when the whole query is in the
            // field.
            field.insertText("\n");
        });
        return titled(screen, "master_datas");
    });
    // The Europe tile after the important leagues: the countries under headers the list reuses.
    viewer.addScreen("races.datas.europe", [] {
        auto screen = std::make_shared<RaceDatasMainViewController>();
        kit::RunLoop::main().afterDelay(RacesGallerySearchDelay, [weak = std::weak_ptr(screen)] {
            auto datas = weak.lock();
            if (!datas)
                return;
            // The cell may be absent or of another class. The cast then gives null and no tap is
            // made.
            if (auto tile = std::dynamic_pointer_cast<DataCenterCollectionViewCell>(datas->mainView().collectionView()->cellForItemAtIndexPath({ 0, 2 })))
                kit::Window::tapCentreOf(*tile->button());
        });
        return titled(screen, "master_datas");
    });
    viewer.addScreen("races.league", [] {
        auto screen = std::make_shared<RacesViewController>();
        // The league id is set before the push, so the screen has it by the time it is shown. The
        // data centre screen lies beneath as the root.
        screen->setLeagueId("300");
        auto navigation = std::make_shared<BaseNavigationController>(std::make_shared<RaceDatasMainViewController>());
        screen->setTitle("北岚超");
        navigation->pushViewController(screen, false);
        return navigation;
    });
    viewer.addScreen("races.upcoming", [] { return segmentTab(1, "diary@soon"); });
    viewer.addScreen("races.finished", [] { return segmentTab(2, "diary@finished"); });
    viewer.addScreen("races.schedule", [] {
        // Named again although it is the plain answer, because the upcoming and finished screens
        // leave their own "diary" answer behind.
        SampleService::answerInTurn("diary", { "diary" });
        return titled(std::make_shared<RaceSchedulesMainViewController>(), "master_schedules");
    });
    viewer.addScreen("races.faved", [] { return titled(std::make_shared<UserFavedListViewController>(), "my_faved"); });
    viewer.addScreen("races.hot", [] {
        SampleService::answerInTurn("race/explore", { "race/explore" });
        return titled(std::make_shared<HotRacesViewController>(), "race_broadcasting");
    });
    viewer.addScreen("races.hot.next", [] {
        // Shares its operation with "races.hot", so both makers name their answer each time.
        SampleService::answerInTurn("race/explore", { "race/explore@next" });
        return titled(std::make_shared<HotRacesViewController>(), "race_begin_soon");
    });
    viewer.addScreen("races.rows", [] { return std::make_shared<BaseNavigationController>(std::make_shared<GalleryScreen>("比赛行", buildRows)); });
}
