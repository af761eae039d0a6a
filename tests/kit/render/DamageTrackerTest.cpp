/*
 * Checks which part of a window DamageTracker says must be drawn again. A test builds a view tree,
 * calls update() once to record it, changes something and calls update() again, comparing the
 * returned rectangle with boxes worked out by hand in window points. Each update() also becomes
 * the base for the next, so the order of calls matters and a repeat without a change must be
 * empty. One long table then tries single changes of views, controls and layers, to show that none
 * goes unnoticed.
 */
#include "kit/render/DamageTracker.h"
#include "kit/ui/Button.h"
#include "kit/ui/GradientLayer.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/ShapeLayer.h"
#include "kit/ui/Switch.h"
#include "tests/kit/render/RenderTest.h"

#include <functional>

using kit::Color;
using kit::DamageTracker;
using kit::Rect;
using kit::View;

namespace {

class DamageTrackerTest : public testsupport::RenderTest {
protected:
    // Adds a red view to the given parent, or to the window when none is given. The frame is in
    // the parent's coordinates.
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
        // Negative insets grow the rectangle: { 30, 40, 60, 20 } becomes { 28, 38, 64, 24 }.
        Rect outer = expected.insetBy(-2, -2);
        // A union that leaves a rectangle unchanged means the other one lies inside it. The first
        // test asks that the damage holds the expected box, the second that it stays within the
        // grown one.
        if (damage.unionWith(expected) == damage && outer.unionWith(damage) == outer)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "damage " << kit::toString(damage) << " for " << kit::toString(expected);
    }
    // The test framework builds a new fixture for each test, so the tracker starts without a
    // recorded frame.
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
    // The label sits at (20, 30) in a box at (10, 10), hence (30, 40) in the window.
    EXPECT_TRUE(covers(tracker.update(*window), { 30, 40, 60, 20 }));
    // A move: where it was and where it is.
    other->setFrame({ 220, 300, 50, 50 });
    // The old box spans x 200 to 250 and the new one 220 to 270, which together make 200 to 270, a
    // width of 70.
    EXPECT_TRUE(covers(tracker.update(*window), { 200, 300, 70, 50 }));
    // Gone: where it was.
    other->removeFromSuperview();
    // The view is no longer in the tree, so its box has to come from what the last update
    // recorded, at x 220 after the move.
    EXPECT_TRUE(covers(tracker.update(*window), { 220, 300, 50, 50 }));
    // A parent's opacity changes how its subviews look too.
    box->setAlpha(0.5);
    // The label's box, x 30 to 90 and y 40 to 60, lies inside its parent's, so the parent's box is
    // enough.
    EXPECT_TRUE(covers(tracker.update(*window), { 10, 10, 100, 100 }));
    EXPECT_TRUE(tracker.update(*window).isEmpty());

    // Forgets the recorded frame, so the next update reports the whole window although nothing
    // changed.
    tracker.reset();
    EXPECT_EQ(tracker.update(*window), (Rect { 0, 0, 320, 568 }));
}

TEST_F(DamageTrackerTest, ScrollingAndMaskingPlaceTheBoxes)
{
    auto scroll = std::make_shared<kit::ScrollView>(Rect { 0, 100, 320, 200 });
    scroll->setContentSize({ 320, 1000 });
    window->addSubview(scroll);
    // Content y 150 is window y 250 before scrolling, as the scroll view starts at 100, and 150
    // once the offset is 100. The row is in sight both times.
    auto row = addView({ 0, 150, 320, 40 }, scroll.get());
    // At content y 600 this row lies at window y 700, then at 600 after scrolling, both outside
    // the visible 100 to 300.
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
    // The old box supplies the full width from 0 to 320, and the turned one the reach up to y 100,
    // so the damage must join both.
    Rect damage = tracker.update(*window);
    EXPECT_LE(damage.minX(), 0);
    EXPECT_GE(damage.maxX(), 320);
    EXPECT_LE(damage.minY(), 100);
}

