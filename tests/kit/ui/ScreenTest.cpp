/*
 * Drives a navigation controller through pushes, pops, child swaps and presentations, and checks
 * the order of the appearance callbacks, the links between controllers and the layout around the
 * navigation bar. The screens of a test write their callbacks into one log owned by the fixture. A
 * test acts, moves the clock with advance() where a transition is animated, and then reads the log
 * with take(), which also empties it, so each expectation covers only what happened since the
 * previous take().
 */
#include "kit/ui/Button.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ViewController.h"
#include "tests/support/UITest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kit::NavigationController;
using kit::ViewController;

namespace {

using Log = std::vector<std::string>;

// A screen that logs its appearance callbacks as "A+" (will appear), "A++" (did appear), "A-" and
// "A--", with "~" when animated.
class Screen : public ViewController {
public:
    // The log is held by reference, so that the entries of several screens form one sequence. It
    // must outlive every callback a screen can still receive.
    Screen(std::string name, Log& log)
        : m_name(std::move(name))
        , m_log(log)
    {
    }
    void viewDidLoad() override { m_log.push_back(m_name + " load"); }
    void viewWillAppear(bool animated) override { m_log.push_back(m_name + "+" + (animated ? "~" : "")); }
    void viewDidAppear(bool animated) override { m_log.push_back(m_name + "++" + (animated ? "~" : "")); }
    void viewWillDisappear(bool animated) override { m_log.push_back(m_name + "-" + (animated ? "~" : "")); }
    void viewDidDisappear(bool animated) override { m_log.push_back(m_name + "--" + (animated ? "~" : "")); }

