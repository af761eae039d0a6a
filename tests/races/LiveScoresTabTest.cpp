/*
 * Drives the live list container and the tab around it by taps, swipes and session changes, and
 * reads the outcome from the buttons, the rows shown, the screens opened and the requests sent. A
 * test first sets what the screen must find when it loads, such as the session, the screen size or
 * the feed's answer, then opens the container or the tab, and acts after that. The fixture holds
 * the opened screen, so selection() needs openContainer() and swipe() needs openTab() before it.
 * The sort order, the notification manager and the filter screen factory are shared beyond one
 * test: SetUp sets the first two, TearDown clears the last two.
 */
#include "kit/base/Localization.h"
#include "kit/services/AnalyticsReporter.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/SwipeGestureRecognizer.h"
#include "races/LiveBroadcastHeaderContentViewController.h"
#include "races/RaceBroadcastMainViewController.h"
#include "service/KXConfigManager.h"
#include "service/NetworkManager.h"
#include "tests/races/RaceBroadcastMainViewControllerTestApi.h"
#include "tests/support/RaceRows.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "ui/BaseNavigationController.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/alerts/PushNotificationManager.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The live list container and the tab around it; the live feed answers from score.json (1001 and
// 1002 of 北岚超, focus 2 and 0; 1003 of 维索超, focus 1; only 1001 and 1002 have an opening corner line).
class LiveScoresTabTest : public testsupport::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The expected rows are written by league section, 枫港 and 金林 in one and 鹿川 in the other,
        // so another order left by an earlier test could change every comparison with shown().
        KXConfigManager::sharedInstance().setRaceSortBy(RaceSortOrder::ByLeague);
        PushNotificationManager::setSharedInstance(std::make_shared<PushNotificationManager>());
    }
    void TearDown() override
    {
        ScreenTest::TearDown();
        // The factory is static and may hold a lambda that captures a test's locals by reference,
        // as the filter test's does. Those locals are gone once the test body ends, so the factory
        // must not outlive it.
        RaceBroadcastMainViewControllerTestApi::setFilterScreenFactory({});
        PushNotificationManager::setSharedInstance(nullptr);
    }

    // The list puts off its first load by FirstLoadDelay: advance() passes that time and settle()
    // lets the answer come in. A second call replaces `container` with a new screen, as the screen
    // size test does for each case.
    void openContainer()
    {
        container = std::make_shared<LiveBroadcastHeaderContentViewController>();
        open(container);
        advance(LiveBroadcastViewController::FirstLoadDelay);
        settle();
    }
    // Time moves by a fixed 0.3 s here, not by the list's own constant; if FirstLoadDelay grew
    // past it, the list inside the tab would still be unloaded on return.
    void openTab()
    {
        tab = std::make_shared<RaceBroadcastMainViewController>();
        open(tab);
        advance(0.3);
        settle();
    }
    // The rows the list shows, by section: "枫港 金林 | 鹿川".
    static std::string shown(LiveBroadcastViewController& list) { return testsupport::shownRows(list.tableView()); }
    // One character per button from left to right, "-" when not selected: "L--" is the left one
    // alone. Comparing all three at once also catches two buttons selected together.
    std::string selection()
    {
        return std::string(container->headeLeftButton()->isSelected() ? "L" : "-") + (container->headeMiddleButton()->isSelected() ? "M" : "-") + (container->headeRightButton()->isSelected() ? "R" : "-");
    }
    // A swipe as the tab's recognizer reports it.
    void swipe(kit::SwipeDirection direction)
    {
        kit::SwipeGestureRecognizer recognizer;
        recognizer.setDirection(direction);
        tab->hadleSwipe(&recognizer);
    }

    std::shared_ptr<LiveBroadcastHeaderContentViewController> container;
    std::shared_ptr<RaceBroadcastMainViewController> tab;
};