// The tracker goes only into subtrees whose change stamps moved: every change of what the
// renderer draws must move one, or the host would keep stale pixels. One tree, drawn once, then
// each change alone.
TEST_F(DamageTrackerTest, EveryChangeOfWhatIsDrawnIsFound)
{
    // Handles to the parts of one freshly built tree, so that a case can change any of them
    // directly.
    struct Tree {
        std::shared_ptr<View> box, other;
        std::shared_ptr<kit::Label> label;
        std::shared_ptr<kit::ImageView> image;
        std::shared_ptr<kit::Button> button;
        std::shared_ptr<kit::Switch> toggle;
        std::shared_ptr<kit::NavigationBar> bar;
        std::shared_ptr<kit::ShapeLayer> shape;
        std::shared_ptr<kit::GradientLayer> gradient;
    };
    // Makes a 4 x 4 image with the same value in each of its 64 bytes (16 pixels of 4 bytes), so
    // different greys give different pictures.
    auto bitmap = [](uint8_t grey) {
        kit::Image::Bitmap b;
        b.width = b.height = 4;
        b.rgba.assign(64, grey);
        return kit::Image::imageWithBitmap(b);
    };
    // Each entry has a name for failure messages and the change to apply. A new property that
    // affects drawing needs an entry here, with a value that differs from the tree built below.
    const struct {
        const char* change;
        std::function<void(Tree&)> apply;
    } cases[] = {
        { "text", [](Tree& t) { t.label->setText("2 : 0"); } },
        { "text colour", [](Tree& t) { t.label->setTextColor(Color::redColor()); } },
        { "font", [](Tree& t) { t.label->setFont(kit::Font::boldSystemFontOfSize(15)); } },
        { "alignment", [](Tree& t) { t.label->setTextAlignment(kit::TextAlignment::Right); } },
        { "lines", [](Tree& t) { t.label->setNumberOfLines(2); } },
        { "highlighted label", [](Tree& t) { t.label->setHighlighted(true); } },
        { "highlighted text colour", [](Tree& t) { t.label->setHighlightedTextColor(Color::redColor()); } },
        { "image", [&](Tree& t) { t.image->setImage(bitmap(200)); } },
        { "highlighted image view", [&](Tree& t) {
             // Two setters form one case, so it passes if either of them is noticed.
             t.image->setHighlightedImage(bitmap(30));
             t.image->setHighlighted(true);
         } },
        { "content mode", [](Tree& t) { t.image->setContentMode(kit::ContentMode::Center); } },
        { "frame", [](Tree& t) { t.other->setFrame({ 201, 300, 50, 50 }); } },
        { "bounds origin", [](Tree& t) { t.box->setBounds({ 0, 5, 100, 100 }); } },
        { "transform", [](Tree& t) { t.other->setTransform(kit::AffineTransform::makeScale(2, 2)); } },
        { "hidden", [](Tree& t) { t.other->setHidden(true); } },
        { "alpha", [](Tree& t) { t.other->setAlpha(0.5); } },
        { "background", [](Tree& t) { t.other->setBackgroundColor(Color::blueColor()); } },
        { "corner radius", [](Tree& t) { t.other->layer().setCornerRadius(8); } },
        { "border width", [](Tree& t) { t.other->layer().setBorderWidth(2); } },
        { "border colour", [](Tree& t) { t.other->layer().setBorderColor(Color::blueColor()); } },
        { "masking", [](Tree& t) { t.box->layer().setMasksToBounds(true); } },
        { "display", [](Tree& t) { t.other->setNeedsDisplay(); } },
        { "button enabled", [](Tree& t) { t.button->setEnabled(false); } },
        { "button selected", [](Tree& t) { t.button->setSelected(true); } },
        { "button highlighted", [](Tree& t) { t.button->setHighlighted(true); } },
        { "button background image", [&](Tree& t) { t.button->setBackgroundImage(bitmap(90), kit::ControlStateNormal); } },
        { "switch on", [](Tree& t) { t.toggle->setOn(true, false); } },
        { "switch tint", [](Tree& t) { t.toggle->setOnTintColor(Color::redColor()); } },
        { "switch thumb", [](Tree& t) { t.toggle->setThumbTintColor(Color::redColor()); } },
        { "bar tint", [](Tree& t) { t.bar->setBarTintColor(Color::redColor()); } },
        { "bar translucency", [](Tree& t) { t.bar->setTranslucent(!t.bar->isTranslucent()); } },
        { "shape path", [](Tree& t) { t.shape->setPath(kit::BezierPath::bezierPathWithRect({ 0, 0, 10, 10 })); } },
        { "shape fill", [](Tree& t) { t.shape->setFillColor(Color::blueColor()); } },
        { "shape stroke", [](Tree& t) { t.shape->setStrokeColor(Color::blueColor()); } },
        { "shape line width", [](Tree& t) { t.shape->setLineWidth(3); } },
        { "shape line cap", [](Tree& t) { t.shape->setLineCap(kit::ShapeLayer::LineCap::Round); } },
        { "shape line join", [](Tree& t) { t.shape->setLineJoin(kit::ShapeLayer::LineJoin::Round); } },
        { "shape miter limit", [](Tree& t) { t.shape->setMiterLimit(2); } },
        { "gradient colours", [](Tree& t) { t.gradient->setColors({ Color::redColor(), Color::blueColor() }); } },
        { "gradient locations", [](Tree& t) { t.gradient->setLocations({ 0, 0.3 }); } },
        { "gradient start", [](Tree& t) { t.gradient->setStartPoint({ 0, 0 }); } },
        { "gradient end", [](Tree& t) { t.gradient->setEndPoint({ 1, 1 }); } },
        { "layer frame", [](Tree& t) { t.gradient->setFrame({ 0, 0, 30, 20 }); } },
        { "layer opacity", [](Tree& t) { t.gradient->setOpacity(0.5); } },
        { "layer hidden", [](Tree& t) { t.gradient->setHidden(true); } },
        { "layer background", [](Tree& t) { t.gradient->setBackgroundColor(Color::redColor()); } },
        { "layer transform", [](Tree& t) { t.gradient->setAffineTransform(kit::AffineTransform::makeScale(2, 1)); } },
        { "sublayer added", [](Tree& t) {
             auto layer = std::make_shared<kit::GradientLayer>();
             layer->setFrame({ 5, 5, 10, 10 });
             layer->setColors({ Color::redColor(), Color::blueColor() });
             t.box->layer().addSublayer(layer);
         } },
        { "subview added", [](Tree& t) {
             auto view = std::make_shared<View>(Rect { 5, 5, 10, 10 });
             view->setBackgroundColor(Color::blueColor());
             t.box->addSubview(view);
         } },
        { "subview removed", [](Tree& t) { t.label->removeFromSuperview(); } },
        { "subview brought to the front", [](Tree& t) { t.box->bringSubviewToFront(t.label.get()); } },
        { "subview moved to another", [](Tree& t) { t.other->addSubview(t.label); } },
    };
    for (const auto& c : cases) {
        // A new window for each case keeps earlier changes out of it. It has to be replaced before
        // addView is called, which adds to the current window.
        window = std::make_shared<kit::Window>(Rect { 0, 0, 320, 568 });
        window->setBackgroundColor(Color::whiteColor());
        Tree t;
        t.box = addView({ 10, 10, 100, 100 });
        t.label = std::make_shared<kit::Label>(Rect { 20, 30, 60, 20 });
        t.label->setText("1 : 0");
        t.box->addSubview(t.label);
        // Gives the box a second subview, added after the label, so that bringing the label to the
        // front really changes the order.
        auto spacer = std::make_shared<View>(Rect { 0, 80, 10, 10 });
        spacer->setBackgroundColor(Color::greenColor());
        t.box->addSubview(spacer);
        t.other = addView({ 200, 300, 50, 50 });
        t.image = std::make_shared<kit::ImageView>(Rect { 10, 200, 40, 40 });
        t.image->setImage(bitmap(10));
        window->addSubview(t.image);
        t.button = std::make_shared<kit::Button>(Rect { 60, 200, 80, 30 });
        t.button->setTitle("OK", kit::ControlStateNormal);
        window->addSubview(t.button);
        t.toggle = std::make_shared<kit::Switch>(Rect { 160, 200, 0, 0 });
        window->addSubview(t.toggle);
        t.bar = std::make_shared<kit::NavigationBar>();
        t.bar->setFrame({ 0, 400, 320, 44 });
        window->addSubview(t.bar);
        t.shape = std::make_shared<kit::ShapeLayer>();
        t.shape->setPath(kit::BezierPath::bezierPathWithRect({ 0, 0, 5, 5 }));
        t.other->layer().addSublayer(t.shape);
        t.gradient = std::make_shared<kit::GradientLayer>();
        t.gradient->setFrame({ 0, 0, 20, 20 });
        t.gradient->setColors({ Color::blackColor(), Color::whiteColor() });
        t.other->layer().addSublayer(t.gradient);
        // Settles the layout before the first update; layout left pending could otherwise show up
        // as damage that the case did not cause.
        window->layoutIfNeeded();

        // A tracker of its own per case, as the fixture's would carry boxes over from the previous
        // window.
        DamageTracker damage;
        damage.update(*window);
        // The unchanged tree must be quiet first. If it reported damage every time, the check
        // after the change would pass for the wrong reason.
        ASSERT_TRUE(damage.update(*window).isEmpty()) << c.change;
        c.apply(t);
        // Some changes may only take effect through layout, so that is done before asking for the
        // damage.
        window->layoutIfNeeded();
        // Only the presence of damage is checked here; the tests with covers() look at its size.
        EXPECT_FALSE(damage.update(*window).isEmpty()) << c.change;
        // The change must be reported once and then count as drawn, or the window would be redrawn
        // on every frame.
        EXPECT_TRUE(damage.update(*window).isEmpty()) << c.change;
    }
}

