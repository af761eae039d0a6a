#include "kit/render/DamageTracker.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "tests/kit/render/RenderTest.h"

using kit::Color;
using kit::DamageTracker;
using kit::Rect;
using kit::View;

namespace {

class DamageTrackerTest : public testsupport::RenderTest {
protected:
    std::shared_ptr<View> addView(const Rect& frame, View* parent = nullptr)
    {
        auto view = std::make_shared<View>(frame);
        view->setBackgroundColor(Color::redColor());
        (parent ? parent : window.get())->addSubview(view);
        return view;
    }
    // The damage holds the rectangle and reaches at most two points past it on every side.
    static ::testing::AssertionResult covers(const Rect& damage, const Rect& expected)
    {
        Rect outer = expected.insetBy(-2, -2);
        if (damage.unionWith(expected) == damage && outer.unionWith(damage) == outer)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "damage " << kit::toString(damage) << " for " << kit::toString(expected);
    }
    DamageTracker tracker;
};

TEST_F(DamageTrackerTest, FirstFrameIsWholeThenOnlyWhatChanged)
{
    auto box = addView({ 10, 10, 100, 100 });
    auto label = std::make_shared<kit::Label>(Rect { 20, 30, 60, 20 });
    label->setText("1 : 0");
    box->addSubview(label);
    auto other = addView({ 200, 300, 50, 50 });

    EXPECT_EQ(tracker.update(*window), (Rect { 0, 0, 320, 568 }));
    EXPECT_TRUE(tracker.update(*window).isEmpty());

    // A changed text: the label's box in window points.
    label->setText("2 : 0");
    EXPECT_TRUE(covers(tracker.update(*window), { 30, 40, 60, 20 }));
    // A move: where it was and where it is.
    other->setFrame({ 220, 300, 50, 50 });
    EXPECT_TRUE(covers(tracker.update(*window), { 200, 300, 70, 50 }));
    // Gone: where it was.
    other->removeFromSuperview();
    EXPECT_TRUE(covers(tracker.update(*window), { 220, 300, 50, 50 }));
    // A parent's opacity changes how its subviews look too.
    box->setAlpha(0.5);
    EXPECT_TRUE(covers(tracker.update(*window), { 10, 10, 100, 100 }));
    EXPECT_TRUE(tracker.update(*window).isEmpty());

    tracker.reset();
    EXPECT_EQ(tracker.update(*window), (Rect { 0, 0, 320, 568 }));
}

TEST_F(DamageTrackerTest, ScrollingAndMaskingPlaceTheBoxes)
{
    auto scroll = std::make_shared<kit::ScrollView>(Rect { 0, 100, 320, 200 });
    scroll->setContentSize({ 320, 1000 });
    window->addSubview(scroll);
    auto row = addView({ 0, 150, 320, 40 }, scroll.get());
    auto below = addView({ 0, 600, 320, 40 }, scroll.get());
    tracker.update(*window);

    // Scrolled: all it shows moves, and nothing outside it is drawn again; the row far below stays
    // cut off by the scroll view.
    scroll->setContentOffset({ 0, 100 });
    EXPECT_TRUE(covers(tracker.update(*window), { 0, 100, 320, 200 }));
    below->setBackgroundColor(Color::blueColor());
    EXPECT_TRUE(tracker.update(*window).isEmpty());
    // Turned about its centre.
    row->setTransform(kit::AffineTransform::makeRotation(1.5707963267948966));
    Rect damage = tracker.update(*window);
    EXPECT_LE(damage.minX(), 0);
    EXPECT_GE(damage.maxX(), 320);
    EXPECT_LE(damage.minY(), 100);
}

}