// At most one of the three filters is on: a tap on another button moves the choice there, a tap on
// the selected one goes back to all matches. The session comes before the taps because without one
// the buttons lead to the login instead.
TEST_F(LiveScoresTabTest, LoggedInTheQuickFiltersActAsOneChoice)
{
    NetworkManager::manager().setSession(makeSession());
    openContainer();
    auto& list = *container->liveBroadcastViewController();
    EXPECT_EQ(container->filterBy(), RaceQuickFilter::All);
    EXPECT_EQ(selection(), "---");
    EXPECT_EQ(shown(list), "枫港 金林 | 鹿川");

    // Index 2 is match 1003, 鹿川. The held record is starred directly, without a request, so that
    // the right button has exactly one match to find later.
    list.originalRaces()->at(2)->setIsFaved(true);
    ASSERT_TRUE(kit::ViewQuery::tap(*container->headeLeftButton()));
    EXPECT_EQ(selection(), "L--");
    // The left filter goes by focus: 1001 with 2 and 1003 with 1 stay, 1002 with 0 goes, and its
    // league keeps a section of one row.
    EXPECT_EQ(shown(list), "枫港 | 鹿川");
    ASSERT_TRUE(kit::ViewQuery::tap(*container->headeLeftButton()));
    EXPECT_EQ(selection(), "---");
    EXPECT_EQ(shown(list), "枫港 金林 | 鹿川");
    ASSERT_TRUE(kit::ViewQuery::tap(*container->headeMiddleButton()));
    EXPECT_EQ(selection(), "-M-");
    // Only 1001 and 1002 have an opening corner line, so the section of 维索超 goes away with its
    // only row.
    EXPECT_EQ(shown(list), "枫港 金林");
    ASSERT_TRUE(kit::ViewQuery::tap(*container->headeRightButton()));
    EXPECT_EQ(selection(), "--R");
    EXPECT_EQ(shown(list), "鹿川");

    auto log = kit::AnalyticsReporter::shared().log();
    // Taps are counted, not filters switched on: the left button was tapped on and off again,
    // which makes two, the others once each.
    EXPECT_EQ(std::count(log.begin(), log.end(), "event race_sort_by_focus"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "event race_sort_by_corner"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "event race_sort_by_faved"), 1);

    // A logout puts every match back: the filter cannot be changed without an account.
    NetworkManager::manager().setSession(nullptr);
    // No settle() comes between the logout and these checks, so the container must react to the
    // session change itself and at once.
    EXPECT_EQ(container->filterBy(), RaceQuickFilter::All);
    EXPECT_EQ(selection(), "---");
    EXPECT_EQ(shown(list), "枫港 金林 | 鹿川");
}

// Without an account no button changes the filter. The middle and right ones go straight to the
// login, the left one first shows a card whose own button leads there.
TEST_F(LiveScoresTabTest, LoggedOutTheButtonsOpenTheLoginScreenOrTheCard)
{
    openContainer();
    ASSERT_TRUE(kit::ViewQuery::tap(*container->headeMiddleButton()));
    ASSERT_TRUE(kit::ViewQuery::tap(*container->headeRightButton()));
    EXPECT_EQ(openers->count("login"), 2);
    EXPECT_EQ(selection(), "---");
    EXPECT_EQ(container->filterBy(), RaceQuickFilter::All);

    ASSERT_TRUE(kit::ViewQuery::tap(*container->headeLeftButton()));
    EXPECT_EQ(selection(), "---");
    auto card = container->finalShotTipsView();
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->isPresented());
    EXPECT_EQ(card->superview(), container->view().get());
    EXPECT_EQ(card->titleString(), kit::localizedString("race_recommend"));
    advance(0.3);
    ASSERT_TRUE(kit::ViewQuery::tap(card->bottomButton()));
    // The count runs through the whole test: two from the header buttons, the third from the card.
    // Opening the login does not close the card; only its close button or leaving the screen does
    // so here.
    EXPECT_EQ(openers->count("login"), 3);
    EXPECT_TRUE(card->isPresented());
    ASSERT_TRUE(kit::ViewQuery::tap(card->closeButton()));
    EXPECT_FALSE(card->isPresented());
    advance(0.3);

    // Shown again, the same card; leaving the screen dismisses it at once.
    ASSERT_TRUE(kit::ViewQuery::tap(*container->headeLeftButton()));
    EXPECT_EQ(container->finalShotTipsView(), card);
    EXPECT_TRUE(card->isPresented());
    container->navigationController()->pushViewController(std::make_shared<kit::ViewController>(), false);
    settle();
    EXPECT_FALSE(card->isPresented());
}

