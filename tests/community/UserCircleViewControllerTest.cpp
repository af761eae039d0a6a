/*
 * Drives the screen with a user's followed and follower lists against scripted server answers. The
 * fixture pushes the circle over another screen, waits out the delayed first load and then reaches
 * rows, cells and buttons through whichever list is current, so the same helpers serve both
 * segments. Taps and posted notifications go in; row contents, request counts and opened screens
 * are what the tests read back. An answer has to be scripted before the step that sends its
 * request, and settle() has to run before its effects are checked.
 */
#include "community/UserCircleViewController.h"

#include "community/FriendCellView.h"
#include "community/UserCircleCell.h"
#include "community/UserFollowedListViewController.h"
#include "community/UserFollowerListViewController.h"
#include "kit/base/NotificationCenter.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResUser.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "ui/BaseHudViewController.h"
#include "ui/BaseNavigationController.h"
#include "ui/EmptyLoginView.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/RefreshTableView.h"

#include <gtest/gtest.h>

namespace {

// user/following.json: 2002 (followed), 2003 VOdodu, 1001 (the tests' user), 2005 with a long name,
// 2006 without counts; "total" 5. user/followers.json: 2007, 2008 (followed), 2001.

const char* const UserCircleFailure = R"({"result":"failure","status":500,"error":"服务器忙"})";

// A page of `count` users with ids from `first`, with the answer's "total".
kit::ScriptedTransport::Answer page(int first, int count, int total)
{
    // Starts from an answer without users. The total is set apart from the count, so a page can
    // promise more users than it holds.
    testsupport::JsonChanges changes { { "/total", std::to_string(total) } };
    for (int i = first; i < first + count; ++i) {
        std::string id = std::to_string(i);
        // In a JSON pointer "-" means the place after the last element, so each change appends one
        // user and the ids stay in order: page(3000, 30, 31) gives 3000 to 3029.
        changes.push_back({ "/users/-", R"({"user_id":")" + id + R"(","username":"U)" + id + R"(","is_followed":0})" });
    }
    return testsupport::answerWith("user/following@empty", changes);
}

// Holds the circle under test and finds its parts anew on every call, because a reload or a
// segment switch can change what a row index stands for.
class UserCircleTest : public testsupport::ScreenTest {
protected:
    // The circle of `userId` pushed over another screen, its followed list loaded.
    void open(const std::string& userId = "2002")
    {
        // The screen underneath gives the circle a navigation controller and something to be
        // popped back to.
        auto below = std::make_shared<BaseHudViewController>();
        show(below);
        circle = std::make_shared<UserCircleViewController>();
        keep(circle);
        // The user is set before the push, since the first request already carries the id.
        circle->setUserId(userId);
        below->navigationController()->pushViewController(circle, false);
        settle();
        // The list asks for its first page half a second after it loads; the settle() that follows
        // delivers the answer.
        advance(0.5);
        settle();
    }
    // Follows the selected segment: after a switch it returns the follower list, which passes the
    // same cast. It needs an opened circle, as a failed cast would be dereferenced.
    UserFollowedListViewController& list() { return *std::dynamic_pointer_cast<UserFollowedListViewController>(circle->currentViewController()); }
    std::shared_ptr<UserCircleCell> row(long index)
    {
        // Layout first, so that the rows of the latest data have their cells before one is asked
        // for.
        list().tableView().layoutIfNeeded();
        return std::dynamic_pointer_cast<UserCircleCell>(list().tableView().cellForRowAtIndexPath({ 0, index }));
    }
    FriendCellView& cellView(long index) { return *row(index)->cellView(); }
    kit::Button& followButton(long index) { return *cellView(index).followButton(); }
    // A table without sections counts as 0 rows; section 0 is not asked about when it does not
    // exist.
    long rows() { return list().tableView().numberOfSections() ? list().tableView().numberOfRowsInSection(0) : 0; }
    void tapFollow(long index)
    {
        kit::ViewQuery::tap(followButton(index));
        settle();
    }
    // The strip of the navigation bar that holds the segment bar, or null when the circle is in no
    // BaseNavigationController, as after a pop.
    kit::View* titleArea()
    {
        auto* navigation = dynamic_cast<BaseNavigationController*>(circle->navigationController());
        return navigation ? &navigation->topView() : nullptr;
    }

