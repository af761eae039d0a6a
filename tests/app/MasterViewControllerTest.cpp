/*
 * Drives the screen that holds the app's five tabs, with recording stubs in place of the real tab
 * screens. SetUp hands it one factory per tab; a factory counts its calls in `made` and gives its
 * stub the log all stubs share. Tests tap a button or post a notification, then compare log,
 * title, bar colour, selection and frames with what the switch should leave. takeLog empties the
 * log as it reads it, so a test calls it before an action whose callbacks it wants to see alone.
 */
#include "app/MasterViewController.h"
#include "app/MasterView.h"
#include "kit/base/Localization.h"
#include "kit/base/NotificationCenter.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResUserSession.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "ui/Toobar.h"
#include "ui/VerticalButton.h"

#include <map>

namespace {

using Log = std::vector<std::string>;

// A tab screen that writes its appearance callbacks into a shared log.
class RecordingTab : public kit::ViewController {
public:
    RecordingTab(std::string name, std::shared_ptr<Log> log)
        : m_name(std::move(name))
        , m_log(std::move(log))
    {
    }
    // The load line marks when the view is first built, which the switching test expects once per
    // tab. Each stub makes an item object of its own here, so comparing pointers tells whose
    // button the master's bar shows.
    void viewDidLoad() override
    {
        kit::ViewController::viewDidLoad();
        m_log->push_back(m_name + " load");
        // A bar button, as the tab screens put theirs into their own navigation item.
        navigationItem().setRightBarButtonItem(std::make_shared<kit::BarButtonItem>(std::make_shared<kit::View>()));
    }
    void viewWillAppear(bool animated) override
    {
        kit::ViewController::viewWillAppear(animated);
        m_log->push_back(m_name + " will appear");
    }
    void viewDidAppear(bool animated) override
    {
        kit::ViewController::viewDidAppear(animated);
        m_log->push_back(m_name + " did appear");
    }
    void viewWillDisappear(bool animated) override
    {
        kit::ViewController::viewWillDisappear(animated);
        m_log->push_back(m_name + " will disappear");
    }
    void viewDidDisappear(bool animated) override
    {
        kit::ViewController::viewDidDisappear(animated);
        m_log->push_back(m_name + " did disappear");
    }

    // Raised by the openHotNews opener from SetUp, so it counts the requests that reached this
    // very tab object.
    int hotNews = 0;

private:
    std::string m_name;
    // One log for all tabs: it keeps the order of callbacks between the leaving and the arriving
    // tab, which a log per tab would lose.
    std::shared_ptr<Log> m_log;
};

class MasterViewControllerTest : public uitest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        log = std::make_shared<Log>();
        MasterViewController::TabScreens screens;
        // Returns a factory, not a screen: the count goes up only when the master asks for the
        // tab. The inner lambda holds `name` by value because it is called long after maker has
        // returned.
        auto maker = [this](std::string name) {
            return [this, name] {
                ++made[name];
                return std::make_shared<RecordingTab>(name, log);
            };
        };
        screens.races = maker("races");
        screens.schedules = maker("schedules");
        screens.discovery = maker("discovery");
        screens.datas = maker("datas");
        screens.myProfile = maker("me");
        // The cast holds because the discovery factory above makes nothing but RecordingTab
        // objects.
        screens.openHotNews = [](kit::ViewController& discovery) { ++static_cast<RecordingTab&>(discovery).hotNews; };
        master = std::make_shared<MasterViewController>(screens);
        show(master);
        runPending();
    }
    void TearDown() override
    {
        // Lets go of the master before the base class takes its part down; as a member it would
        // otherwise be held until the fixture itself is destroyed, after TearDown.
        master.reset();
        ScreenTest::TearDown();
    }

    // Reads the tint of the navigation bar around the master. With no tint set it gives "none", so
    // a comparison with a hex text fails legibly instead of dereferencing an empty optional.
    std::string barColor()
    {
        auto color = master->navigationController()->navigationBar().barTintColor();
        return color ? color->hexText() : "none";
    }
    Log takeLog()
    {
        Log taken = *log;
        log->clear();
        return taken;
    }
    // A failed ASSERT_TRUE leaves only this helper: the failure is recorded and runPending is
    // skipped, but the calling test goes on.
    void tap(VerticalButton& button)
    {
        ASSERT_TRUE(kit::ViewQuery::tap(button));
        runPending();
    }

    std::shared_ptr<Log> log;
    std::map<std::string, int> made;
    std::shared_ptr<MasterViewController> master;
};