TEST_F(LiveScoresTabTest, TheHeaderAndTheListFollowTheScreenSize)
{
    struct Case {
        kit::Size screen;
        double margin;
    } cases[] = { { { 320, 480 }, 6 }, { { 320, 568 }, 6 }, { { 375, 667 }, 8.5 }, { { 414, 736 }, 8.5 } };
    for (const auto& c : cases) {
        useScreen(c.screen);
        openContainer();
        container->view()->layoutIfNeeded();
        const double w = container->view()->bounds().width();
        const double h = container->view()->bounds().height();
        const double b = (w - 2 * c.margin) / 3;
        EXPECT_EQ(container->headerView()->frame(), (kit::Rect { 0, 0, w, 40.5 }));
        EXPECT_EQ(container->liveBroadcastViewController()->view()->frame(), (kit::Rect { 0, 41.5, w, h - 41.5 }));
        container->headerView()->layoutIfNeeded();
        EXPECT_EQ(container->headeLeftButton()->frame(), (kit::Rect { c.margin, 7.5, b, 33 }));
        EXPECT_EQ(container->headeRightButton()->frame(), (kit::Rect { c.margin + 2 * b, 7.5, b, 33 }));
        EXPECT_EQ(container->headerView()->lineView()->frame(), (kit::Rect { c.margin + b - 0.25, 7.5, 0.5, 33 }));
        EXPECT_EQ(container->bgImageView()->frame(), container->view()->bounds());
        // Takes this case's screen off the window, so the next size starts with a newly built
        // container.
        window->setRootViewController(nullptr);
        settle();
    }
}

TEST_F(LiveScoresTabTest, TheTabStartsOnTheLiveListWithItsBarButtonsAndToolbar)
{
    openTab();
    ASSERT_TRUE(tab->liveBroadcastViewController());
    EXPECT_EQ(tab->currentViewController(), tab->liveBroadcastViewController());
    // The second list is not made until it is first chosen; the swipe test sees it appear.
    EXPECT_FALSE(tab->beginSoonViewController());
    EXPECT_EQ(tab->toolBar()->selectedIndex(), 0u);
    EXPECT_FALSE(RaceBroadcastMainViewControllerTestApi(*tab).filterButton()->isHidden());
    EXPECT_EQ(tab->navigationItem().leftBarButtonItem()->customView(), RaceBroadcastMainViewControllerTestApi(*tab).filterButton());
    EXPECT_EQ(tab->navigationItem().rightBarButtonItem()->customView(), RaceBroadcastMainViewControllerTestApi(*tab).settingsButton());
    auto* nav = tab->navigationController();
    ASSERT_TRUE(nav);
    kit::View* top = BaseNavigationController::topView(nav->navigationBar());
    ASSERT_TRUE(top);
    // The toolbar sits in the navigation bar's top view, outside the tab's own view. That bar
    // serves the whole stack, so the tab has to take the toolbar away when another screen covers
    // it, as checked below.
    EXPECT_EQ(tab->toolBar()->superview(), top);
    EXPECT_EQ(tab->toolBar()->alpha(), 1);
    tab->view()->layoutIfNeeded();
    EXPECT_EQ(tab->toolBar()->frame(), (kit::Rect { 0, 0, top->bounds().width(), top->bounds().height() }));
    // Equal margins around 210 points: a top view 375 wide gives 82.5.
    EXPECT_EQ(tab->toolBar()->leftMargin(), (top->bounds().width() - 210) / 2);
    EXPECT_EQ(tab->liveBroadcastViewController()->view()->frame(), tab->mainView().bottomContentView()->bounds());

    // Settings.
    ASSERT_TRUE(kit::ViewQuery::tap(*RaceBroadcastMainViewControllerTestApi(*tab).settingsButton()));
    EXPECT_EQ(openers->opened, std::vector<std::string> { "settings" });

    // Another screen on top takes the toolbar away; back, it fades in again.
    nav->pushViewController(std::make_shared<kit::ViewController>(), false);
    settle();
    EXPECT_EQ(tab->toolBar()->superview(), nullptr);
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(tab->toolBar()->superview(), top);
}