    // The containment swap of the app's container screens.
    void exchange(const std::shared_ptr<ViewController>& next)
    {
        // Swapping in the screen that is already contained must not log a disappearance and a new
        // appearance. Otherwise next has to be non-null, as it is dereferenced below.
        if (m_current == next)
            return;
        // The old child leaves completely, view first and then parent link, before the new one
        // enters. That is why the log shows "B--" ahead of "E+" when B gives way to E.
        if (m_current) {
            m_current->view()->removeFromSuperview();
            m_current->removeFromParentViewController();
        }
        // The parent link is made before the view goes in, so the child already belongs to this
        // screen when its view joins the tree.
        addChildViewController(next);
        view()->addSubview(next->view());
        next->didMoveToParentViewController(this);
        m_current = next;
    }

private:
    std::string m_name;
    Log& m_log;
    std::shared_ptr<ViewController> m_current;
};

class ScreenTest : public testsupport::UITest {
protected:
    std::shared_ptr<Screen> make(const std::string& name) { return std::make_shared<Screen>(name, log); }
    Log take()
    {
        Log out;
        std::swap(out, log);
        // Load entries are dropped, so the expectations don't depend on when a view is first asked
        // for. The leading space in the suffix keeps the match to what viewDidLoad() writes.
        std::erase_if(out, [](const std::string& s) { return s.ends_with(" load"); });
        return out;
    }
    Log log;
};

TEST_F(ScreenTest, AppearanceFollowsPushPopPresentDismissAndChildSwapsThreeDeep)
{
    auto a = make("A"), b = make("B"), c = make("C");
    auto nav = std::make_shared<NavigationController>(a);
    window->setRootViewController(nav);
    EXPECT_EQ(take(), (Log { "A+", "A++" }));
    // A now contains B, and B contains C. Both swaps happen while A is on screen, so each new
    // child appears at once and A itself logs nothing.
    a->exchange(b);
    b->exchange(c);
    EXPECT_EQ(take(), (Log { "B+", "B++", "C+", "C++" }));

    // Push, animated: the will-callbacks at once, the did-callbacks when the move has ended.
    auto d = make("D");
    nav->pushViewController(d, true);
    EXPECT_EQ(take(), (Log { "A-~", "B-~", "C-~", "D+~" }));
    // The two steps add up to 0.35 s and bracket the end of the move: still running at 0.34,
    // finished at 0.35.
    advance(0.34);
    EXPECT_TRUE(take().empty());
    advance(0.01);
    EXPECT_EQ(take(), (Log { "A--~", "B--~", "C--~", "D++~" }));
    EXPECT_EQ(a->view()->window(), nullptr);
    EXPECT_EQ(d->navigationController(), nav.get());

    // Pop, animated; popping again from the screen already gone does nothing.
    nav->popViewControllerAnimated(true);
    EXPECT_EQ(take(), (Log { "D-~", "A+~", "B+~", "C+~" }));
    // The stack changes as soon as the pop is called: D has lost its navigation controller and A
    // is on top while the move still runs. Only the did-callbacks wait for its end.
    EXPECT_EQ(d->navigationController(), nullptr);
    EXPECT_EQ(nav->topViewController(), a.get());
    advance(0.35);
    EXPECT_EQ(take(), (Log { "D--~", "A++~", "B++~", "C++~" }));
    EXPECT_EQ(nav->popViewControllerAnimated(true), nullptr); // the root stays
    EXPECT_TRUE(nav->popToViewController(d.get(), false).empty());
    EXPECT_TRUE(take().empty());

    // A child swap in the middle of the tree.
    auto e = make("E");
    a->exchange(e);
    // C goes off screen along with B but stays B's child, as the parent checks below show; only
    // the link between A and B is cut.
    EXPECT_EQ(take(), (Log { "B-", "C-", "B--", "C--", "E+", "E++" }));
    EXPECT_EQ(b->parentViewController(), nullptr);
    EXPECT_EQ(c->parentViewController(), b.get());

    // Present a navigation controller from a deep child: the whole window's screen gives way.
    auto g = make("G");
    auto f = std::make_shared<NavigationController>(g);
    bool presented = false;
    // The request comes from E, but the presenter is the window's root controller, nav. G likewise
    // reports nav as its presenter, although it was F that was presented.
    e->presentViewController(f, true, [&] { presented = true; });
    EXPECT_EQ(take(), (Log { "A-~", "E-~", "G+~" }));
    EXPECT_EQ(nav->presentedViewController(), f.get());
    EXPECT_EQ(g->presentingViewController(), nav.get());
    advance(0.35);
    EXPECT_TRUE(presented);
    EXPECT_EQ(take(), (Log { "A--~", "E--~", "G++~" }));
    EXPECT_EQ(nav->view()->window(), nullptr);
    EXPECT_EQ(f->view()->frame(), window->bounds());
    // Nothing can be presented over a screen that already presents.
    a->presentViewController(make("X"), false);
    EXPECT_EQ(nav->presentedViewController(), f.get());

    // Dismiss from inside the presented stack, not animated.
    bool dismissed = false;
    // Without animation the completion has run by the time the call returns. Both will-groups come
    // before both did-groups here, "A+" ahead of "G--", unlike in a child swap, where the old
    // screen finishes first.
    g->dismissViewControllerAnimated(false, [&] { dismissed = true; });
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(take(), (Log { "G-", "A+", "E+", "G--", "A++", "E++" }));
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_EQ(f->view()->window(), nullptr);
    EXPECT_EQ(window->subviews().front(), nav->view());
    // Dismissing again does nothing, and its completion does not run.
    dismissed = false;
    g->dismissViewControllerAnimated(true, [&] { dismissed = true; });
    // One second is well past the 0.35 s of a transition, so a completion that merely came late
    // would be noticed too.
    advance(1);
    EXPECT_FALSE(dismissed);
    EXPECT_TRUE(take().empty());
}

TEST_F(ScreenTest, ANewTransitionEndsTheRunningOneFirst)
{
    auto a = make("A"), b = make("B"), c = make("C");
    auto nav = std::make_shared<NavigationController>(a);
    window->setRootViewController(nav);
    take();
    nav->pushViewController(b, true);
    // The clock has not moved since the animated push, so that push is still running. Its
    // did-callbacks come first and keep their "~"; then the second push logs its own four without
    // it.
    nav->pushViewController(c, false);
    EXPECT_EQ(take(), (Log { "A-~", "B+~", "A--~", "B++~", "B-", "C+", "B--", "C++" }));
    EXPECT_EQ(nav->viewControllers().size(), 3u);
    auto popped = nav->popToRootViewControllerAnimated(false);
    ASSERT_EQ(popped.size(), 2u);
    EXPECT_EQ(popped[0], c);
    // B was already covered by C, so it leaves the stack without any callback. The popped
    // controllers are returned with the topmost first.
    EXPECT_EQ(take(), (Log { "C-", "A+", "C--", "A++" }));
    EXPECT_EQ(b->parentViewController(), nullptr);
    advance(1); // nothing is left running
    EXPECT_TRUE(take().empty());
}

TEST_F(ScreenTest, TheBarShowsTheTopItemAndTheContentSitsUnderIt)
{
    auto a = make("A"), b = make("B");
    a->setTitle("master");
    auto star = std::make_shared<kit::Button>(kit::Rect { 0, 0, 30, 30 });
    auto right = std::make_shared<kit::BarButtonItem>(star);
    b->navigationItem().setRightBarButtonItem(right);
    b->setTitle("match");
    auto nav = std::make_shared<NavigationController>(a);
    nav->navigationBar().setTranslucent(false);
    window->setRootViewController(nav);
    window->layoutIfNeeded();
    EXPECT_EQ(nav->navigationBar().frame(), kit::Rect(0, 20, 320, 44));
    // The content starts at the bar's lower edge, 20 + 44 = 64, and takes the remaining 568 - 64 =
    // 504 points.
    EXPECT_EQ(a->view()->frame(), kit::Rect(0, 64, 320, 504));
    EXPECT_EQ(nav->navigationBar().titleLabel()->text(), "master");

    nav->pushViewController(b, false);
    window->layoutIfNeeded();
    EXPECT_EQ(nav->navigationBar().titleLabel()->text(), "match");
    EXPECT_EQ(star->superview(), &nav->navigationBar());
    // The button keeps its own size, stands 16 points from the right edge and is centred in the
    // bar's height: (44 - 30) / 2 = 7.
    EXPECT_EQ(star->frame(), kit::Rect(320 - 16 - 30, 7, 30, 30));
    right->setEnabled(false);
    EXPECT_FALSE(star->isEnabled());
    // The item's later changes show at once.
    b->setTitle("league");
    EXPECT_EQ(nav->navigationBar().titleLabel()->text(), "league");

    nav->setNavigationBarHidden(true, false);
    // No layout pass is requested in between: hiding the bar without animation resizes the content
    // itself, up to the very top of the window.
    EXPECT_EQ(b->view()->frame(), kit::Rect(0, 0, 320, 568));
    nav->setNavigationBarHidden(false, false);
    nav->popViewControllerAnimated(false);
    EXPECT_EQ(star->superview(), nullptr);
    EXPECT_EQ(nav->navigationBar().titleLabel()->text(), "master");
    // The bar's own parts: the background first, whose first subview is the hairline.
    EXPECT_EQ(nav->navigationBar().subviews().front()->className(), "NavigationBarBackground");
    EXPECT_EQ(nav->navigationBar().subviews().front()->subviews().size(), 1u);
}

}