TEST_F(MasterViewControllerTest, StartsOnLiveScores)
{
    auto& root = master->masterView();
    EXPECT_TRUE(root.races().isSelected());
    EXPECT_FALSE(root.myProfile().isSelected());
    EXPECT_EQ(master->title(), std::nullopt);
    EXPECT_EQ(barColor(), "087F5C");
    // Compares the whole map, so an entry with count 0 would fail it too. Since made[...] inserts
    // such an entry when merely read, no other tab may be looked up before this line.
    EXPECT_EQ(made, (std::map<std::string, int> { { "races", 1 } })) << "no other tab screen exists yet";
    EXPECT_EQ(takeLog(), (Log { "races load", "races will appear", "races did appear" }));
    ASSERT_EQ(master->childViewControllers().size(), 1u);
    EXPECT_EQ(master->currentViewController(), master->raceBroadcastMainViewController());
}

TEST_F(MasterViewControllerTest, EachButtonShowsItsTabWithTitleAndBarColour)
{
    auto& root = master->masterView();
    // The first four cases reach tabs for the first time; the last three return to races, me and
    // datas, which exist by then. Races and discovery have no title, and only "me" has a bar
    // colour of its own.
    struct Case {
        VerticalButton& button;
        const char* tab;
        std::optional<std::string> title;
        const char* color;
    } cases[] = {
        { root.schedules(), "schedules", kit::localizedString("master_schedules"), "087F5C" },
        { root.discovery(), "discovery", std::nullopt, "087F5C" },
        { root.datas(), "datas", kit::localizedString("master_datas"), "087F5C" },
        { root.myProfile(), "me", kit::localizedString("master_myprofile"), "098E67" },
        { root.races(), "races", std::nullopt, "087F5C" },
        { root.myProfile(), "me", kit::localizedString("master_myprofile"), "098E67" },
        { root.datas(), "datas", kit::localizedString("master_datas"), "087F5C" },
    };
    // The tab on show before the tap, carried from case to case; SetUp leaves races there.
    std::string shown = "races";
    takeLog();
    for (auto& c : cases) {
        SCOPED_TRACE(c.tab);
        // Must be read before the tap, which raises the count. Races is already at 1 from SetUp,
        // so its case expects no load.
        bool first = made[c.tab] == 0;
        tap(c.button);
        EXPECT_EQ(made[c.tab], 1) << "made once, then kept";
        // The old tab leaves first; the new one loads its view when it is first put in.
        Log expected { shown + " will disappear", shown + " did disappear" };
        // For the first case the log is races will disappear, races did disappear, schedules load,
        // schedules will appear, schedules did appear. For the fifth, back to races, it is the
        // same pattern with "me" leaving and no load line.
        if (first)
            expected.push_back(std::string(c.tab) + " load");
        expected.push_back(std::string(c.tab) + " will appear");
        expected.push_back(std::string(c.tab) + " did appear");
        EXPECT_EQ(takeLog(), expected);
        EXPECT_EQ(master->title(), c.title);
        EXPECT_EQ(barColor(), c.color);
        EXPECT_TRUE(c.button.isSelected());
        // Counts over the whole toolbar, since the check on the tapped button alone would pass
        // with the old button still selected.
        int selected = 0;
        for (auto& button : root.toolbar().buttons())
            selected += button->isSelected() ? 1 : 0;
        EXPECT_EQ(selected, 1);
        ASSERT_EQ(master->childViewControllers().size(), 1u);
        auto current = master->currentViewController();
        EXPECT_EQ(master->navigationItem().rightBarButtonItem(), current->navigationItem().rightBarButtonItem())
            << "the very item object of the tab";
        EXPECT_EQ(current->view()->superview(), &root.contentView());
        shown = c.tab;
    }
}

