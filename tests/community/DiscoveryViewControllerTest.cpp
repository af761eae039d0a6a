/*
 * Exercises the discovery tab: three pages (news, hot races, rank lists) behind a segment bar in
 * the navigation bar's title area, the two feeds inside the news page, and the add button with its
 * checks on the user. Tests open the screen, act by tap, swipe or openHotNews, and settle before
 * looking. They then check which controller is current, which screens were asked for in
 * `openers->opened`, and which requests went out. Tests that loop over cases with expected openers
 * or requests call freshCase after each, as those lists are compared per case.
 */
#include "community/DiscoveryViewController.h"

#include "community/HotNewsViewController.h"
#include "community/MyFollowNewsViewController.h"
#include "community/NewsContentView.h"
#include "community/NewsContentViewController.h"
#include "community/UserNewsContentViewController.h"
#include "community/UserNewsViewController.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ScrollView.h"
#include "service/NetworkManager.h"
#include "service/models/ResUserSession.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "ui/BaseNavigationController.h"
#include "ui/IndicatorToolbar.h"

#include <gtest/gtest.h>

namespace {

class DiscoveryTest : public testsupport::ScreenTest {
protected:
    // Hides the base class's open, hence the qualified call. Each call makes a new controller and
    // drops the fixture's hold on the old one, so a test can open the tab again for every case.
    void open()
    {
        discovery = std::make_shared<DiscoveryViewController>();
        ScreenTest::open(discovery);
        settle();
    }
    // Null when the tab is in no navigation controller or in one of another type: dynamic_cast
    // passes a null pointer through.
    kit::View* titleArea()
    {
        auto* navigation = dynamic_cast<BaseNavigationController*>(discovery->navigationController());
        return navigation ? &navigation->topView() : nullptr;
    }
    // Dereferences without a check, so it is for use after open(), once the news page exists.
    NewsContentViewController& news() { return *discovery->newsContentViewController(); }

