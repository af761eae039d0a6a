// The match detail screen on scripted answers (tests/data/answers/race/view*.json: match 1001
// 枫港-白川 of 北岚超, live at 40' and 1:0 in its first half; @goal 2:0 at 44'; @notbegun; @finished
// 2:1; @bare without statistics, meetings or events; @deleted the "RACE_DELETED" failure).
#include "detail/RaceDetailViewController.h"
#include "community/RaceCommentsContentViewController.h"
#include "detail/RaceDetailHeadView.h"
#include "detail/RaceEventsViewController.h"
#include "detail/RaceHistoryViewController.h"
#include "detail/RacePankouHistoryViewController.h"
#include "kit/base/Localization.h"
#include "kit/base/NotificationCenter.h"
#include "kit/services/AnalyticsReporter.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TableView.h"
#include "service/KXConfigManager.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResUserSession.h"
#include "tests/support/AnswerFiles.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "tips/RaceDetailRecommendViewController.h"
#include "ui/BaseNavigationController.h"
#include "ui/ColorAdditional.h"
#include "ui/ScreenOpener.h"
#include "ui/races/RaceTableViewCell.h"

#include <gtest/gtest.h>

namespace {

using Answer = kit::ScriptedTransport::Answer;
using Tab = RaceDetailViewController::Tab;

// Makes the tips and comments tabs of the other areas, as the app's tab maker does.
class OtherAreasTabMaker : public RaceDetailTabMaker {
public:
    // Returns a new screen on each call and keeps no reference, so reuse of a tab is up to the
    // caller. Any tab other than Recommend gets the comments screen, so it fits only the Recommend
    // and Comment tabs.
    std::shared_ptr<kit::ViewController> makeRaceDetailTab(Tab tab) override
    {
        if (tab == Tab::Recommend)
            return std::make_shared<RaceDetailRecommendViewController>();
        return std::make_shared<RaceCommentsContentViewController>();
    }
};

// The tests here run on scripted answers and a clock they move themselves. A test scripts the
// answer, shows the screen, then steps with advance, settle and runPending before it looks at the
// views. Several tests run a table of cases and take the screen off the window at the end of a
// case, so that the next one starts with a new screen.
class RaceDetailViewControllerTest : public testsupport::ScreenTest {
protected:
    // Both owners of the screen, this fixture and the window, let go first, and settle then runs
    // what is still waiting before the base class tears down. The tab maker is shared by all
    // tests, so it is taken out here and one test's maker cannot serve the next.
    void TearDown() override
    {
        detail.reset();
        window->setRootViewController(nullptr);
        settle();
        ScreenTest::TearDown();
        ScreenOpener<RaceDetailTabMaker>::install(nullptr);
    }

    // Opens the detail of 1001 (titled with its league) and lets its first load answer and its
    // content show.
    void open(std::optional<Answer> answer = std::nullopt, bool load = true)
    {
        // Scripted before the screen is shown, so that the first load already gets it. Without an
        // answer, what was scripted for race/view before stays in force, including an answer from
        // an earlier open in the same test.
        if (answer)
            transport->on("race/view", *answer);
        detail = std::make_shared<RaceDetailViewController>();
        detail->setTitle("北岚超");
        detail->setRaceId("1001");
        show(detail);
        // Stops right after the screen shows, with the first load still waiting, so a test can
        // step through the two delays itself.
        if (!load)
            return;
        advance(RaceDetailViewController::FirstLoadDelay);
        settle();
        // The content delay counts from the answer, not from the opening, so the answer has to be
        // delivered by the settle before this step.
        advance(RaceDetailViewController::ShowContentDelay);
        runPending();
    }
    // Goes through the fixture's own reference, so neither this nor head() may be called before a
    // screen is made or after detail was reset.
    RaceDetailView& view() { return detail->raceDetailView(); }
    RaceDetailHeadView& head() { return *view().summaryView(); }
    void selectTab(Tab tab)
    {
        auto& bar = *view().toolbar();
        // The tab's number is used as the index of its button, so the order of the Tab values has
        // to match the order of the buttons in the bar.
        kit::ViewQuery::tap(*bar.buttons()[static_cast<size_t>(tab)]);
        runPending();
    }
    // Gives the last child screen, or null when there is none. The pointer owns nothing; the tests
    // compare it to tell whether the same tab screen came back.
    kit::ViewController* shownTab()
    {
        const auto& children = detail->childViewControllers();
        return children.empty() ? nullptr : children.back().get();
    }
    // The changes replace fields of the session's record by path, as { "/mobile", "undefined" }
    // does in the tip button test. With no changes the session is the default one, which counts as
    // having a mobile bound.
    void logIn(const testsupport::JsonChanges& changes = {})
    {
        NetworkManager::manager().setSession(makeSession("1001", changes));
        runPending();
    }
    // Null when the bar has no right item, or when that item's view is not a button. It looks the
    // button up again on each call, so a check sees the one in the bar at that moment.
    std::shared_ptr<kit::Button> star()
    {
        auto item = detail->navigationItem().rightBarButtonItem();
        return item ? std::dynamic_pointer_cast<kit::Button>(item->customView()) : nullptr;
    }

