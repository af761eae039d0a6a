/*
 * Checks the view tree through its public calls: subview order and the matching layer order,
 * ownership, window notices, layout passes, point conversion, hit testing and layer properties.
 * Small helpers turn a tree into lists of tags, so an order can be compared as plain numbers, and
 * a recording subclass does the same for callbacks by writing them to a log. The tests share the
 * fixture's window and its runPending, which lets queued layout happen. A view gets its window
 * notices and queued layout only once its tree hangs under that window.
 */
#include "kit/ui/View.h"
#include "kit/ui/GradientLayer.h"
#include "kit/ui/ShapeLayer.h"
#include "kit/ui/Window.h"
#include "tests/support/UITest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <string>
#include <vector>

using kit::Point;
using kit::Rect;
using kit::View;

namespace {

class ViewTest : public testsupport::UITest { };

std::shared_ptr<View> makeView(Rect frame, long tag = 0)
{
    auto v = std::make_shared<View>(frame);
    v->setTag(tag);
    return v;
}

std::vector<long> tags(const View& v)
{
    std::vector<long> out;
    for (const auto& s : v.subviews())
        out.push_back(s->tag());
    return out;
}

// The order of the subviews' layers among the parent's sublayers, standalone layers as 0.
std::vector<long> layerOrder(const View& v)
{
    // A standalone layer has no owning view and reads as 0, the same as a view left at the default
    // tag, so views compared here need nonzero tags.
    std::vector<long> out;
    for (const auto& l : v.layer().sublayers())
        out.push_back(l->owningView() ? l->owningView()->tag() : 0);
    return out;
}

TEST_F(ViewTest, SubviewOrderAndLayersFollowEveryReordering)
{
    auto root = makeView({ 0, 0, 100, 100 });
    auto a = makeView({}, 1), b = makeView({}, 2), c = makeView({}, 3);
    root->addSubview(a);
    root->layer().addSublayer(std::make_shared<kit::ShapeLayer>()); // drawn above a
    root->addSubview(b);
    // The index counts subviews, and the layer must follow: c lands before a in both lists, while
    // the standalone layer keeps its place between a and b.
    root->insertSubview(c, 0);
    EXPECT_EQ(tags(*root), (std::vector<long> { 3, 1, 2 }));
    EXPECT_EQ(layerOrder(*root), (std::vector<long> { 3, 1, 0, 2 }));

    // From 3, 1, 2 the first call gives 1, 2, 3 and the second 2, 1, 3. The standalone layer stays
    // directly above a throughout.
    root->bringSubviewToFront(c.get());
    root->sendSubviewToBack(b.get());
    EXPECT_EQ(tags(*root), (std::vector<long> { 2, 1, 3 }));
    EXPECT_EQ(layerOrder(*root), (std::vector<long> { 2, 1, 0, 3 }));

    // Both views are already children here, so inserting moves them and leaves no duplicate: 2, 1,
    // 3 becomes 2, 3, 1, then 3, 1, 2.
    root->insertSubviewBelow(c, a.get());
    EXPECT_EQ(tags(*root), (std::vector<long> { 2, 3, 1 }));
    root->insertSubviewAbove(b, a.get());
    EXPECT_EQ(tags(*root), (std::vector<long> { 3, 1, 2 }));

    // Adding a view elsewhere takes it from its old superview.
    auto other = makeView({});
    other->addSubview(a);
    EXPECT_EQ(tags(*root), (std::vector<long> { 3, 2 }));
    EXPECT_EQ(a->superview(), other.get());
    a->removeFromSuperview();
    EXPECT_EQ(a->superview(), nullptr);
    EXPECT_TRUE(other->subviews().empty());
    EXPECT_TRUE(other->layer().sublayers().empty());
    // Adding an ancestor below itself is refused.
    b->addSubview(root);
    // b is still a child of root, so accepting root under b would close a cycle in which each owns
    // the other.
    EXPECT_EQ(root->superview(), nullptr);
}

TEST_F(ViewTest, ParentsOwnChildrenAndChildrenDoNotOwnParents)
{
    auto child = makeView({}, 7);
    // The child outlives this parent. A strong reference from child to parent would keep
    // weakParent from expiring, and a back pointer left uncleared would dangle, for the view and
    // for its layer alike.
    std::weak_ptr<View> weakParent;
    {
        auto parent = makeView({});
        parent->addSubview(child);
        weakParent = parent;
        EXPECT_EQ(parent->viewWithTag(7), child.get());
        EXPECT_EQ(parent->viewWithTag(8), nullptr);
    }
    EXPECT_TRUE(weakParent.expired());
    EXPECT_EQ(child->superview(), nullptr);
    EXPECT_EQ(child->layer().superlayer(), nullptr);

    // A view removed from its only owner dies after removeFromSuperview returns.
    auto parent = makeView({});
    std::weak_ptr<View> weakChild;
    {
        auto temp = makeView({});
        weakChild = temp;
        parent->addSubview(temp);
    }
    // With temp gone, the parent's list holds the last strong reference, so this call drops the
    // owner of the very object it runs on. The view has to stay alive until the call is done.
    parent->subviews().front()->removeFromSuperview();
    EXPECT_TRUE(weakChild.expired());
}

// Writes each callback to a log owned by the test. The log must be set before the view can get a
// callback, since the pointer is used without a null check.
class RecordingView : public View {
public:
    using View::View;
    std::vector<std::string>* log = nullptr;
    // The argument is the window to come, null when leaving; didMoveToWindow instead reads
    // window(), which has changed by then.
    void willMoveToWindow(kit::Window* w) override { log->push_back(std::to_string(tag()) + (w ? " will in" : " will out")); }
    void didMoveToWindow() override { log->push_back(std::to_string(tag()) + (window() ? " did in" : " did out")); }
    void layoutSubviews() override { log->push_back(std::to_string(tag()) + " layout"); }
};

TEST_F(ViewTest, WindowMovesAreToldParentFirstAndLayoutRunsOncePerPass)
{
    std::vector<std::string> log;
    auto outer = std::make_shared<RecordingView>(Rect { 0, 0, 100, 100 });
    auto inner = std::make_shared<RecordingView>(Rect { 0, 0, 10, 10 });
    outer->setTag(1);
    inner->setTag(2);
    // One log for both views shows the order between them, not just within each.
    outer->log = inner->log = &log;
    outer->addSubview(inner);
    EXPECT_EQ(outer->window(), nullptr);

    // The whole subtree hears "will" before any view hears "did". Joining inner to outer earlier
    // logged nothing, as neither had a window.
    window->addSubview(outer);
    EXPECT_EQ(inner->window(), window.get());
    EXPECT_EQ(log, (std::vector<std::string> { "1 will in", "2 will in", "1 did in", "2 did in" }));

    // Layout happens after the current task, once, top-down.
    log.clear();
    runPending();
    EXPECT_EQ(log, (std::vector<std::string> { "1 layout", "2 layout" }));
    log.clear();
    // Two marks before the pass collapse into one layout, and the unmarked parent is not laid out
    // again.
    inner->setNeedsLayout();
    inner->setNeedsLayout();
    runPending();
    EXPECT_EQ(log, (std::vector<std::string> { "2 layout" }));
    // A new size marks the view; a move alone does not.
    log.clear();
    inner->setFrame({ 5, 5, 10, 10 });
    // The call on outer also reaches marked descendants: after the width goes from 10 to 20 below,
    // inner alone is laid out.
    outer->layoutIfNeeded();
    EXPECT_TRUE(log.empty());
    inner->setFrame({ 5, 5, 20, 10 });
    outer->layoutIfNeeded();
    EXPECT_EQ(log, (std::vector<std::string> { "2 layout" }));

    log.clear();
    outer->removeFromSuperview();
    EXPECT_EQ(log, (std::vector<std::string> { "1 will out", "2 will out", "1 did out", "2 did out" }));
}

TEST_F(ViewTest, PointsConvertBetweenViewsThroughBoundsOrigins)
{
    auto a = makeView({ 10, 20, 200, 200 });
    auto b = makeView({ 5, 5, 50, 50 });
    auto scrolled = makeView({ 100, 0, 100, 100 });
    scrolled->setBounds({ 0, 30, 100, 100 }); // content moved up by 30
    auto c = makeView({ 1, 40, 10, 10 });
    window->addSubview(a);
    a->addSubview(b);
    a->addSubview(scrolled);
    scrolled->addSubview(c);
    // A null target means window coordinates: 5 + 10 across and 5 + 20 down.
    EXPECT_EQ(b->convertPointTo({ 0, 0 }, nullptr), (Point { 15, 25 }));
    // The bounds origin is subtracted on the way up: x is 1 + 100 + 10 = 111, y is 40 - 30 + 0 +
    // 20 = 30.
    EXPECT_EQ(c->convertPointTo({ 0, 0 }, nullptr), (Point { 111, 30 }));
    // Siblings' subtrees convert through common coordinates: (2, 3) in c is (113, 33) in the
    // window, and taking off b's origin (15, 25) leaves (98, 8).
    EXPECT_EQ(c->convertPointTo({ 2, 3 }, b.get()), (Point { 98, 8 }));
    EXPECT_EQ(c->convertPointFrom({ 98, 8 }, b.get()), (Point { 2, 3 }));
    EXPECT_EQ(c->convertRectTo({ 0, 0, 10, 10 }, a.get()), Rect(101, 10, 10, 10));
}

// A view whose touch area is at least `minimum` points on each side, centred on its bounds.
class EnlargedView : public View {
public:
    EnlargedView(Rect frame, double minimum)
        : View(frame)
        , m_minimum(minimum)
    {
    }
    bool pointInside(Point p, const kit::Event*) const override
    {
        // The point arrives in the view's own coordinates, so the area grows around bounds, not
        // frame. A side already long enough gets no margin: width 20 with minimum 44 gives 12 on
        // each side, width 50 gives 0.
        Rect b = bounds();
        double dx = b.width() < m_minimum ? (m_minimum - b.width()) / 2 : 0;
        double dy = b.height() < m_minimum ? (m_minimum - b.height()) / 2 : 0;
        return Rect(b.x() - dx, b.y() - dy, b.width() + 2 * dx, b.height() + 2 * dy).containsPoint(p);
    }

private:
    double m_minimum;
};

TEST_F(ViewTest, HitTestingHonoursVisibilityInteractionAndEnlargedAreas)
{
    auto container = makeView({ 0, 0, 200, 200 }, 1);
    auto small = std::make_shared<EnlargedView>(Rect { 50, 50, 20, 20 }, 44);
    small->setTag(2);
    auto wide = std::make_shared<EnlargedView>(Rect { 100, 100, 50, 30 }, 44);
    wide->setTag(3);
    auto over = makeView({ 0, 130, 200, 70 }, 4);
    container->addSubview(small);
    container->addSubview(wide);
    container->addSubview(over);
    window->addSubview(container);

    // Gives -1 when nothing is hit, which keeps that case apart from a hit on a view with tag 0.
    auto hit = [&](double x, double y) {
        auto v = window->hitTest({ x, y }, nullptr);
        return v ? v->tag() : -1;
    };
    // A 20 × 20 view answers up to 12 points outside; a 50 × 30 one 7 above and below, not beside.
    EXPECT_EQ(hit(38, 38), 2);
    // The enlarged area spans 38 to 82 and is half-open: 38 and 81.9 are inside, 82 falls through
    // to the container.
    EXPECT_EQ(hit(81.9, 60), 2);
    EXPECT_EQ(hit(82, 60), 1);
    EXPECT_EQ(hit(120, 93), 3);
    EXPECT_EQ(hit(120, 92.9), 1);
    EXPECT_EQ(hit(99, 110), 1);
    // The view on top wins where they overlap.
    EXPECT_EQ(hit(120, 135), 4);
    over->setHidden(true);
    EXPECT_EQ(hit(120, 135), 3);
    over->setHidden(false);
    // Nearly transparent counts as hidden for touches, though the alpha is not zero.
    over->setAlpha(0.005);
    EXPECT_EQ(hit(120, 135), 3);
    over->setAlpha(1);
    over->setUserInteractionEnabled(false);
    EXPECT_EQ(hit(120, 135), 3);
    // Without interaction the whole subtree is skipped.
    container->setUserInteractionEnabled(false);
    // The point lies inside small, yet neither it nor the container answers; the hit goes to what
    // lies beneath, with tag 0.
    EXPECT_EQ(hit(60, 60), 0);
    container->setUserInteractionEnabled(true);
    // A subview sticking out of its superview cannot be reached outside the superview.
    auto outside = makeView({ 190, 10, 40, 40 }, 5);
    container->addSubview(outside);
    EXPECT_EQ(hit(195, 20), 5);
    // x 205 is within the subview's 190 to 230 but past the container's edge at 200.
    EXPECT_EQ(hit(205, 20), 0);
}

TEST_F(ViewTest, LayersAreRecordedAsGiven)
{
    auto bar = makeView({ 0, 0, 90, 10 });
    bar->layer().setCornerRadius(1.5);
    bar->layer().setBorderWidth(0.5);
    bar->layer().setBorderColor(kit::Color::blackColor());
    bar->setClipsToBounds(true);
    auto fill = std::make_shared<kit::GradientLayer>();
    fill->setFrame({ 0, 0, 45, 10 });
    fill->setColors({ kit::Color::colorWithHexRGB("108E4D"), kit::Color::colorWithHexRGB("096843") });
    bar->addSubview(makeView({ 40, 0, 4, 10 }, 9));
    // Index 0 puts the gradient beneath the layer of the subview added just before.
    bar->layer().insertSublayer(fill, 0);

    ASSERT_EQ(bar->layer().sublayers().size(), 2u);
    auto* gradient = dynamic_cast<kit::GradientLayer*>(bar->layer().sublayers()[0].get());
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->frame(), Rect(0, 0, 45, 10));
    // The points were never set, so these are the defaults: the gradient runs from the middle of
    // the top edge to the middle of the bottom edge.
    EXPECT_EQ(gradient->startPoint(), (Point { 0.5, 0 }));
    EXPECT_EQ(gradient->endPoint(), (Point { 0.5, 1 }));
    EXPECT_EQ(gradient->colors()[1].hexText(), "096843");
    // Set through the view's setClipsToBounds, read back from its layer.
    EXPECT_TRUE(bar->layer().masksToBounds());
    EXPECT_EQ(bar->layer().borderColor(), kit::Color::blackColor());

    auto ring = std::make_shared<kit::ShapeLayer>();
    kit::BezierPath path;
    path.moveToPoint({ 0, 9 });
    path.addLineToPoint({ 75, 9 });
    path.closePath();
    path.addArcWithCenter({ 25, 25 }, 10, -std::numbers::pi / 4, -std::numbers::pi / 2, true);
    ring->setPath(path);
    ring->setStrokeColor(kit::Color::colorWithHexRGB("F3E646"));
    ring->setFillColor(std::nullopt);
    ring->setLineWidth(1);
    bar->layer().addSublayer(ring);
    auto* shape = dynamic_cast<kit::ShapeLayer*>(bar->layer().sublayers().back().get());
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->path(), path);
    // The description gives angles in degrees, so -π/4 and -π/2 read as -45° and -90°.
    EXPECT_EQ(shape->path().description(), "M 0 9 L 75 9 Z A {25, 25} r10 -45°→-90° cw");
    EXPECT_FALSE(shape->fillColor().has_value());
    EXPECT_EQ(shape->lineWidth(), 1);
    ring->removeFromSuperlayer();
    EXPECT_EQ(bar->layer().sublayers().size(), 2u);
}

}