// A view that moves from one parent to another is drawn again where it was and where it is, and
// a view removed with its subtree leaves the subtree's whole box.
TEST_F(DamageTrackerTest, MovedAndRemovedSubtreesLeaveTheirBoxes)
{
    auto left = addView({ 0, 0, 100, 100 });
    auto right = addView({ 200, 0, 100, 100 });
    auto moving = addView({ 10, 10, 20, 20 }, left.get());
    auto far = addView({ 0, 400, 300, 100 });
    // In the window this subview covers x 250 to 290 and y 480 to 520, so it adds height to its
    // parent's box but no width.
    addView({ 250, 80, 40, 40 }, far.get());
    tracker.update(*window);

    // Added to the new parent without being removed from the old one first, so addSubview has to
    // do the move.
    right->addSubview(moving);
    // The view goes from x 10 to 30 in the left parent to x 210 to 230 in the right one. One
    // rectangle around both runs from 10 to 230, a width of 220.
    EXPECT_TRUE(covers(tracker.update(*window), { 10, 10, 220, 20 }));
    // The parent's own box is 300 x 100; its subview reaches 20 points further down.
    far->removeFromSuperview();
    EXPECT_TRUE(covers(tracker.update(*window), { 0, 400, 300, 120 }));
    EXPECT_TRUE(tracker.update(*window).isEmpty());
}

}