    // A strong reference: a test that expects the screen to be gone has to reset it as well as
    // take the screen off the window or the navigation stack.
    std::shared_ptr<RaceDetailViewController> detail;
};

TEST_F(RaceDetailViewControllerTest, LoadsHalfASecondAfterItsViewAndShowsTheContentAQuarterSecondAfterTheAnswer)
{
    open(std::nullopt, false);
    EXPECT_EQ(callsTo("v3/race/view?"), 0u);
    EXPECT_TRUE(view().contentView()->isHidden());
    // Checks both sides of the edge: nothing is asked at 0.49 seconds, and the 0.01 that follows
    // makes the full 0.5. The content delay is checked the same way below, with 0.24 and 0.01.
    advance(0.49);
    EXPECT_EQ(callsTo("v3/race/view?"), 0u);
    advance(0.01);
    settle();
    ASSERT_EQ(callsTo("v3/race/view?race_id=1001"), 1u);
    EXPECT_TRUE(detail->raceDetailData());
    EXPECT_TRUE(view().contentView()->isHidden()) << "the content waits a quarter second";
    advance(0.24);
    EXPECT_TRUE(view().contentView()->isHidden());
    advance(0.01);
    runPending();
    EXPECT_FALSE(view().contentView()->isHidden());
    EXPECT_TRUE(shows("枫港"));
    EXPECT_TRUE(shows("白川"));
    EXPECT_EQ(head().hostScoreLabel()->text(), "1");
    EXPECT_EQ(head().guestScoreLabel()->text(), "0");
    EXPECT_TRUE(shows("23' 枫港 进球 (莫青) 1:0")) << "the events tab is selected first";
    EXPECT_EQ(view().toolbar()->selectedIndex(), static_cast<uint64_t>(Tab::Events));
    // One copy of the log, so that the begin and end handed to find belong to the same list.
    auto log = kit::AnalyticsReporter::shared().log();
    EXPECT_NE(std::find(log.begin(), log.end(), "begin " + kit::localizedString("race_detail")), log.end());
}

TEST_F(RaceDetailViewControllerTest, AScreenClosedBeforeItsFirstLoadLoadsNothingAndIsGone)
{
    open(std::nullopt, false);
    // Weak, so that the check itself does not keep the screen alive once the fixture and the
    // window have dropped it.
    std::weak_ptr<RaceDetailViewController> closed = detail;
    detail.reset();
    window->setRootViewController(nullptr);
    runPending();
    EXPECT_TRUE(closed.expired()) << "the waiting first load does not hold the screen";
    // Moves past the moment the load was due. Without this step the count of zero would only show
    // that the time had not come yet.
    advance(RaceDetailViewController::FirstLoadDelay);
    settle();
    EXPECT_EQ(callsTo("v3/race/view?"), 0u);
}

TEST_F(RaceDetailViewControllerTest, MakesEachTabOnceAndFeedsItAgainOnEverySelectionAndRefresh)
{
    open();
    selectTab(Tab::History);
    auto* history = shownTab();
    // The type is checked before the pointer is used as the mark of this tab; the later comparison
    // with it shows that selecting the tab again brings back the same object.
    ASSERT_TRUE(dynamic_cast<RaceHistoryViewController*>(history));
    selectTab(Tab::Pankou);
    auto* pankou = shownTab();
    ASSERT_TRUE(dynamic_cast<RacePankouHistoryViewController*>(pankou));
    EXPECT_EQ(detail->childViewControllers().size(), 1u) << "one tab on screen at a time";
    selectTab(Tab::History);
    EXPECT_EQ(shownTab(), history) << "made once, kept";
    auto* historyTab = dynamic_cast<RaceHistoryViewController*>(history);
    EXPECT_EQ(historyTab->raceDetailData(), detail->raceDetailData());

    // A reload while the history tab shows hands it the new record; the odds tab made earlier gets
    // it only when it is selected again.
    auto before = detail->raceDetailData();
    // The new answer has to differ from the first, so that the reload shows in the head: the
    // host's score goes from 1 to 2.
    transport->on("race/view", Answer::file("race/view@goal"));
    kit::NotificationCenter::defaultCenter().post(NotificationRefreshRaceDetail);
    settle();
    // Stops the test if the record was not replaced. Otherwise the comparisons below would hold
    // without a reload, as old and new would be the same record.
    ASSERT_NE(detail->raceDetailData(), before);
    EXPECT_EQ(head().hostScoreLabel()->text(), "2");
    EXPECT_EQ(historyTab->raceDetailData(), detail->raceDetailData());
    auto* pankouTab = dynamic_cast<RacePankouHistoryViewController*>(pankou);
    EXPECT_EQ(pankouTab->raceDetailData(), before);
    selectTab(Tab::Pankou);
    EXPECT_EQ(shownTab(), pankou);
    EXPECT_EQ(pankouTab->raceDetailData(), detail->raceDetailData());

    // The analysis tab, and the other areas' tabs (empty stand-ins until those screens come), fill
    // the area under the bar.
    for (Tab tab : { Tab::Analysis, Tab::Recommend, Tab::Comment }) {
        selectTab(tab);
        EXPECT_EQ(view().bottomContentView()->subviews().size(), 1u);
        EXPECT_EQ(view().bottomContentView()->subviews().front()->frame(), view().bottomContentView()->bounds());
    }
}

TEST_F(RaceDetailViewControllerTest, OpenedForACommentReplyShowsTheCommentsTabOnlyAfterTheFirstLoad)
{
    detail = std::make_shared<RaceDetailViewController>();
    detail->setRaceId("1001");
    // Set before the screen is shown, which is why this test does not use open(). The wish counts
    // for the first load alone: the reload further down must not pull the user back from the
    // history tab.
    detail->setIsNeedJumpToComment(true);
    show(detail);
    advance(RaceDetailViewController::FirstLoadDelay);
    settle();
    advance(RaceDetailViewController::ShowContentDelay);
    runPending();
    EXPECT_EQ(view().toolbar()->selectedIndex(), static_cast<uint64_t>(Tab::Comment));
    selectTab(Tab::History);
    kit::NotificationCenter::defaultCenter().post(NotificationPhotoDidUpdated);
    settle();
    EXPECT_EQ(view().toolbar()->selectedIndex(), static_cast<uint64_t>(Tab::History)) << "a refresh keeps the chosen tab";
}

TEST_F(RaceDetailViewControllerTest, AFailedLoadShowsItsMessageAndOnlyADeletedMatchLeaves)
{
    struct Case {
        const char* name;
        Answer answer;
        // Set in all the cases, as the loop reads it without asking whether it holds a value.
        std::optional<std::string> message;
        bool leaves;
    };
    const Case cases[] = {
        { "deleted", Answer::file("race/view@deleted"), "该比赛已被删除", true },
        { "business error", Answer::json(R"({"result":"failure","status":500,"error":"服务器忙"})"), "服务器忙", false },
        { "offline", Answer::failure(kit::URLError::NotConnectedToInternet), kit::localizedString("no_internet"), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Something has to lie under the detail, so that leaving shows as a change of the top
        // screen. This one only serves as the bottom of the stack.
        auto root = std::make_shared<RaceDetailViewController>();
        detail = std::make_shared<RaceDetailViewController>();
        detail->setRaceId("1001");
        auto navigation = std::make_shared<BaseNavigationController>(root);
        window->setRootViewController(navigation);
        runPending();
        navigation->pushViewController(detail, false);
        runPending();
        // Still in time although the screen is already pushed, because the request goes out only
        // after the first load delay, which passes on the next line.
        transport->on("race/view", c.answer);
        advance(RaceDetailViewController::FirstLoadDelay);
        settle();
        EXPECT_TRUE(shows(*c.message));
        EXPECT_FALSE(detail->raceDetailData());
        // The message is checked before this wait and the stack after it, so a deleted match has
        // to show its message first and may leave later. In the other two cases the detail must
        // still be on top after the 2.4 seconds.
        advance(2.0);
        settle();
        advance(0.4);
        settle();
        EXPECT_EQ(navigation->topViewController() == detail.get(), !c.leaves);
        window->setRootViewController(nullptr);
        settle();
    }
}

TEST_F(RaceDetailViewControllerTest, TheTipButtonPassesTheLoginAndBoundMobileGatesFirst)
{
    struct Case {
        const char* name;
        // No value means logged out, while an empty set of changes means logged in with the
        // default session. The loop turns the first into a null session and the second into a real
        // one.
        std::optional<testsupport::JsonChanges> session;
        // Null when nothing may open, which the check below turns into an empty list. In the case
        // without a mobile the alert takes the place of a screen.
        const char* opened;
        bool alert;
    };
    const Case cases[] = {
        { "logged out", std::nullopt, "login", false },
        { "no mobile", testsupport::JsonChanges { { "/mobile", "undefined" } }, nullptr, true },
        { "bound", testsupport::JsonChanges {}, "tip form 1001", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkManager::manager().setSession(c.session ? makeSession("1001", *c.session) : nullptr);
        // The list of opened screens grows over the cases, and the check compares the whole list,
        // so it has to start empty each time.
        openers->opened.clear();
        open(Answer::file("race/view@notbegun"));
        ASSERT_FALSE(head().recommendButton()->isHidden());
        kit::ViewQuery::tap(*head().recommendButton());
        runPending();
        EXPECT_EQ(openers->opened, c.opened ? std::vector<std::string> { c.opened } : std::vector<std::string> {});
        auto alerts = kit::AlertView::visibleAlertViews();
        EXPECT_EQ(!alerts.empty(), c.alert);
        // Closes the alert of the case without a mobile; left open, it would be counted in the
        // bound case, which expects none.
        for (auto& alert : alerts)
            alert->tapButtonAtIndex(0);
        window->setRootViewController(nullptr);
        settle();
    }
}

TEST_F(RaceDetailViewControllerTest, TheStarFlipsTheFavouriteAndAFailureGoesBackToWhatTheServerHolds)
{
    // Logged out: the tap is reported, the login opens, nothing changes.
    open();
    ASSERT_TRUE(star());
    kit::ViewQuery::tap(*star());
    runPending();
    EXPECT_EQ(openers->opened, std::vector<std::string> { "login" });
    EXPECT_FALSE(star()->isSelected());
    auto log = kit::AnalyticsReporter::shared().log();
    EXPECT_NE(std::find(log.begin(), log.end(), "event race_detail_fav_click"), log.end());

    logIn();
    // Counts the announced changes over the whole test: 1 after the successful tap, and still 1
    // after both failures.
    int posted = 0;
    auto token = kit::NotificationCenter::defaultCenter().addObserver(this, NotificationRefreshFavStatus, nullptr, [&](const kit::Notification&) { ++posted; });
    kit::ViewQuery::tap(*star());
    // Checked before settle, so the star has to turn on with the tap itself and not with the
    // answer.
    EXPECT_TRUE(star()->isSelected()) << "at once";
    settle();
    EXPECT_EQ(callsTo("v1/race/fav?race_id=1001"), 1u);
    EXPECT_TRUE(star()->isSelected());
    EXPECT_EQ(posted, 1);

    // Two overlapping taps whose requests both fail end on the server's state (favourite).
    transport->on("race/unfav", Answer::json(R"({"result":"failure","status":500,"error":"服务器忙"})").after(1));
    transport->on("race/fav", Answer::json(R"({"result":"failure","status":500,"error":"服务器忙"})").after(2));
    // The first tap turns the star off and asks for unfav, the second turns it on and asks for
    // fav. The failures come after 1 and 2 seconds. If each failure merely undid its own tap, the
    // last would leave the star off; the expected end is on, as the server still holds the match
    // as a favourite from the earlier success.
    kit::ViewQuery::tap(*star());
    kit::ViewQuery::tap(*star());
    EXPECT_TRUE(star()->isSelected());
    advance(3);
    settle();
    EXPECT_TRUE(star()->isSelected());
    EXPECT_TRUE(detail->raceDetailData()->isFaved());
    EXPECT_EQ(posted, 1) << "no failure is announced";
}

TEST_F(RaceDetailViewControllerTest, TheStarShowsTheFocusLevelOrThePlainStar)
{
    struct Case {
        long focus;
        const char* normal;
    };
    // Level 3 has an image of its own, with the level at the end of its name. Level 0 and a level
    // as high as 9 fall back to the plain star, so no image name is built for them.
    const Case cases[] = { { 0, "race_detail_fav_start_normal" }, { 3, "race_detail_focus_star_normal3" }, { 9, "race_detail_fav_start_normal" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.focus);
        open(testsupport::answerWith("race/view", { { "/race/focus", std::to_string(c.focus) } }));
        ASSERT_TRUE(star());
        auto image = star()->imageForState(kit::ControlStateNormal);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->name(), c.normal);
        window->setRootViewController(nullptr);
        settle();
    }
    open(Answer::file("race/view@finished"));
    EXPECT_FALSE(star()) << "a finished match gets no star";
}

TEST_F(RaceDetailViewControllerTest, ALogoutDropsWhatThePreviousUserHadAndReloads)
{
    logIn();
    open(testsupport::answerWith("race/view", { { "/can_view_race", "1" }, { "/is_faved", "1" } }));
    ASSERT_TRUE(detail->raceDetailData()->canReviewAnalysis());
    ASSERT_TRUE(star()->isSelected());
    // Held back by a second so that the checks after the logout see the old record as the logout
    // itself left it. With an instant answer, the new record could hide a logout that cleared
    // nothing.
    transport->on("race/view", Answer::file("race/view").after(1));
    // Counted just before the logout, so that calls + 1 means exactly one reload, whatever was
    // loaded before.
    size_t calls = callsTo("race/view");
    NetworkManager::manager().setSession(nullptr);
    runPending();
    EXPECT_FALSE(detail->raceDetailData()->canReviewAnalysis()) << "at once, before the reload answers";
    EXPECT_FALSE(star()->isSelected());
    EXPECT_EQ(callsTo("race/view"), calls + 1);
    // The reload answers before the test ends.
    advance(1);
    settle();
}

TEST_F(RaceDetailViewControllerTest, DraggingATabsListSlidesTheBarOverTheHeadAndSnaps)
{
    // The live match's head is 66 + 179 = 245 high: from open a drag that leaves the bar less than
    // 196 down collapses it; from collapsed one that brings it more than 49 down opens it.
    struct Case {
        const char* name;
        bool startCollapsed;
        double finger; // positive: the finger moves down
        // The start plus the finger's way, but never below the open place. From 245, up 40 gives
        // 205, which is not under 196, so the bar returns to 245; up 50 gives 195 and it goes on
        // to 0. Down 30 would give 275 and stays at 245.
        double barWhileDragging;
        double barAfter;
    };
    const Case cases[] = {
        { "open, up 40: falls back open", false, -40, 205, 245 },
        { "open, up 50: collapses", false, -50, 195, 0 },
        { "open, down: the list is held at its top", false, 30, 245, 245 },
        { "collapsed, down 49: falls back collapsed", true, 49, 49, 0 },
        { "collapsed, down 50: opens", true, 50, 50, 245 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        // The events tab is the one selected after the load, and the cast relies on that without
        // checking it.
        auto& list = static_cast<RaceEventsViewController*>(shownTab())->tableView();
        const double headHeight = head().getHeaderViewHeight();
        // The numbers in the table hold only for a head of this height. If the head's layout
        // changes, the test stops here instead of failing on each position.
        ASSERT_EQ(headHeight, 245);
        if (c.startCollapsed) {
            list.beginDragging();
            // A drag up by the whole height takes the bar from 245 to 0. The state is reached by a
            // gesture, as a user would reach it, and checked before the case's own drag begins.
            list.dragBy({ 0, -headHeight });
            list.endDragging();
            advance(RaceDetailView::AnimationDuration);
            runPending();
            ASSERT_EQ(view().toolbar()->frame().minY(), 0);
            ASSERT_TRUE(view().displayFullContentView());
        }
        list.beginDragging();
        list.dragBy({ 0, c.finger });
        EXPECT_EQ(view().toolbar()->frame().minY(), c.barWhileDragging);
        EXPECT_EQ(list.contentOffset().y, 0) << "the rows stand still while the bar moves";
        EXPECT_EQ(view().bottomContentView()->frame().minY(), c.barWhileDragging + RaceDetailView::ToolbarHeight);
        list.endDragging();
        // A bar that already stands where it should end has nothing to ease, as in the case
        // dragged down from open, where both values are 245.
        if (c.barAfter != c.barWhileDragging) {
            // The bar eases into place.
            const auto* slide = view().toolbar()->layer().animationForKey("position");
            ASSERT_TRUE(slide);
            EXPECT_EQ(slide->duration, RaceDetailView::AnimationDuration);
            EXPECT_EQ(slide->curve, kit::AnimationCurve::EaseIn);
        }
        advance(RaceDetailView::AnimationDuration);
        runPending();
        EXPECT_EQ(view().toolbar()->frame().minY(), c.barAfter);
        EXPECT_EQ(view().displayFullContentView(), c.barAfter == 0);
        // The area under the bar changes its place and size with the bar, so the list has to
        // follow it after the slide too.
        EXPECT_EQ(list.frame(), view().bottomContentView()->bounds()) << "the tab fills its area";
        window->setRootViewController(nullptr);
        settle();
    }
}

TEST_F(RaceDetailViewControllerTest, TheHistoryTabMarksTheTeamsAndOpensAPastMatch)
{
    open();
    selectTab(Tab::History);
    auto* history = dynamic_cast<RaceHistoryViewController*>(shownTab());
    ASSERT_TRUE(history);
    auto& table = history->tableView();
    table.layoutIfNeeded();
    auto cells = table.visibleCells();
    ASSERT_EQ(cells.size(), 3u) << "the meetings first";
    auto first = std::dynamic_pointer_cast<RaceTableViewCell>(cells[0]);
    EXPECT_EQ(first->hostNameLabel()->text(), "枫港");
    // The colour follows the team and not the side it played on: red for the host of the match on
    // screen, blue for its guest. In the second row the teams are swapped, so the name in the
    // host's place is blue.
    EXPECT_EQ(first->hostNameLabel()->textColor(), ColorAdditional::textRedColor());
    EXPECT_EQ(first->guestNameLabel()->textColor(), ColorAdditional::textBlueColor());
    auto second = std::dynamic_pointer_cast<RaceTableViewCell>(cells[1]);
    EXPECT_EQ(second->hostNameLabel()->textColor(), ColorAdditional::textBlueColor()) << "this match's host played as guest";
    EXPECT_EQ(second->startPanKouLabel()->text(), "初盘：-/-/-");
    EXPECT_EQ(second->statusLabel()->text(), kit::localizedString("race_status_full"));
    EXPECT_EQ(first->hostRedCardLabel()->text(), "");

    // The league's list; then the bare record has no meetings: the empty view.
    kit::ViewQuery::tap(*kit::ViewQuery::findViewWithText(*window, kit::localizedString("race_league_history")));
    runPending();
    table.layoutIfNeeded();
    // The meetings gave 3 rows, so 2 shows that the tap changed the list. The same number after
    // coming back below shows that the choice was kept.
    EXPECT_EQ(table.visibleCells().size(), 2u);
    auto log = kit::AnalyticsReporter::shared().log();
    EXPECT_NE(std::find(log.begin(), log.end(), "event race_league_history"), log.end());

    auto* navigation = detail->navigationController();
    kit::ViewQuery::tap(*table.visibleCells()[0]);
    advance(0.35);
    runPending();
    // A past match opens as another screen of this same class, so its id and title are what tell
    // it from the one below.
    auto* pushed = dynamic_cast<RaceDetailViewController*>(navigation->topViewController());
    ASSERT_TRUE(pushed);
    EXPECT_EQ(pushed->raceId(), "931");
    EXPECT_EQ(pushed->title(), "北岚超");
    navigation->popViewControllerAnimated(false);
    runPending();
    EXPECT_EQ(table.visibleCells().size(), 2u) << "back on the same list";
}

TEST_F(RaceDetailViewControllerTest, TheOddsHistoryOpensOnHalfTimeInALiveFirstHalfWithTheSetting)
{
    struct Case {
        const char* name;
        const char* answer;
        bool setting;
        // True when the half-time list is expected first. The setting alone is not enough: a
        // finished match opens on full time with it on. In the last case there are only half-time
        // rows.
        bool half;
        size_t rows;
        // Whether the switch between the two lists is offered. It is hidden in the last case,
        // where there is no second list to switch to.
        bool button;
    };
    const Case cases[] = {
        { "live first half, setting on", "race/view", true, true, 3, true },
        { "live first half, setting off", "race/view", false, false, 5, true },
        { "finished", "race/view@finished", true, false, 5, true },
        { "only half-time snapshots", "race/view@bare", true, true, 3, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the screen and its odds tab are made, as the tab picks its first list from
        // it. The object is shared, so each case sets its own value.
        KXConfigManager::sharedInstance().setShowHalfPankou(c.setting);
        open(Answer::file(c.answer));
        selectTab(Tab::Pankou);
        auto* pankou = dynamic_cast<RacePankouHistoryViewController*>(shownTab());
        ASSERT_TRUE(pankou);
        auto& table = pankou->tableView();
        // A table without sections counts as 0 rows, so the check then fails on the number instead
        // of asking for a section that does not exist.
        EXPECT_EQ(table.numberOfSections() ? table.numberOfRowsInSection(0) : 0, static_cast<long>(c.rows));
        table.layoutIfNeeded();
        for (long row = 0; row < 2; ++row) {
            auto cell = table.cellForRowAtIndexPath({ 0, row });
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->backgroundColor(), row % 2 ? kit::Color::colorWithHexRGB("F1F3F4") : kit::Color::whiteColor()) << "rows alternate, starting white";
        }
        // The button carries the name of the list now shown, so it is found by the expected state
        // and bears the other name after the tap. The false lets the search return a hidden view
        // too, which the last case needs.
        auto* half = kit::ViewQuery::findViewWithText(table, kit::localizedString(c.half ? "race_status_ban" : "race_status_full"), false);
        ASSERT_TRUE(half);
        EXPECT_EQ(!half->isHidden(), c.button);
        if (c.button) {
            EXPECT_TRUE(kit::ViewQuery::tap(*half));
            runPending();
            EXPECT_TRUE(kit::ViewQuery::findViewWithText(table, kit::localizedString(c.half ? "race_status_full" : "race_status_ban")));
        }
        window->setRootViewController(nullptr);
        settle();
    }
}

// A tab the user has left with its match sends nothing more: while a slow load of its own still
// runs, the tab goes with the match, and a later notice finds nobody to reload.
TEST_F(RaceDetailViewControllerTest, ATabLeftWithItsMatchIsGoneAtOnceAndLoadsNothingMore)
{
    struct Case {
        const char* name;
        Tab tab;
        const char* list;
        const char* notice;
    };
    const Case cases[] = {
        { "tips", Tab::Recommend, "jingcai/list", NotificationRefreshRaceRecommendList },
        { "comments", Tab::Comment, "race/comment", NotificationRefreshRaceCommentsList },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Installed before the match opens, so that its tabs are the real screens with loads of
        // their own, not the empty ones.
        ScreenOpener<RaceDetailTabMaker>::install(std::make_shared<OtherAreasTabMaker>());
        logIn();
        auto below = std::make_shared<BaseHudViewController>();
        auto navigation = std::make_shared<BaseNavigationController>(below);
        window->setRootViewController(navigation);
        runPending();
        detail = std::make_shared<RaceDetailViewController>();
        detail->setRaceId("1001");
        navigation->pushViewController(detail, false);
        advance(RaceDetailViewController::FirstLoadDelay);
        settle();
        advance(RaceDetailViewController::ShowContentDelay);
        settle();
        selectTab(c.tab);
        settle();
        ASSERT_EQ(callsTo(c.list), 1u) << "the tab loads as it first shows";
        // The tab's screen and the screens in it (the comments tab holds its list).
        std::vector<std::weak_ptr<kit::ViewController>> tabScreens { detail->childViewControllers().back() };
        for (const auto& inner : detail->childViewControllers().back()->childViewControllers())
            tabScreens.push_back(inner);

        // A slow network: the notice's reload is still out when the user goes back.
        transport->on(c.list, Answer::file(c.list).after(5));
        kit::NotificationCenter::defaultCenter().post(c.notice);
        settle();
        // Makes sure the second request is really under way before the user leaves; otherwise the
        // test would not show that a running load lets its screen go.
        ASSERT_EQ(callsTo(c.list), 2u);
        std::weak_ptr<RaceDetailViewController> left = detail;
        navigation->popViewControllerAnimated(false);
        detail.reset();
        runPending();
        EXPECT_TRUE(left.expired()) << "the match is gone";
        for (const auto& screen : tabScreens)
            EXPECT_TRUE(screen.expired()) << "its tab with it, though its load runs";

        kit::NotificationCenter::defaultCenter().post(c.notice);
        settle();
        // Lets the delayed answer arrive after its screen is gone. The count must stay at 2: one
        // load as the tab first showed and one from the first notice.
        advance(5);
        settle();
        EXPECT_EQ(callsTo(c.list), 2u) << "a later notice reloads nothing";
        freshCase();
    }
}

// The head follows the list of the tab on screen only: a tab made earlier and not shown may still
// scroll (its own load ending, a test's finger), and must not move the bar.
TEST_F(RaceDetailViewControllerTest, OnlyTheListOfTheTabOnScreenMovesTheHead)
{
    open();
    selectTab(Tab::History);
    // This reference outlives the switch to the odds tab, because the match keeps a tab it has
    // made even while it is off the screen.
    auto& hidden = static_cast<RaceHistoryViewController*>(shownTab())->tableView();
    selectTab(Tab::Pankou);
    auto& shown = static_cast<RacePankouHistoryViewController*>(shownTab())->tableView();
    auto& bar = *view().toolbar();
    ASSERT_EQ(bar.frame().minY(), 245);

    hidden.beginDragging();
    // The same drag on the visible list would put the bar at 195 and then collapse the head, so a
    // bar still at 245 shows that this list is not followed.
    hidden.dragBy({ 0, -50 });
    EXPECT_EQ(bar.frame().minY(), 245);
    hidden.endDragging();
    advance(RaceDetailView::AnimationDuration);
    runPending();
    EXPECT_EQ(bar.frame().minY(), 245);
    EXPECT_FALSE(view().displayFullContentView());

    shown.beginDragging();
    // The counterpart to the hidden list: the same 50 up now moves the bar to 195, which is under
    // 196, so it ends at 0. This proves that the drag above was large enough to have had an
    // effect.
    shown.dragBy({ 0, -50 });
    EXPECT_EQ(bar.frame().minY(), 195);
    shown.endDragging();
    advance(RaceDetailView::AnimationDuration);
    runPending();
    EXPECT_EQ(bar.frame().minY(), 0);
}

}