// Item and colour are both changed behind the master's back after the first tap, so finding the
// new item and 098E67 again proves that the second tap wrote them, while the empty log proves that
// the child stayed in place.
TEST_F(MasterViewControllerTest, TappingTheShownTabSetsItsBarAgainWithoutASwap)
{
    tap(master->masterView().myProfile());
    takeLog();
    auto profile = master->currentViewController();
    auto laterItem = std::make_shared<kit::BarButtonItem>(std::make_shared<kit::View>());
    profile->navigationItem().setRightBarButtonItem(laterItem);
    master->navigationController()->navigationBar().setBarTintColor(kit::Color::colorWithHexRGB("000000"));
    tap(master->masterView().myProfile());
    EXPECT_TRUE(takeLog().empty()) << "no child changes";
    EXPECT_EQ(master->navigationItem().rightBarButtonItem(), laterItem);
    EXPECT_EQ(barColor(), "098E67");
    EXPECT_TRUE(master->masterView().myProfile().isSelected());
}

TEST_F(MasterViewControllerTest, TheChildFillsTheAreaAboveTheBar)
{
    for (kit::Size size : { kit::Size { 320, 568 }, kit::Size { 375, 667 } }) {
        SCOPED_TRACE(size.width);
        useScreen(size);
        window->layoutIfNeeded();
        auto& root = master->masterView();
        // The height is taken from the root view, as only the width is expected to equal the
        // screen's.
        double width = root.bounds().width();
        double height = root.bounds().height();
        EXPECT_EQ(width, size.width);
        EXPECT_EQ(master->currentViewController()->view()->frame(), (kit::Rect { 0, 0, width, height - 50 }));
        EXPECT_EQ(root.toolbar().frame(), (kit::Rect { 0, height - 50, width, 50 }));
        // Five equal buttons: 320 / 5 = 64 puts datas, the fourth, at x = 192; 375 / 5 = 75 puts
        // it at 225.
        double each = size.width / 5;
        EXPECT_EQ(root.datas().frame(), (kit::Rect { 3 * each, 0, each, 50 }));
        auto profile = root.myProfile().frame();
        EXPECT_EQ(root.dotView().frame(), (kit::Rect { profile.midX() + 8, profile.midY() - 14, 6, 6 }));
    }
}

TEST_F(MasterViewControllerTest, TheDotFollowsTheUnreadCountsAndALogout)
{
    auto& dot = master->masterView().dotView();
    EXPECT_TRUE(dot.isHidden()) << "no session";
    // Either count above zero is enough to show the dot; both must be zero to hide it.
    struct Case {
        int64_t comments, notifications;
        bool shown;
    } cases[] = { { 0, 0, false }, { 1, 0, true }, { 0, 1, true }, { 3, 4, true } };
    auto session = makeSession("7",
        { { "/username", R"("fan")" }, { "/email", R"("fan@mail.example")" }, { "/mobile", "undefined" }, { "/coin", "undefined" }, { "/access", R"({"token":"T","secret":"S","expires":1800000000})" } });
    NetworkManager::manager().setSession(session);
    // The counts change on the session object already set, and the posted notification is what
    // tells the master to look again.
    for (auto& c : cases) {
        session->setUnreadCommentCount(c.comments);
        session->setUnreadNotificationCount(c.notifications);
        kit::NotificationCenter::defaultCenter().post(NotificationMessageCountChanged);
        EXPECT_EQ(!dot.isHidden(), c.shown) << c.comments << " " << c.notifications;
    }
    // The last case left the dot showing with counts 3 and 4, so a hidden dot here can only come
    // from the session going away.
    NetworkManager::manager().setSession(nullptr);
    EXPECT_TRUE(dot.isHidden()) << "a logout takes the dot away";
}

TEST_F(MasterViewControllerTest, TheRequestForHotPostsOpensDiscovery)
{
    // Starts from another tab, with discovery not yet made, so the request has to create it,
    // select it and then call its opener.
    tap(master->masterView().datas());
    kit::NotificationCenter::defaultCenter().post(kNotificationOpenHotNews);
    runPending();
    EXPECT_TRUE(master->masterView().discovery().isSelected());
    EXPECT_EQ(made["discovery"], 1);
    ASSERT_EQ(master->currentViewController(), master->discoveryViewController());
    EXPECT_EQ(static_cast<RecordingTab&>(*master->discoveryViewController()).hotNews, 1);
    // No runPending follows: the second request must be handled within post itself. It finds the
    // tab already there, so the count of screens stays 1 while hotNews goes from 1 to 2.
    kit::NotificationCenter::defaultCenter().post(kNotificationOpenHotNews);
    EXPECT_EQ(made["discovery"], 1);
    EXPECT_EQ(static_cast<RecordingTab&>(*master->discoveryViewController()).hotNews, 2);
}

}
