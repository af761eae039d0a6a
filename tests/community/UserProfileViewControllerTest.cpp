/*
 * Exercises a user's profile page: its delayed load, the follow button, its rows, the bar colour
 * and leaving it midway. Two waits shape every test: the request goes out some time after the page
 * loads, and the content is revealed a little after the answer. The fixture's open() passes both,
 * while tests about the waits step through them by hand. Answers are scripted per path, and the
 * effects are read from the page, the request log, the recorded openers and the posted
 * notifications.
 */
#include "community/UserProfileViewController.h"

#include "community/RateView.h"
#include "community/UserCircleViewController.h"
#include "community/UserNewsContentViewController.h"
#include "community/UserProfileView.h"
#include "kit/base/NotificationCenter.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResUser.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "ui/BaseHudViewController.h"
#include "ui/DataEmptyView.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/RefreshScrollView.h"

#include <gtest/gtest.h>

namespace {

// user/info.json: 2002 北湾看球人, not followed, week 12.5, month -3.2, no season rate;
// @followed: 2006, followed; @official: VOdodu 2003; @missing: a failure.

const char* const UserProfileFailure = R"({"result":"failure","status":500,"error":"服务器忙"})";

// Keeps the page in a member so that helpers can reach it at any step. The test about leaving the
// page avoids that member on purpose, since it would keep the page alive.
class UserProfileTest : public testsupport::ScreenTest {
protected:
    // The page of `userId`, shown, loaded and revealed.
    void open(const std::string& userId = "2002")
    {
        screen = std::make_shared<UserProfileViewController>();
        screen->setUserId(userId);
        // Qualified because this class's own open(), which takes a user id, hides the inherited
        // one that takes a screen.
        ScreenTest::open(screen);
        settle();
        // Passes the wait before the request; the second half second further down covers the
        // quarter second between the answer and the reveal.
        advance(0.5);
        settle();
        advance(0.5);
        settle();
    }
    // An unchecked cast: it relies on the page's root view being a UserProfileView, and on a
    // screen having been set.
    UserProfileView& page() { return static_cast<UserProfileView&>(*screen->view()); }
    LargeClickZoneButton& button() { return *page().actionButton(); }
    void tapButton()
    {
        kit::ViewQuery::tap(button());
        settle();
    }
    std::shared_ptr<kit::TableViewCell> row(long index)
    {
        // Lays the table out first, so that the row's cell exists when it is asked for.
        page().infoTableView().layoutIfNeeded();
        return page().infoTableView().cellForRowAtIndexPath({ 0, index });
    }
    // Needs the page inside a navigation controller; the tests call it while the page is on the
    // stack.
    kit::NavigationController& navigation() { return *screen->navigationController(); }