    std::shared_ptr<DiscoveryViewController> discovery;
};

TEST_F(DiscoveryTest, FirstShowsTheNewsWithTheHotFeedAndFadesTheBarIntoTheNavigationBar)
{
    open();
    auto& bar = *discovery->toolBar();
    EXPECT_EQ(bar.superview(), titleArea());
    EXPECT_EQ(bar.selectedIndex(), 0u);
    EXPECT_DOUBLE_EQ(bar.alpha(), 1) << "animations apply their end state at once";
    EXPECT_TRUE(shows("动态"));
    EXPECT_TRUE(shows("热门比赛"));
    EXPECT_TRUE(shows("排行榜"));
    ASSERT_TRUE(discovery->newsContentViewController());
    EXPECT_EQ(discovery->currentViewController(), discovery->newsContentViewController());
    EXPECT_EQ(news().currentViewController(), news().hotNewsViewController());
    // Pages and feeds are made on demand: the followed feed does not exist yet, and the empty list
    // below shows that neither of the other two pages was asked for.
    EXPECT_FALSE(news().myFollowNewsViewController());
    EXPECT_TRUE(openers->opened.empty());
    // The news tab: its bar, the feed under it and the add button over the feed, 15 pt in.
    auto& content = news().contentView();
    // Frames are valid only after a layout pass, so it is forced before they are read.
    content.layoutIfNeeded();
    EXPECT_EQ(content.toolbar()->frame(), kit::Rect(0, -1, 320, 35));
    // The bar starts one point above the view and is 35 high, so it ends at -1 + 35 = 34, where
    // the feed begins without a gap.
    EXPECT_DOUBLE_EQ(content.bottomView()->frame().y(), 34);
    EXPECT_DOUBLE_EQ(content.addNewsButton()->frame().maxX(), content.bounds().width() - 15);
    EXPECT_DOUBLE_EQ(content.addNewsButton()->frame().maxY(), content.bounds().height() - 15);
    // The hot feed loads 0.5 s later.
    advance(0.5);
    settle();
    EXPECT_EQ(callsTo("dongtai/hot?page=1"), 1u);

    // A screen pushed over the tab takes the bar away; coming back brings it again.
    auto* navigation = discovery->navigationController();
    // An empty controller is enough: what matters is that the tab disappears. Without animation,
    // the bar's removal and return can be checked right after settling.
    navigation->pushViewController(std::make_shared<kit::ViewController>(), false);
    settle();
    EXPECT_FALSE(bar.superview());
    EXPECT_DOUBLE_EQ(bar.alpha(), 0);
    navigation->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(bar.superview(), titleArea());
}

TEST_F(DiscoveryTest, TheSegmentBlockIsCentredAndTwoHundredTenWide)
{
    struct Case {
        int width;
        int height;
        double area;
        double margin;
    };
    // The area is the screen width less 96: 320 gives 224 and 375 gives 279. The 210 wide block
    // leaves (224 - 210) / 2 = 7 and (279 - 210) / 2 = 34.5 on each side.
    for (const auto& c : std::vector<Case> { { 320, 568, 224, 7 }, { 375, 667, 279, 34.5 } }) {
        SCOPED_TRACE(c.width);
        // Set before open, so that the screen is built at this size.
        useScreen({ static_cast<double>(c.width), static_cast<double>(c.height) });
        open();
        discovery->view()->layoutIfNeeded();
        auto& bar = *discovery->toolBar();
        EXPECT_DOUBLE_EQ(titleArea()->bounds().width(), c.area);
        EXPECT_EQ(bar.frame(), kit::Rect(0, 0, c.area, 44));
        EXPECT_DOUBLE_EQ(bar.leftMargin(), c.margin);
        freshCase();
    }
}

TEST_F(DiscoveryTest, SegmentsAndSwipesMakeEachPageOnceAndKeepIt)
{
    struct Step {
        // The digit after "tap " is the index of the segment: substr(4) of "tap 2" is "2", which
        // taps buttons()[2]. Any text that is not a swipe or "hot news" is read as a tap.
        const char* action; // "tap N", "swipe left", "swipe right", "hot news"
        uint64_t selected;
        std::vector<std::string> opened;
    };
    // `opened` accumulates over the steps, so a page visited again must add nothing: hot races is
    // shown three times and listed once. The first and fourth steps swipe past an end and must
    // stay at 0 and 2, not wrap round.
    const std::vector<Step> steps = {
        { "swipe right", 0, {} },
        { "swipe left", 1, { "hot races" } },
        { "swipe left", 2, { "hot races", "rank lists" } },
        { "swipe left", 2, { "hot races", "rank lists" } },
        { "tap 1", 1, { "hot races", "rank lists" } },
        { "tap 1", 1, { "hot races", "rank lists" } },
        { "swipe right", 0, { "hot races", "rank lists" } },
        { "tap 2", 2, { "hot races", "rank lists" } },
        { "hot news", 0, { "hot races", "rank lists" } },
    };
    open();
    // Kept from the start, to show after all steps that the news page is still the same object.
    auto news = discovery->newsContentViewController();
    auto& bar = *discovery->toolBar();
    std::shared_ptr<kit::ViewController> hotRaces;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.action);
        // As std::string the comparisons below go by text; on the const char* they would compare
        // addresses.
        const std::string action = step.action;
        // A finger across the middle of the tab, over whichever page shows there.
        if (action == "swipe left")
            kit::ViewQuery::swipe(*discovery->view(), kit::SwipeDirectionLeft);
        else if (action == "swipe right")
            kit::ViewQuery::swipe(*discovery->view(), kit::SwipeDirectionRight);
        else if (action == "hot news")
            discovery->openHotNews();
        else
            ASSERT_TRUE(kit::ViewQuery::tap(*bar.buttons()[std::stoul(action.substr(4))]));
        settle();
        EXPECT_EQ(bar.selectedIndex(), step.selected);
        EXPECT_EQ(openers->opened, step.opened);
        // In segment order, so that `selected` indexes it. Built anew for each step, as a page may
        // come into being in the step itself.
        const std::shared_ptr<kit::ViewController> pages[] = { discovery->newsContentViewController(), discovery->hotRacesViewController(), discovery->rankListContentViewController() };
        EXPECT_EQ(discovery->currentViewController(), pages[step.selected]);
        EXPECT_EQ(discovery->currentViewController()->view()->superview(), discovery->view().get());
        EXPECT_EQ(discovery->currentViewController()->view()->frame(), discovery->view()->bounds());
        // Takes the page as soon as there is one; from then on each step must give back the same
        // object.
        if (!hotRaces)
            hotRaces = discovery->hotRacesViewController();
        EXPECT_EQ(discovery->hotRacesViewController(), hotRaces) << "made once";
    }
    EXPECT_EQ(discovery->newsContentViewController(), news);
    // A page switched away from is kept by the tab but is no longer its child.
    EXPECT_EQ(discovery->childViewControllers().size(), 1u);
}

// Two levels have to be put back: the outer segment stands on the rank lists and the inner feed on
// the followed one. Resetting the segment alone would bring up the news page with the wrong feed.
TEST_F(DiscoveryTest, OpenHotNewsBringsTheHotFeedBackFromTheFollowedFeed)
{
    open();
    auto& content = news().contentView();
    ASSERT_TRUE(kit::ViewQuery::tap(*content.myFollowerNewsButton()));
    settle();
    ASSERT_TRUE(news().myFollowNewsViewController());
    EXPECT_EQ(news().currentViewController(), news().myFollowNewsViewController());
    EXPECT_EQ(news().myFollowNewsViewController()->view()->superview(), content.bottomView().get());
    ASSERT_TRUE(kit::ViewQuery::tap(*discovery->toolBar()->buttons()[2]));
    settle();
    discovery->openHotNews();
    settle();
    EXPECT_EQ(discovery->currentViewController(), discovery->newsContentViewController());
    EXPECT_EQ(news().currentViewController(), news().hotNewsViewController());
    EXPECT_EQ(content.toolbar()->selectedButton(), content.hotNewsButton());
}

