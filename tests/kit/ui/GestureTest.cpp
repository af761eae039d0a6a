/*
 * Sends touches through the window and checks who ends up with them: a gesture recognizer, the
 * view under the finger, a control or a scroll view. The tap and drag helpers play a whole touch
 * from start to end, and callbacks count or log what was recognized. The main rule running through
 * the tests is that a recognizer that succeeds takes the touch away from the view, which then gets
 * a cancel instead of an end.
 */
#include "kit/ui/Button.h"
#include "kit/ui/PanGestureRecognizer.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/SwipeGestureRecognizer.h"
#include "kit/ui/Switch.h"
#include "kit/ui/TapGestureRecognizer.h"
#include "tests/support/UITest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kit::Point;
using kit::Rect;
using kit::View;

namespace {

// Records the raw touches it gets.
class TouchView : public View {
public:
    using View::View;
    // Holds the calls in order of arrival. The overrides do not call the base class, so a touch
    // that gets here goes no further up.
    std::vector<std::string> log;
    void touchesBegan(const kit::TouchSet&, const kit::Event*) override { log.push_back("began"); }
    void touchesMoved(const kit::TouchSet&, const kit::Event*) override { log.push_back("moved"); }
    void touchesEnded(const kit::TouchSet&, const kit::Event*) override { log.push_back("ended"); }
    void touchesCancelled(const kit::TouchSet&, const kit::Event*) override { log.push_back("cancelled"); }
};

// A popup-like delegate: lets its tap begin only outside a panel.
class OutsidePanel : public kit::GestureRecognizerDelegate {
public:
    // The panel is kept as a plain pointer, so it has to outlive this delegate.
    explicit OutsidePanel(View* panel)
        : m_panel(panel)
    {
    }
    bool gestureRecognizerShouldBegin(kit::GestureRecognizer& r) override
    {
        // The location is converted to the panel's own coordinates to match its bounds. With the
        // panel at {35, 184}, window point {10, 10} becomes {-25, -174} and may begin, while {100,
        // 250} becomes {65, 66} and is refused.
        return !m_panel->bounds().containsPoint(r.locationInView(m_panel));
    }

private:
    View* m_panel;
};

class GestureTest : public testsupport::UITest {
protected:
    void tap(Point p)
    {
        window->sendTouchBegan(p);
        window->sendTouchEnded(p);
    }
    // Needs at least one point. The first one begins the touch, the others move it, and the last
    // one is used again to end it, so a recognizer sees the final position twice.
    void drag(std::vector<Point> points)
    {
        window->sendTouchBegan(points.front());
        for (size_t i = 1; i < points.size(); ++i)
            window->sendTouchMoved(points[i]);
        window->sendTouchEnded(points.back());
    }
};

TEST_F(GestureTest, ATapRecognizedCancelsTheViewsTouchAndAskTheDelegateFirst)
{
    // Covers the whole window, so positions are the same in both. It is also the view that logs
    // touches landing on the panel, which does not handle them itself.
    auto glass = std::make_shared<TouchView>(Rect { 0, 0, 320, 568 });
    auto panel = std::make_shared<View>(Rect { 35, 184, 250, 200 });
    glass->addSubview(panel);
    window->addSubview(glass);
    auto tapRecognizer = std::make_shared<kit::TapGestureRecognizer>();
    int dismissals = 0;
    tapRecognizer->addTarget(glass.get(), "handleGestures", [&](kit::GestureRecognizer& r) {
        EXPECT_EQ(r.state(), kit::GestureRecognizer::State::Ended);
        ++dismissals;
    });
    auto delegate = std::make_shared<OutsidePanel>(panel.get());
    tapRecognizer->setDelegate(delegate);
    glass->addGestureRecognizer(tapRecognizer);

    tap({ 10, 10 }); // on the glass
    EXPECT_EQ(dismissals, 1);
    // The touch had already begun on the view when the tap was recognized, so it is called off and
    // "ended" never comes.
    EXPECT_EQ(glass->log, (std::vector<std::string> { "began", "cancelled" }));

    glass->log.clear();
    tap({ 100, 250 }); // inside the panel: refused, the touch goes on as usual (up the tree)
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(glass->log, (std::vector<std::string> { "began", "ended" }));

    // A finger that wanders off is no tap; the delegate is held weakly.
    drag({ { 10, 10 }, { 40, 10 } });
    EXPECT_EQ(dismissals, 1);
    // This was the last strong reference. With the delegate gone nobody refuses, and the same
    // point inside the panel that was turned down before now counts.
    delegate.reset();
    tap({ 100, 250 });
    EXPECT_EQ(dismissals, 2);
    // After each touch the recognizer is back at its starting state, ready for the next one.
    EXPECT_EQ(tapRecognizer->state(), kit::GestureRecognizer::State::Possible);
}

TEST_F(GestureTest, AButtonsActionWinsOverATapOfItsSuperview)
{
    auto cell = std::make_shared<View>(Rect { 0, 0, 320, 60 });
    auto star = std::make_shared<kit::Button>(Rect { 280, 10, 40, 40 });
    cell->addSubview(star);
    window->addSubview(cell);
    std::vector<std::string> log;
    auto rowTap = std::make_shared<kit::TapGestureRecognizer>();
    rowTap->addTarget(nullptr, "row", [&](kit::GestureRecognizer&) { log.push_back("row"); });
    cell->addGestureRecognizer(rowTap);
    star->addTarget(nullptr, "star", kit::ControlEventTouchUpInside, [&](kit::Control&) { log.push_back("star"); });

    // {300, 30} lies on the star, which covers 280 to 320, and {100, 30} on the bare row. The
    // star's tap must not be logged as a row tap as well.
    tap({ 300, 30 });
    tap({ 100, 30 });
    EXPECT_EQ(log, (std::vector<std::string> { "star", "row" }));
    // A disabled button no longer keeps the row's tap away (and does nothing itself).
    star->setEnabled(false);
    tap({ 300, 30 });
    EXPECT_EQ(log, (std::vector<std::string> { "star", "row", "row" }));
}

TEST_F(GestureTest, SwipesByDirectionAndPansStepByStep)
{
    auto page = std::make_shared<TouchView>(Rect { 0, 64, 320, 504 });
    window->addSubview(page);
    int backs = 0;
    auto swipe = std::make_shared<kit::SwipeGestureRecognizer>();
    swipe->setDirection(kit::SwipeDirectionRight);
    swipe->addTarget(nullptr, "hadleSwipe", [&](kit::GestureRecognizer&) { ++backs; });
    page->addGestureRecognizer(swipe);

    // 60 points to the right and only 5 down, so the direction is clear.
    drag({ { 20, 200 }, { 40, 202 }, { 80, 205 } });
    EXPECT_EQ(backs, 1);
    drag({ { 200, 200 }, { 150, 200 } }); // left
    // 40 to the right but 60 down: the larger part decides, and this is no swipe to the right.
    drag({ { 20, 200 }, { 60, 260 } }); // mostly down
    EXPECT_EQ(backs, 1);

    // Takes the swipe out before the pan is added, so that the two do not compete for the same
    // touch.
    page->removeGestureRecognizer(swipe.get());
    EXPECT_EQ(swipe->view(), nullptr);
    std::vector<std::string> steps;
    auto pan = std::make_shared<kit::PanGestureRecognizer>();
    // Writes each step as state, place in the page and movement since the touch began. The cast
    // holds because this action is added to a pan recognizer only.
    pan->addTarget(nullptr, "handlePan", [&](kit::GestureRecognizer& r) {
        auto& p = static_cast<kit::PanGestureRecognizer&>(r);
        steps.push_back(std::to_string(static_cast<int>(r.state())) + "@" + kit::toString(r.locationInView(page.get())) + " t" + kit::toString(p.translationInView(page.get())));
    });
    page->addGestureRecognizer(pan);
    page->log.clear();
    // The first move of 5 points is too short to begin the pan. At 120 it begins, with the
    // movement counted from where the finger went down, 120 - 100 = 20, and the place counted from
    // the page's top, 120 - 64 = 56.
    drag({ { 300, 100 }, { 300, 105 }, { 300, 120 }, { 300, 150 } });
    EXPECT_EQ(steps, (std::vector<std::string> { "1@{300, 56} t{0, 20}", "2@{300, 86} t{0, 50}", "3@{300, 86} t{0, 50}" }));
    // The page still gets the short first move. Once the pan begins it gets the cancel, and after
    // that nothing more.
    EXPECT_EQ(page->log, (std::vector<std::string> { "began", "moved", "cancelled" }));
}

TEST_F(GestureTest, AListThatScrollsUpAndDownLeavesSidewaysSwipesToItsPage)
{
    auto page = std::make_shared<View>(Rect { 0, 64, 320, 504 });
    window->addSubview(page);
    int swipes = 0;
    auto swipe = std::make_shared<kit::SwipeGestureRecognizer>();
    swipe->setDirection(kit::SwipeDirectionLeft);
    swipe->addTarget(nullptr, "handleSwipe", [&](kit::GestureRecognizer&) { ++swipes; });
    page->addGestureRecognizer(swipe);
    auto list = std::make_shared<kit::ScrollView>(Rect { 0, 0, 320, 504 });
    // The content is as wide as the list, which leaves no room to scroll sideways, so a sideways
    // drag is free for the page's swipe.
    list->setContentSize({ 320, 2000 });
    page->addSubview(list);

    drag({ { 250, 300 }, { 230, 302 }, { 150, 305 } });
    EXPECT_EQ(swipes, 1);
    EXPECT_EQ(list->contentOffset(), (Point { 0, 0 }));
    drag({ { 150, 400 }, { 152, 380 }, { 155, 300 } });
    EXPECT_EQ(swipes, 1);
    // The finger goes up from 400 to 300 and the list follows by the full 100, including the
    // distance covered before scrolling was decided on.
    EXPECT_EQ(list->contentOffset().y, 100);
    // Wider content scrolls sideways itself.
    list->setContentSize({ 640, 2000 });
    // The very same drag as the first one, but the list now has 320 points to scroll and takes it
    // before the swipe can.
    drag({ { 250, 300 }, { 230, 302 }, { 150, 305 } });
    EXPECT_EQ(swipes, 1);
    EXPECT_GT(list->contentOffset().x, 0);
}

TEST_F(GestureTest, QuickTapsCountAsASeries)
{
    auto picture = std::make_shared<View>(Rect { 0, 0, 320, 568 });
    window->addSubview(picture);
    int singles = 0, doubles = 0;
    auto single = std::make_shared<kit::TapGestureRecognizer>();
    single->addTarget(nullptr, "single", [&](kit::GestureRecognizer&) { ++singles; });
    auto twice = std::make_shared<kit::TapGestureRecognizer>();
    twice->setNumberOfTapsRequired(2);
    twice->addTarget(nullptr, "double", [&](kit::GestureRecognizer&) { ++doubles; });
    picture->addGestureRecognizer(twice);
    picture->addGestureRecognizer(single);
    // The first tap of a series still counts as a single. The second follows 0.2 seconds later and
    // 4 points away, close enough to complete the double.
    tap({ 100, 100 });
    advance(0.2);
    tap({ 104, 100 });
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(singles, 1); // the second tap went to the double-tap recognizer
    advance(1);
    tap({ 104, 100 }); // too late for a series
    EXPECT_EQ(singles, 2);
    EXPECT_EQ(doubles, 1);
}

TEST_F(GestureTest, SwitchFlipsOnATapAndNotWhenSetByCode)
{
    auto toggle = std::make_shared<kit::Switch>(Rect { 250, 10, 100, 100 });
    // The size asked for is ignored: a switch keeps its own 51 × 31, and only the position is
    // taken over.
    EXPECT_EQ(toggle->frame(), Rect(250, 10, 51, 31));
    window->addSubview(toggle);
    int changes = 0;
    toggle->addTarget(nullptr, "switchButtonClicked", kit::ControlEventValueChanged, [&](kit::Control& c) {
        // Checks the order too: the switch has already flipped when its action is called.
        EXPECT_TRUE(static_cast<kit::Switch&>(c).isOn());
        ++changes;
    });
    tap({ 270, 20 });
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(changes, 1);
    toggle->setOn(false, true);
    // Setting the value by code sends no ValueChanged, so the handler, which expects the switch to
    // be on, is not run.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(toggle->dumpAttributes(), std::vector<std::string> { "off" });
}

}