    std::shared_ptr<UserProfileViewController> screen;
    // A screen to push the page over, for a test that goes back from it.
    std::shared_ptr<BaseHudViewController> below;
};

TEST_F(UserProfileTest, LoadsTheUserOnceHalfASecondAfterLoadingAndFillsThePage)
{
    // Opened by hand rather than through the helper, to look at the page before the request, after
    // the answer and after the reveal.
    screen = std::make_shared<UserProfileViewController>();
    screen->setUserId("2002");
    ScreenTest::open(screen);
    settle();
    EXPECT_EQ(callsTo("user/info"), 0u);
    EXPECT_TRUE(page().contentView()->isHidden());
    EXPECT_EQ(screen->title(), "他的主页");
    advance(0.5);
    settle();
    ASSERT_EQ(callsTo("user/info"), 1u);
    EXPECT_NE(transport->lastCall().url().find("user_id=2002"), std::string::npos);
    // Shown a quarter of a second after the answer.
    EXPECT_TRUE(page().contentView()->isHidden());
    advance(0.25);
    EXPECT_FALSE(page().contentView()->isHidden());

    EXPECT_EQ(page().nameLabel().text(), "北湾看球人");
    EXPECT_FALSE(button().isSelected());
    EXPECT_TRUE(button().isEnabled());
    EXPECT_EQ(page().weekRateView().rateLabel().text(), "12.5%");
    // The colour follows the sign: red for a gain of 12.5, green for a loss of -3.2 and grey for
    // the season, which has no rate in the answer.
    EXPECT_EQ(page().weekRateView().rateLabel().textColor(), kit::Color::colorWithHexRGB("E45050"));
    EXPECT_EQ(page().monthRateView().rateLabel().text(), "-3.2%");
    EXPECT_EQ(page().monthRateView().rateLabel().textColor(), kit::Color::colorWithHexRGB("10AF80"));
    EXPECT_EQ(page().seasonRateView().rateLabel().textColor(), kit::Color::colorWithHexRGB("676A6D"));

    const char* icons[] = { "profile_friends", "profile_news", "recommend_history_icon" };
    const char* texts[] = { "他的圈子", "他的动态", "他的竞猜" };
    ASSERT_EQ(page().infoTableView().numberOfRowsInSection(0), 3);
    for (long r = 0; r < 3; ++r) {
        // Icons and texts are paired by row, and the same order decides what a tap on each row
        // opens.
        EXPECT_EQ(row(r)->textLabel()->text(), texts[r]);
        EXPECT_EQ(row(r)->imageView()->image(), kit::Image::imageNamed(icons[r]));
    }
    // Nothing loads it again: no pull, no notices.
    kit::NotificationCenter::defaultCenter().post(NotificationRefreshFollowStatusChanged);
    kit::NotificationCenter::defaultCenter().post(NotificationPhotoDidUpdated);
    // Five seconds leave room for a delayed reload too; the count must still be 1 after them.
    advance(5);
    settle();
    EXPECT_EQ(callsTo("user/info"), 1u);
}

TEST_F(UserProfileTest, AFailedLoadShowsTheEmptyViewWhoseButtonLoadsAgain)
{
    // Scripted before opening, since the first request is sent inside open().
    transport->on("user/info", Answer::file("user/info@missing"));
    open();
    EXPECT_TRUE(shows("用户不存在"));
    EXPECT_TRUE(page().contentView()->isHidden());
    auto& empty = *screen->dataEmptyView();
    EXPECT_FALSE(empty.isHidden());
    // The server recovers before the button is tapped, so the retry gets the good record.
    transport->on("user/info", Answer::file("user/info"));
    advance(3);
    kit::ViewQuery::tap(empty.refreshButton());
    settle();
    // The retry has its reveal delay as well, so the content would still be hidden right after the
    // answer.
    advance(0.5);
    settle();
    // One failed load and one retry: the button sends a single request.
    EXPECT_EQ(callsTo("user/info"), 2u);
    EXPECT_FALSE(page().contentView()->isHidden());
    EXPECT_EQ(page().nameLabel().text(), "北湾看球人");
}

TEST_F(UserProfileTest, FollowOutcomes)
{
    // Each case opens a fresh page, taps once and compares everything the tap may touch. A null
    // path means no request may go out, an empty "opened" means no screen opens, and a null hud is
    // not checked. The guest gate comes before the official account check: a guest on the official
    // page is sent to binding and does not get the refusal text.
    struct Case {
        const char* name;
        const char* session; // "none", "guest", "self" (the shown user's own session), "user"
        const char* info; // the user/info answer file
        const char* path; // the request expected, none: no call
        const char* answer;
        const char* opened;
        bool selectedAfter;
        const char* hud;
        int followChanges;
    } cases[] = {
        { "logged out", "none", "user/info", nullptr, nullptr, "login", false, nullptr, 0 },
        { "guest", "guest", "user/info", nullptr, nullptr, "guest binding", false, nullptr, 0 },
        { "official account", "user", "user/info@official", nullptr, nullptr, "", false, "不能关注或取消关注官方账号", 0 },
        { "official account, guest", "guest", "user/info@official", nullptr, nullptr, "guest binding", false, nullptr, 0 },
        { "self", "self", "user/info", nullptr, nullptr, "", false, "不能关注自己", 0 },
        { "follow", "user", "user/info", "user/follow?", R"({"result":"ok"})", "", true, nullptr, 1 },
        { "follow refused", "user", "user/info", "user/follow?", UserProfileFailure, "", false, "服务器忙", 0 },
        { "unfollow", "user", "user/info@followed", "user/unfollow?", R"({"result":"ok"})", "", false, nullptr, 1 },
        { "unfollow refused", "user", "user/info@followed", "user/unfollow?", UserProfileFailure, "", true, "服务器忙", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument is the shown user's id, from which the "self" session is made.
        signInAs(c.session, "2002");
        transport->on("user/info", Answer::file(c.info));
        if (c.answer) {
            // Both paths get the same answer, so a request to the wrong one would succeed quietly;
            // the check by path below is what tells them apart.
            transport->on("user/follow?", Answer::json(c.answer));
            transport->on("user/unfollow?", Answer::json(c.answer));
        }
        int changes = 0;
        auto token = kit::NotificationCenter::defaultCenter().addObserver(
            nullptr, NotificationRefreshFollowStatusChanged, nullptr, [&](const kit::Notification&) { ++changes; });
        open();
        tapButton();
        // The sum catches a call to either path where none is expected, and a second call where
        // one is.
        EXPECT_EQ(callsTo("user/follow?") + callsTo("user/unfollow?"), c.path ? 1u : 0u);
        if (c.path) {
            EXPECT_EQ(callsTo(c.path), 1u);
            // The id comes from the loaded record, because the official and followed files
            // describe other users than 2002.
            EXPECT_NE(transport->lastCall().url().find("follow_id=" + screen->user()->userId().value_or("")), std::string::npos);
        }
        std::string opened;
        // Joined into one string, so a second opened screen makes the comparison fail just as a
        // missing one does.
        for (const auto& line : openers->opened)
            opened += line;
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(button().isSelected(), c.selectedAfter);
        // A refusal must restore the record as well as the button: for "unfollow refused" both are
        // back to followed.
        EXPECT_EQ(screen->user()->isFollowed(), c.selectedAfter);
        EXPECT_TRUE(button().isEnabled());
        if (c.hud) {
            EXPECT_TRUE(shows(c.hud));
        }
        EXPECT_EQ(changes, c.followChanges);
        // The observer holds a reference to this pass's counter, so it must go before the pass
        // ends.
        token.remove();
        freshCase();
    }
}

TEST_F(UserProfileTest, TheButtonShowsTheChangeAtOnceAndWaitsDisabledForItsRequest)
{
    NetworkManager::manager().setSession(makeSession("1001"));
    // The two-second delay keeps the request open while the button's waiting state is checked.
    transport->on("user/follow?", Answer::json(UserProfileFailure).after(2));
    open();
    tapButton();
    EXPECT_TRUE(button().isSelected());
    EXPECT_FALSE(button().isEnabled());
    EXPECT_EQ(button().currentImage(), kit::Image::imageNamed("user_profile_follow_click"));
    // A second tap meanwhile sends nothing.
    tapButton();
    // Calls the handler directly, past the disabled button: the screen itself has to refuse a
    // second request while one is open.
    screen->didActionButtonClick(nullptr);
    settle();
    EXPECT_EQ(callsTo("user/follow?"), 1u);
    EXPECT_EQ(callsTo("user/unfollow?"), 0u);
    advance(2);
    settle();
    // The refusal puts the record and the button back; the next tap follows again.
    EXPECT_FALSE(button().isSelected());
    EXPECT_TRUE(button().isEnabled());
    EXPECT_FALSE(screen->user()->isFollowed());
    EXPECT_TRUE(shows("服务器忙"));
    transport->on("user/follow?", Answer::json(R"({"result":"ok"})"));
    advance(3);
    tapButton();
    // Two in all, the refused one and this one, so the second and third attempts during the wait
    // added nothing.
    EXPECT_EQ(callsTo("user/follow?"), 2u);
    EXPECT_TRUE(button().isSelected());
}

TEST_F(UserProfileTest, RowsOpenTheCircleThePostsAndTheTipsOfTheUser)
{
    open();
    // The circle and the posts are real screens pushed on this stack. The page is popped back to
    // after each, since its rows can be tapped again only when it is on top.
    kit::ViewQuery::tap(*row(0));
    advance(0.5);
    // The stack owns this screen, so the pointer is used before the pop below and not after it.
    auto* circle = dynamic_cast<UserCircleViewController*>(navigation().topViewController());
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->userId(), "2002");
    navigation().popViewControllerAnimated(false);
    settle();
    kit::ViewQuery::tap(*row(1));
    advance(0.5);
    auto* news = dynamic_cast<UserNewsContentViewController*>(navigation().topViewController());
    ASSERT_TRUE(news);
    EXPECT_EQ(news->title(), "他的动态");
    navigation().popViewControllerAnimated(false);
    settle();
    kit::ViewQuery::tap(*row(2));
    settle();
    // The tips go through the recorded openers, so nothing is pushed and no pop is needed.
    EXPECT_EQ(openers->count("user tips 2002"), 1u);
}

TEST_F(UserProfileTest, TheBarTakesThePagesGreenWhileItShows)
{
    open();
    // One bar serves the whole stack, so the page has to give its colour up when covered and take
    // it again on return.
    auto& bar = navigation().navigationBar();
    EXPECT_EQ(bar.barTintColor(), kit::Color::colorWithHexRGB("098E67"));
    EXPECT_EQ(bar.titleTextAttributes().color, kit::Color::whiteColor());
    navigation().pushViewController(std::make_shared<BaseHudViewController>(), false);
    settle();
    EXPECT_EQ(bar.barTintColor(), kit::Color::colorWithHexRGB("087F5C"));
    navigation().popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(bar.barTintColor(), kit::Color::colorWithHexRGB("098E67"));
}

// A page the user has left goes at once, whatever its load still has to do, and what comes later
// finds nobody: no error shows, the page is not revealed, nothing more is sent.
TEST_F(UserProfileTest, APageThatIsLeftIsGoneAtOnceAndItsLateAnswerDoesNothing)
{
    // One moment of leaving. A delayed answer is still on its way when the page goes; an immediate
    // one has arrived, and only the reveal is outstanding.
    struct Case {
        const char* name;
        Answer answer;
        // How long after the load was sent the user goes back.
        double leftAfter;
    };
    // Half the reveal delay lands between the two events: the record is in, the content still
    // hidden.
    const Case cases[] = {
        { "while the record comes", Answer::file("user/info").after(5), 0 },
        { "while a failure comes", Answer::json(UserProfileFailure).after(5), 0 },
        { "between the record and the reveal", Answer::file("user/info"), UserProfileViewController::RevealDelay / 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        below = std::make_shared<BaseHudViewController>();
        ScreenTest::open(below);
        // A local pointer, not the fixture's member, so that the test can let go of the page
        // completely.
        auto profile = std::make_shared<UserProfileViewController>();
        profile->setUserId("2002");
        below->navigationController()->pushViewController(profile, false);
        settle();
        // Scripted after the push but still in time, because the request waits for FirstLoadDelay.
        transport->on("user/info", c.answer);
        advance(UserProfileViewController::FirstLoadDelay);
        settle();
        // The page is left only after its request is known to be out; otherwise the case would
        // test nothing.
        ASSERT_EQ(callsTo("user/info"), 1u);
        advance(c.leftAfter);

        // A weak pointer watches the page without keeping it alive.
        std::weak_ptr<UserProfileViewController> left = profile;
        below->navigationController()->popViewControllerAnimated(false);
        // Drops the test's last hold on the page. Anything that still keeps it, such as a timer or
        // a callback with a strong reference, would make the check below fail.
        profile.reset();
        runPending();
        EXPECT_TRUE(left.expired()) << "the page is gone at once";

        // Long enough for the five-second answers to arrive, and the extra second below gives any
        // follow-up work time to run.
        advance(5);
        settle();
        advance(1);
        settle();
        EXPECT_FALSE(shows("服务器忙")) << "a late failure shows nothing";
        EXPECT_EQ(callsTo("user/info"), 1u) << "nothing is sent after";
        freshCase();
    }
}

}