TEST_F(DiscoveryTest, TheAddButtonsPassTheLoginAndBoundMobileGates)
{
    // The states in the order the gates meet them: a login is asked for first, then a bound
    // mobile, where a guest is sent to a different screen from other users.
    enum class Who { Nobody,
        NoMobile,
        GuestNoMobile,
        Bound };
    struct Case {
        const char* name;
        Who who;
        bool ownPage; // the one user's page instead of the news tab
        std::vector<std::string> opened;
    };
    // There is no case of one's own page while logged out, because that page then has no add
    // button, as the next test shows.
    const std::vector<Case> cases = {
        { "news, logged out", Who::Nobody, false, { "login" } },
        { "news, no mobile, band", Who::NoMobile, false, { "bind mobile" } },
        { "news, guest, band", Who::GuestNoMobile, false, { "guest binding" } },
        { "news, bound", Who::Bound, false, { "post news" } },
        { "own page, no mobile, band", Who::NoMobile, true, { "bind mobile" } },
        { "own page, bound", Who::Bound, true, { "post news" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Nobody needs no branch: it is the first case, run before this test sets any session. The
        // guest differs from the user without a mobile only in the username, "guest5".
        if (c.who == Who::NoMobile)
            NetworkManager::manager().setSession(makeSession("1001", { { "/mobile", "undefined" } }));
        else if (c.who == Who::GuestNoMobile)
            NetworkManager::manager().setSession(makeSession("1001", { { "/username", R"("guest5")" }, { "/mobile", "undefined" } }));
        else if (c.who == Who::Bound)
            NetworkManager::manager().setSession(makeSession("1001"));
        kit::Button* button = nullptr;
        // Declared outside the branch so that the page is still held while its button, a plain
        // pointer, is tapped below.
        std::shared_ptr<UserNewsContentViewController> page;
        if (c.ownPage) {
            page = std::make_shared<UserNewsContentViewController>();
            page->setUserId("1001");
            show(page);
            settle();
            page->view()->layoutIfNeeded();
            button = page->addNewsButton().get();
        } else {
            open();
            button = news().contentView().addNewsButton().get();
        }
        ASSERT_TRUE(button);
        ASSERT_TRUE(kit::ViewQuery::tap(*button));
        settle();
        // Both users without a mobile get the same alert first; its button 1 goes on, and only the
        // screen opened after it tells them apart. The size is asserted before alerts[0] is
        // touched.
        if (c.who == Who::NoMobile || c.who == Who::GuestNoMobile) {
            auto alerts = kit::AlertView::visibleAlertViews();
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0]->title(), "绑定手机");
            alerts[0]->tapButtonAtIndex(1);
            settle();
        }
        EXPECT_EQ(openers->opened, c.opened);
        freshCase();
    }
}

// The button needs a session and a page whose user id is that session's. The third case uses the
// same id, 1001, without a login, so the id alone must not bring the button.
TEST_F(DiscoveryTest, OnlyOnesOwnPostsPageHasTheAddButton)
{
    struct Case {
        const char* name;
        bool loggedIn;
        std::string userId;
        bool button;
    };
    for (const auto& c : std::vector<Case> { { "own", true, "1001", true }, { "another's", true, "2002", false }, { "logged out", false, "1001", false } }) {
        SCOPED_TRACE(c.name);
        if (c.loggedIn)
            NetworkManager::manager().setSession(makeSession("1001"));
        auto page = std::make_shared<UserNewsContentViewController>();
        // Given before the page is shown, so the id is there when the view is built.
        page->setUserId(c.userId);
        show(page);
        settle();
        page->view()->layoutIfNeeded();
        EXPECT_EQ(page->addNewsButton() != nullptr, c.button);
        if (c.button) {
            EXPECT_DOUBLE_EQ(page->addNewsButton()->frame().maxX(), page->view()->bounds().width() - 15);
            EXPECT_DOUBLE_EQ(page->addNewsButton()->frame().maxY(), page->view()->bounds().height() - 15);
        }
        // The feed fills the whole page in all three cases; the button lies over it and takes no
        // room from it.
        EXPECT_EQ(page->userNewsViewController()->view()->frame(), page->view()->bounds());
        // The posts are requested only after a delay, so the clock is moved on before the calls
        // are counted.
        advance(0.5);
        settle();
        // One request in each case, logged out too: reading posts needs no session. The two
        // patterns check the path with its paging and the user id separately, so the parameters
        // between them are left open.
        EXPECT_EQ(callsTo("user/dongtai?page=1&per_page=30&"), 1u);
        EXPECT_EQ(callsTo("user_id=" + c.userId), 1u);
        freshCase();
    }
}

}
