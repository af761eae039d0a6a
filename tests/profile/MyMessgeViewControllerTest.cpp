// The messages page on scripted answers (tests/data/answers/user/notification/comment.json and
// user/notification.json).
#include "profile/MyMessgeViewController.h"

#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "profile/BadgeView.h"
#include "profile/MyCommentMessageViewController.h"
#include "profile/MyNotificationMessageViewController.h"
#include "service/NetworkManager.h"
#include "service/models/ResUserSession.h"
#include "tests/profile/MessagesFixture.h"
#include "tests/support/ViewQuery.h"
#include "ui/BaseNavigationController.h"

#include <gtest/gtest.h>

namespace {

class MyMessgeTest : public profiletest::MessagesTest<MyMessgeViewController> {
protected:
    // The counts go into the session's JSON as bare numbers, so zero and negative ones can be
    // tried as well. No list has sent its request when this returns: the test of the lists still
    // counts no call for the replies after an open and a switch.
    void open(int64_t comments, int64_t notifications)
    {
        showWith(makeSession("1001", { { "/has_unread_comment", std::to_string(comments) }, { "/has_unread_notification", std::to_string(notifications) } }), false);
        page = screen;
        keep(page);
    }
    // Lets the shown list load its first page.
    void load()
    {
        // Settling after each step of the clock lets what that step set off finish before the
        // clock moves on.
        advance(0.5);
        settle();
        advance(1);
        settle();
    }
    kit::View* titleArea()
    {
        // A page outside a navigation controller, or inside one of another class, gives null here,
        // so a caller has to check the result before using it.
        auto* navigation = dynamic_cast<BaseNavigationController*>(page->navigationController());
        return navigation ? &navigation->topView() : nullptr;
    }
    // Folds both states of a badge into one word for the table: a hidden badge reads "hidden"
    // whatever text its label still holds, and a shown one without text reads as empty.
    static std::string badge(const BadgeView& view) { return view.isHidden() ? "hidden" : view.countLabel().text().value_or(""); }
    // A failed ASSERT leaves only this helper, not the test that called it. An index past the last
    // button throws from at().
    void tapSegment(size_t index) { ASSERT_TRUE(kit::ViewQuery::tap(*page->toolBar()->buttons().at(index))); }
    // Asks the manager anew at each call and follows the pointer directly, so open() has to have
    // set a session first.
    ResUserSession& session() { return *NetworkManager::manager().session(); }

    // Set by open() and empty before it.
    std::shared_ptr<MyMessgeViewController> page;
};

TEST_F(MyMessgeTest, TheFirstSegmentAndTheBadgesFollowTheUnreadCounts)
{
    struct Case {
        int64_t comments;
        int64_t notifications;
        uint64_t segment;
        const char* left;
        const char* right;
    };
    // The notifications come first only when no reply is unread and some notification is: 0/3
    // gives segment 1, 2/5 gives 0, and 0/0 stays on 0. A negative count stands for none, so -1/7
    // behaves like 0/7. Badges stop at 99, which the counts 99 and 100 show from both sides of the
    // limit.
    const Case cases[] = {
        { 0, 0, 0, "hidden", "hidden" },
        { 0, 3, 1, "hidden", "3" },
        { 2, 5, 0, "2", "5" },
        { 99, 1, 0, "99", "1" },
        { 100, 0, 0, "99", "hidden" },
        { 250, 250, 0, "99", "99" },
        { -1, 7, 1, "hidden", "7" },
        { -4, -2, 0, "hidden", "hidden" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.comments) + "/" + std::to_string(c.notifications));
        open(c.comments, c.notifications);
        EXPECT_EQ(page->toolBar()->selectedIndex(), c.segment);
        EXPECT_EQ(badge(*page->leftBadge()), c.left);
        EXPECT_EQ(badge(*page->rightBadge()), c.right);
        const bool notificationsShown = std::dynamic_pointer_cast<MyNotificationMessageViewController>(page->currentViewController()) != nullptr;
        // Holds for both segments, so the notifications list has to be a kind of the replies list
        // as well; only the narrower cast above tells which one is shown.
        EXPECT_TRUE(std::dynamic_pointer_cast<MyCommentMessageViewController>(page->currentViewController()));
        EXPECT_EQ(notificationsShown, c.segment == 1);
        // Any later change of a count reaches its badge at once.
        session().setUnreadNotificationCount(120);
        EXPECT_EQ(badge(*page->rightBadge()), "99");
        session().setUnreadCommentCount(0);
        EXPECT_EQ(badge(*page->leftBadge()), "hidden");
        freshCase();
    }
}