    std::shared_ptr<UserCircleViewController> circle;
};

TEST_F(UserCircleTest, ShowsTheFollowedUsersUnderATwoSegmentBarInTheNavigationBar)
{
    open();
    auto& bar = *circle->toolBar();
    EXPECT_EQ(bar.superview(), titleArea());
    EXPECT_EQ(bar.selectedIndex(), 0u);
    EXPECT_TRUE(shows("关注"));
    EXPECT_TRUE(shows("粉丝"));
    circle->view()->layoutIfNeeded();
    // The bar is centred as 140 points wide: a title area of 320 would give a margin of (320 -
    // 140) / 2 = 90.
    EXPECT_DOUBLE_EQ(bar.leftMargin(), (titleArea()->bounds().width() - 140) / 2);
    // The second list does not exist until its segment is first chosen, so opening the screen
    // costs one request.
    EXPECT_FALSE(circle->userFollowerListViewController());
    ASSERT_EQ(callsTo("user/following?"), 1u);
    EXPECT_NE(transport->lastCall().url().find("user_id=2002"), std::string::npos);
    EXPECT_NE(transport->lastCall().url().find("page=1"), std::string::npos);

    ASSERT_EQ(rows(), 5);
    EXPECT_EQ(cellView(0).nameLabel().text(), "北湾看球人");
    EXPECT_EQ(cellView(0).countLabel().text(), "37 竞猜 | 14 动态");
    // The last user of the file comes without counts, and missing counts read as zeros.
    EXPECT_EQ(cellView(4).countLabel().text(), "0 竞猜 | 0 动态");
    EXPECT_TRUE(followButton(0).isSelected());
    EXPECT_FALSE(followButton(0).isHidden());
    // The official account has no button; nobody is signed in, so 1001's row keeps its own.
    EXPECT_TRUE(followButton(1).isHidden());
    EXPECT_FALSE(followButton(2).isHidden());
    // Row colours alternate, white for the first and grey for the second.
    EXPECT_EQ(row(0)->backgroundColor(), kit::Color::whiteColor());
    EXPECT_EQ(row(1)->backgroundColor(), kit::Color::colorWithHexRGB("F6F7F8"));
    // Row geometry: photo 10 in and centred, the button 10 from the right edge.
    auto& friendRow = cellView(0);
    EXPECT_EQ(friendRow.photoImageView()->frame(), kit::Rect(10, 10, 40, 40));
    // The name starts after the photo and a gap: 10 + 40 + 10 = 60.
    EXPECT_DOUBLE_EQ(friendRow.nameLabel().frame().x(), 60);
    EXPECT_DOUBLE_EQ(friendRow.countLabel().frame().y(), friendRow.nameLabel().frame().maxY() + 5);
    EXPECT_DOUBLE_EQ(friendRow.followButton()->frame().maxX(), friendRow.bounds().width() - 10);

    // The followers: made on first choice, loaded half a second later, kept across switches.
    bar.setSelectedIndex(1);
    settle();
    ASSERT_TRUE(circle->userFollowerListViewController());
    EXPECT_EQ(circle->currentViewController(), circle->userFollowerListViewController());
    advance(0.5);
    settle();
    EXPECT_EQ(callsTo("user/followers?"), 1u);
    EXPECT_EQ(rows(), 3);
    bar.setSelectedIndex(0);
    settle();
    EXPECT_EQ(rows(), 5);
    // Still one request: switching back shows the rows already loaded.
    EXPECT_EQ(callsTo("user/following?"), 1u);

    // Leaving takes the bar out of the navigation bar.
    circle->navigationController()->popViewControllerAnimated(false);
    settle();
    // The fixture keeps the popped circle alive, so the reference to its bar is still valid here.
    EXPECT_FALSE(bar.superview());
}

// Two rules end the paging. A first page that reaches the total offers no more; after that only an
// empty page does, so 31 rows of 31 still offer a third page.
TEST_F(UserCircleTest, PagesOfThirtyOfferMoreUntilAnEmptyPage)
{
    transport->on("user/following?", page(3000, 30, 31));
    open();
    EXPECT_EQ(rows(), 30);
    EXPECT_TRUE(list().canLoading());
    // Replaces the scripted answer before loading more, otherwise the second request would receive
    // the first thirty users again.
    transport->on("user/following?", page(4000, 1, 31));
    list().beginLoading();
    settle();
    EXPECT_EQ(rows(), 31);
    EXPECT_NE(transport->lastCall().url().find("page=2"), std::string::npos);
    EXPECT_TRUE(list().canLoading());
    advance(1);
    transport->on("user/following?", page(0, 0, 31));
    list().beginLoading();
    settle();
    EXPECT_NE(transport->lastCall().url().find("page=3"), std::string::npos);
    EXPECT_FALSE(list().canLoading());
    advance(1);

    // A full first page of exactly the total offers no more.
    freshCase();
    transport->on("user/following?", page(3000, 30, 30));
    open();
    EXPECT_FALSE(list().canLoading());
}

TEST_F(UserCircleTest, EmptyListsSayWhoseTheyAre)
{
    // The session belongs to 1001, so owner 1001 is "you" in the text and anyone else is "he". The
    // button to go and see is expected in just one case, the user's own empty followed list.
    struct Case {
        const char* name;
        const char* owner;
        long segment;
        const char* title;
        bool goToSee;
    } cases[] = {
        { "own followed", "1001", 0, "你还没有关注任何人", true },
        { "another's followed", "2002", 0, "他还没有关注任何人", false },
        { "own followers", "1001", 1, "你还没有粉丝", false },
        { "another's followers", "2002", 1, "他还没有粉丝", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkManager::manager().setSession(makeSession("1001"));
        transport->on("user/following?", Answer::file("user/following@empty"));
        transport->on("user/followers?", Answer::file("user/followers@empty"));
        open(c.owner);
        // The follower list is made by this choice and has its own half-second wait before it
        // loads.
        if (c.segment == 1) {
            circle->toolBar()->setSelectedIndex(1);
            settle();
            advance(0.5);
            settle();
        }
        advance(1);
        auto empty = std::dynamic_pointer_cast<EmptyLoginView>(list().dataEmptyView());
        ASSERT_TRUE(empty);
        EXPECT_FALSE(empty->isHidden());
        EXPECT_TRUE(shows(c.title));
        EXPECT_EQ(empty->isShowLoginButton(), c.goToSee);
        if (c.goToSee) {
            EXPECT_TRUE(shows("去看看"));
            int opened = 0;
            // The observer writes to a local through a reference, so the token must be removed
            // before that local goes out of scope.
            auto token = kit::NotificationCenter::defaultCenter().addObserver(nullptr, kNotificationOpenHotNews, nullptr, [&](const kit::Notification&) { ++opened; });
            // Taken before the tap: the circle leaves the top of the stack, so the controller is
            // not asked of it afterwards.
            auto* navigation = circle->navigationController();
            kit::ViewQuery::tap(empty->loginButton());
            settle();
            EXPECT_EQ(opened, 1);
            EXPECT_NE(navigation->topViewController(), circle.get());
            token.remove();
        }
        freshCase();
    }
}

// The outcomes of a follow (gates, refusals) are UserFollowSwitch's; here its wiring to the rows.
TEST_F(UserCircleTest, AFollowButtonFollowsItsRowsUserWithoutReloadingTheList)
{
    // Signed in as somebody, so that the follow goes to the server and no login screen opens, as
    // the empty openers list confirms.
    NetworkManager::manager().setSession(makeSession("1001"));
    transport->on("user/follow?", Answer::json(R"({"result":"ok"})"));
    int changes = 0;
    auto token = kit::NotificationCenter::defaultCenter().addObserver(
        nullptr, NotificationRefreshFollowStatusChanged, nullptr, [&](const kit::Notification&) { ++changes; });
    open();
    // 2005, not followed.
    tapFollow(3);
    settle();
    EXPECT_EQ(callsTo("user/follow?"), 1u);
    EXPECT_NE(transport->lastCall().url().find("follow_id=2005"), std::string::npos);
    EXPECT_TRUE(openers->opened.empty());
    // The button and the user record behind it must agree, or the row would turn back when its
    // cell is next filled.
    EXPECT_TRUE(followButton(3).isSelected());
    EXPECT_TRUE(cellView(3).user()->isFollowed());
    EXPECT_TRUE(followButton(3).isEnabled());
    EXPECT_EQ(changes, 1);
    // The list's own follow does not reload it.
    EXPECT_EQ(callsTo("user/following?"), 1u);
    token.remove();
}

TEST_F(UserCircleTest, AFailedUnfollowPutsBackItsOwnUserNotTheRowThatShowsAnotherByThen)
{
    NetworkManager::manager().setSession(makeSession("1001"));
    // The refusal arrives after two seconds, which leaves time to reload the list while the
    // request is still open.
    transport->on("user/unfollow?", Answer::json(UserCircleFailure).after(2));
    open();
    // Taken now because row 0 will show another user after the reload, while the refusal still has
    // to reach this record.
    auto first = cellView(0).user();
    // 2002 is followed: the tap unfollows at once and the button waits disabled.
    tapFollow(0);
    EXPECT_FALSE(followButton(0).isSelected());
    EXPECT_FALSE(followButton(0).isEnabled());
    // A second tap during the wait must send neither another unfollow nor a follow back.
    tapFollow(0);
    EXPECT_EQ(callsTo("user/unfollow?"), 1u);
    EXPECT_EQ(callsTo("user/follow?"), 0u);
    // Meanwhile the list reloads with other users in that row.
    transport->on("user/following?", page(3001, 5, 5));
    list().beginRefresh();
    settle();
    ASSERT_EQ(cellView(0).user()->userId(), "3001");
    // The waiting state belongs to the user, not to the cell: 3001 has no open request, so the
    // same row's button works again.
    EXPECT_TRUE(followButton(0).isEnabled());
    advance(2);
    settle();
    // The refusal restores 2002's record, and leaves the row that shows 3001 alone.
    EXPECT_TRUE(first->isFollowed());
    // 3001 is not followed in its answer. A refusal applied to the row instead of the user would
    // have selected this button.
    EXPECT_FALSE(followButton(0).isSelected());
    EXPECT_TRUE(shows("服务器忙"));
}

TEST_F(UserCircleTest, RowTapsOpenProfilesAndFollowChangesElsewhereReloadAHiddenList)
{
    NetworkManager::manager().setSession(makeSession("1001"));
    open();
    // Both taps go to recorded openers, so the circle stays on screen for the second. Row 2 is the
    // session's own user and therefore opens "my profile".
    kit::ViewQuery::tap(*row(0));
    kit::ViewQuery::tap(*row(2));
    settle();
    EXPECT_EQ(openers->opened, (std::vector<std::string> { "user profile 2002", "my profile" }));
    // 1001's own row shows no button.
    EXPECT_TRUE(followButton(2).isHidden());

    // Posted while the list is showing, so the count of requests stays at 1.
    kit::NotificationCenter::defaultCenter().post(NotificationRefreshFollowStatusChanged);
    settle();
    EXPECT_EQ(callsTo("user/following?"), 1u);
    auto* navigation = circle->navigationController();
    // Covering the circle makes its list hidden, and the same notification now sends a second
    // request.
    navigation->pushViewController(std::make_shared<BaseHudViewController>(), false);
    settle();
    kit::NotificationCenter::defaultCenter().post(NotificationRefreshFollowStatusChanged);
    settle();
    EXPECT_EQ(callsTo("user/following?"), 2u);
    navigation->popViewControllerAnimated(false);
    settle();
    // Visible again after the pop, the list goes back to ignoring the notification.
    kit::NotificationCenter::defaultCenter().post(NotificationRefreshFollowStatusChanged);
    settle();
    EXPECT_EQ(callsTo("user/following?"), 2u);
    // A new session reloads it always.
    kit::NotificationCenter::defaultCenter().post(NotificationPhotoDidUpdated);
    settle();
    EXPECT_EQ(callsTo("user/following?"), 3u);
}

}
