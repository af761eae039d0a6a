/*
 * Checks the ring spinner through what it leaves on its shape layer: the outline path, the
 * colours, the line width and the animation kept under AnimationKey. Every test builds its own
 * view, drives it through setters or startAnimating, and reads the layer back at once. An outline
 * is reduced by outerArc to a radius and two angles, so whole drawings compare as small values.
 * Only the endless spin needs the clock moved, and the test API answers whether the view still
 * spins.
 */
#include "ui/CircleProgressView.h"
#include "tests/support/UITest.h"
#include "tests/ui/CircleProgressViewTestApi.h"

#include <cmath>
#include <numbers>

namespace uitest {
namespace {

using Element = kit::BezierPath::Element;

// Rounding to a thousandth of a degree makes exact comparison possible: 5.497787 radians comes out
// as 315, not 314.99999.
double degrees(double radians)
{
    return std::round(radians * 180 / std::numbers::pi * 1000) / 1000;
}

// The outer arc of a ring outline: its radius and the angles it spans, in degrees.
struct Arc {
    double radius;
    double start;
    double end;
    friend bool operator==(const Arc&, const Arc&) = default;
};

// The outline starts along its outer edge, so the first arc met is the outer one. A path without
// arcs gives an all-zero Arc, which matches no expectation here.
Arc outerArc(const kit::BezierPath& path)
{
    for (const auto& e : path.elements()) {
        if (e.type == Element::Type::Arc)
            return { e.radius, degrees(e.startAngle), degrees(e.endAngle) };
    }
    return {};
}

class CircleProgressViewTest : public testsupport::UITest { };

TEST_F(CircleProgressViewTest, ProgressZeroDrawsNothingAndOneTheFullRingWithItsGapAtTheTop)
{
    CircleProgressView ring(kit::Rect { 0, 0, 50, 50 });
    EXPECT_TRUE(ring.circleLayer().path().isEmpty());
    EXPECT_EQ(ring.circleLayer().fillColor(), kit::Color::whiteColor());
    EXPECT_EQ(ring.circleLayer().strokeColor(), std::nullopt);
    EXPECT_EQ(ring.circleLayer().lineWidth(), 1.5);

    ring.setProgress(1);
    const auto& path = ring.circleLayer().path();
    ASSERT_FALSE(path.isEmpty());
    // The outline of a 1.5-point stroke along the circle of radius 10: out along the outer edge
    // from 315° clockwise through 315° (the gap from 270°, the top, to 315°), back along the
    // inner edge.
    EXPECT_EQ(outerArc(path), (Arc { 10.75, 315, 630 }));
    const auto& elements = path.elements();
    // An assertion rather than an expectation, since the lines below index up to element 3.
    ASSERT_EQ(elements.size(), 4u);
    // The inner edge lies half a line width inside the circle, 10 - 1.5 / 2 = 9.25, and runs the
    // other way round to close the band.
    EXPECT_EQ(elements[2].radius, 9.25);
    EXPECT_FALSE(elements[2].clockwise);
    EXPECT_EQ(elements[1].center, (kit::Point { 25, 25 }));
    EXPECT_EQ(elements[3].type, Element::Type::Close);

    // Half a pull: half the radius, the gap turned half a circle.
    ring.setProgress(0.5);
    // The numbers are 10 * 0.5 + 0.75 = 5.75 and 315 - 180 = 135. The sweep stays 450 - 135 = 315
    // degrees.
    EXPECT_EQ(outerArc(ring.circleLayer().path()), (Arc { 5.75, 135, 450 }));
}

TEST_F(CircleProgressViewTest, SpinningIsARepeatingTurnOfTheFullRing)
{
    // This view is smaller than the one above, yet the same outer radius of 10.75 is expected: it
    // does not follow the frame.
    CircleProgressView ring(kit::Rect { 0, 0, 30, 30 });
    ring.setDurationPerCircle(1.5);
    ring.startAnimating();
    const auto* spin = ring.circleLayer().animationForKey(CircleProgressView::AnimationKey);
    ASSERT_TRUE(spin);
    EXPECT_EQ(spin->keyPath, "path");
    EXPECT_EQ(spin->duration, 1.5);
    EXPECT_TRUE(spin->repeatsForever());
    // One path per degree of the turn, so value 90 starts at -45 + 90 = 45 and still sweeps 315
    // degrees.
    ASSERT_EQ(spin->values.size(), 360u);
    EXPECT_EQ(outerArc(std::get<kit::BezierPath>(spin->values.front())), (Arc { 10.75, -45, 270 }));
    EXPECT_EQ(outerArc(std::get<kit::BezierPath>(spin->values[90])), (Arc { 10.75, 45, 360 }));
    // The still drawing is untouched: at progress 0 a stopped spinner shows nothing.
    EXPECT_TRUE(ring.circleLayer().path().isEmpty());
    // Longer than six turns of 1.5, so an animation that ran only once would have ended by now.
    advance(10);
    EXPECT_TRUE(CircleProgressViewTestApi(ring).isAnimating());
    ring.stopAnimating();
    EXPECT_FALSE(CircleProgressViewTestApi(ring).isAnimating());
}

TEST_F(CircleProgressViewTest, AnAnimatedProgressTurnsAsManyDegreesAsItReaches)
{
    CircleProgressView ring(kit::Rect { 0, 0, 30, 30 });
    ring.setProgress(0.25f, true);
    const auto* turn = ring.circleLayer().animationForKey(CircleProgressView::AnimationKey);
    ASSERT_TRUE(turn);
    // A quarter of 360 degrees at one path per degree.
    EXPECT_EQ(turn->values.size(), 90u);
    EXPECT_FLOAT_EQ(turn->duration, 0.2f);
    // The clock has not moved, so the turn above is still unfinished here; going to zero has to
    // end it.
    ring.setProgress(0, true);
    EXPECT_FALSE(CircleProgressViewTestApi(ring).isAnimating());
}

TEST_F(CircleProgressViewTest, ANewRadiusRestartsTheProgressAndLookChangesApplyAtOnce)
{
    CircleProgressView ring(kit::Rect { 0, 0, 30, 30 });
    ring.setProgress(1);
    ring.setCircleRadius(8);
    EXPECT_EQ(ring.progress(), 0);
    EXPECT_TRUE(ring.circleLayer().path().isEmpty());
    ring.setColor(kit::Color::colorWithHexRGB("BEC3C5"));
    ring.setCircleLineWidth(2);
    EXPECT_EQ(ring.circleLayer().fillColor(), kit::Color::colorWithHexRGB("BEC3C5"));
    EXPECT_EQ(ring.circleLayer().lineWidth(), 2);
    ring.setFrame({ 0, 0, 40, 40 });
    // Layout is forced so that the layer's frame can be read without waiting for the next pass.
    ring.layoutIfNeeded();
    EXPECT_EQ(ring.circleLayer().frame(), (kit::Rect { 0, 0, 40, 40 }));
}

}
}