// A left swipe moves to the next list and a right swipe to the previous one. At either end, and
// for a vertical swipe, the index stays as it is.
TEST_F(LiveScoresTabTest, SwipesAndTheToolbarMoveBetweenTheThreeListsWhichAreKept)
{
    openTab();
    auto live = tab->currentViewController();
    swipe(kit::SwipeDirectionRight);
    EXPECT_EQ(tab->toolBar()->selectedIndex(), 0u);
    EXPECT_EQ(tab->currentViewController(), live);

    swipe(kit::SwipeDirectionLeft);
    EXPECT_EQ(tab->toolBar()->selectedIndex(), 1u);
    ASSERT_TRUE(tab->beginSoonViewController());
    EXPECT_EQ(tab->currentViewController(), tab->beginSoonViewController());
    EXPECT_TRUE(RaceBroadcastMainViewControllerTestApi(*tab).filterButton()->isHidden());
    // Only the view leaves the hierarchy; the controller is kept, and the return below must give
    // the same object.
    EXPECT_EQ(live->view()->superview(), nullptr);

    swipe(kit::SwipeDirectionLeft);
    EXPECT_EQ(tab->toolBar()->selectedIndex(), 2u);
    EXPECT_TRUE(RaceBroadcastMainViewControllerTestApi(*tab).filterButton()->isHidden());
    swipe(kit::SwipeDirectionLeft);
    EXPECT_EQ(tab->toolBar()->selectedIndex(), 2u);
    swipe(kit::SwipeDirectionUp);
    EXPECT_EQ(tab->toolBar()->selectedIndex(), 2u);

    // Back to the live list: the same screen with its data (it reloads itself on return); choosing
    // it again changes nothing.
    tab->toolBar()->setSelectedIndex(0);
    settle();
    EXPECT_EQ(tab->currentViewController(), live);
    EXPECT_FALSE(RaceBroadcastMainViewControllerTestApi(*tab).filterButton()->isHidden());
    // Counted after the return has settled, so its reload is already included and any further call
    // would come from choosing the same index again.
    size_t calls = transport->callCount();
    tab->toolBar()->setSelectedIndex(0);
    settle();
    EXPECT_EQ(tab->currentViewController(), live);
    EXPECT_EQ(live->view()->superview(), tab->mainView().bottomContentView().get());
    EXPECT_EQ(tab->liveBroadcastViewController()->liveBroadcastViewController()->originalRaces()->size(), 3u);
    EXPECT_EQ(transport->callCount(), calls);
}

TEST_F(LiveScoresTabTest, TheFilterScreenGetsACopyAndItsChoiceReachesTheLiveList)
{
    std::vector<std::shared_ptr<RaceFilterByObject>> handed;
    size_t matches = 0;
    // Takes the place of the real filter screen and records what the tab hands over: the number of
    // matches and the filter record.
    RaceBroadcastMainViewControllerTestApi::setFilterScreenFactory([&](RaceBroadcastMainViewController&, const LiveBroadcastViewController::Races& races, std::shared_ptr<RaceFilterByObject> filter) {
        matches = races.size();
        handed.push_back(filter);
        return std::make_shared<kit::ViewController>();
    });

    // While the live list is empty the button does nothing.
    transport->on("score", Answer::file("score@nothing"));
    openTab();
    ASSERT_TRUE(kit::ViewQuery::tap(*RaceBroadcastMainViewControllerTestApi(*tab).filterButton()));
    EXPECT_TRUE(handed.empty());

    auto& list = *tab->liveBroadcastViewController()->liveBroadcastViewController();
    transport->on("score", Answer::file("score"));
    list.beginRefresh();
    settle();
    ASSERT_TRUE(kit::ViewQuery::tap(*RaceBroadcastMainViewControllerTestApi(*tab).filterButton()));
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(matches, 3u);
    // Before any choice the screen still gets a record, with type None and an empty array, not a
    // null pointer.
    EXPECT_EQ(handed[0]->filterType(), RaceFilterByObject::FilterType::None);
    EXPECT_TRUE(handed[0]->filterArray().empty());
    tab->navigationController()->popViewControllerAnimated(false);
    settle();

    // The screen confirms: the tab keeps the record and the list applies it at once.
    auto confirmed = std::make_shared<RaceFilterByObject>();
    confirmed->setFilterType(RaceFilterByObject::FilterType::ByLeague);
    // The array names the leagues to hide, not those to show: with "8" in it 鹿川 of 维索超 disappears
    // and the two matches of 北岚超 stay.
    confirmed->setFilterArray({ "8" });
    tab->setRaceFilterByObject(confirmed);
    EXPECT_EQ(shown(list), "枫港 金林");

    ASSERT_TRUE(kit::ViewQuery::tap(*RaceBroadcastMainViewControllerTestApi(*tab).filterButton()));
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_NE(handed[1], confirmed);
    EXPECT_EQ(handed[1]->filterType(), RaceFilterByObject::FilterType::ByLeague);
    EXPECT_EQ(handed[1]->filterArray(), std::vector<std::string> { "8" });
    // Writing into the handed record must leave the confirmed one at a single entry, so that a
    // screen left without confirming changes nothing.
    handed[1]->filterArray().push_back("36");
    EXPECT_EQ(confirmed->filterArray().size(), 1u);
    advance(0.5);
    tab->navigationController()->popViewControllerAnimated(false);
    settle();

    // The list holds the tab's record itself, not a copy: a change to it shows at the next rebuild.
    confirmed->filterArray().push_back("36");
    // Changing the array in place tells nobody, so the rebuild is asked for by hand. With "36"
    // added, 北岚超 is hidden as well and no row remains.
    list.dealTableDatasource();
    EXPECT_EQ(shown(list), "");
}

}