TEST_F(MyMessgeTest, TheBarAndBadgesSitInTheNavigationBarOnlyWhileThePageShows)
{
    open(2, 5);
    auto* area = titleArea();
    ASSERT_TRUE(area);
    page->view()->layoutIfNeeded();
    auto& bar = *page->toolBar();
    EXPECT_EQ(bar.superview(), area);
    EXPECT_EQ(page->leftBadge()->superview(), area);
    EXPECT_EQ(page->rightBadge()->superview(), area);
    EXPECT_DOUBLE_EQ(bar.alpha(), 1);
    EXPECT_DOUBLE_EQ(page->leftBadge()->alpha(), 1);
    // The block is 140 pt wide and centred; each badge's right edge on its segment's right edge,
    // its centre on the block's top edge.
    const double w = area->bounds().width();
    const double h = area->bounds().height();
    EXPECT_EQ(bar.frame(), kit::Rect(0, 0, w, h));
    // In an area 320 wide the margin is 90, so the block runs from 90 to 230 and its two segments
    // meet at 160.
    EXPECT_DOUBLE_EQ(bar.leftMargin(), (w - 140) / 2);
    const auto left = page->leftBadge()->frame();
    // The left segment ends in the middle of the area, at 160 of 320. The right one ends 70
    // further on, which is why the right badge has the left one's frame moved by 70.
    EXPECT_DOUBLE_EQ(left.maxX(), w / 2);
    // The block is 24 high and centred, so its top edge lies at 10 in an area 44 high.
    EXPECT_DOUBLE_EQ(left.midY(), (h - 24) / 2);
    EXPECT_EQ(page->rightBadge()->frame(), kit::Rect(left.x() + 70, left.y(), left.width(), left.height()));
    // The badges lie above the bar.
    const auto& subviews = area->subviews();
    // Gives a view's index among the subviews, where a later one lies above an earlier one. A view
    // not found would count as one past the last, which the superview checks above have already
    // ruled out.
    auto position = [&](const kit::View* view) { return std::find_if(subviews.begin(), subviews.end(), [&](const auto& s) { return s.get() == view; }) - subviews.begin(); };
    EXPECT_LT(position(&bar), position(page->leftBadge().get()));
    EXPECT_LT(position(page->leftBadge().get()), position(page->rightBadge().get()));

    auto* navigation = page->navigationController();
    // The pushed page shares the navigation controller, so the title area stays while the bar and
    // the badges have to leave it; going back puts them into the very same area.
    navigation->pushViewController(std::make_shared<kit::ViewController>(), false);
    settle();
    EXPECT_FALSE(bar.superview());
    EXPECT_FALSE(page->leftBadge()->superview());
    EXPECT_FALSE(page->rightBadge()->superview());
    EXPECT_DOUBLE_EQ(page->rightBadge()->alpha(), 0);
    navigation->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(bar.superview(), area);
    EXPECT_EQ(page->rightBadge()->superview(), area);
    EXPECT_DOUBLE_EQ(page->rightBadge()->alpha(), 1);
}

TEST_F(MyMessgeTest, EachListIsMadeOnceAndALoadedListClearsItsCountWhenItLeaves)
{
    open(2, 5);
    // Holding the list by a shared pointer keeps its address taken, so a later comparison can't
    // match a new list made at the same place.
    auto comments = page->currentViewController();
    ASSERT_TRUE(comments);
    // Leaving before the first load has finished keeps the count.
    tapSegment(1);
    auto notifications = page->currentViewController();
    EXPECT_NE(notifications, comments);
    EXPECT_EQ(badge(*page->leftBadge()), "2");
    // The question mark matters: the notifications' path is the beginning of the replies' path,
    // and only the mark right after it keeps the two counts apart.
    EXPECT_EQ(callsTo("user/notification/comment?"), 0u);
    tapSegment(0);
    EXPECT_EQ(page->currentViewController(), comments);
    load();
    EXPECT_EQ(callsTo("user/notification/comment?page=1&"), 1u);
    EXPECT_EQ(callsTo("user/notification?page=1&"), 1u) << "the notifications were shown, so they loaded too";

    // The replies have loaded: switching away clears their count and hides the left badge.
    tapSegment(1);
    EXPECT_EQ(page->currentViewController(), notifications);
    EXPECT_EQ(session().unreadCommentCount(), 0);
    EXPECT_EQ(badge(*page->leftBadge()), "hidden");
    EXPECT_EQ(badge(*page->rightBadge()), "5");
    // Tapping the chosen segment changes nothing and loads nothing.
    tapSegment(1);
    // With time given to load, a list asked again would show up as a second call below.
    load();
    EXPECT_EQ(page->currentViewController(), notifications);
    EXPECT_EQ(callsTo("user/notification?"), 1u);
    // Back to the replies: the same list with its rows, no new load; the notifications' count clears.
    tapSegment(0);
    load();
    EXPECT_EQ(page->currentViewController(), comments);
    EXPECT_EQ(callsTo("user/notification/comment?"), 1u);
    // The notifications had loaded during the earlier load(), so this switch clears their count in
    // turn.
    EXPECT_EQ(session().unreadNotificationCount(), 0);
    EXPECT_EQ(badge(*page->rightBadge()), "hidden");
    EXPECT_TRUE(shows("同意，客队的边路防守太松了，角球也守不住。"));
}

}
