/*
 * Draws the ring as a closed, filled shape, so its thickness lies in the path and the fill colour
 * is the ring's colour. setProgress computes the still path, while animated progress and the
 * endless spin lay key frames over it. Both use the same animation key, and each first removes
 * what was running, so one replaces the other.
 */
#include "ui/CircleProgressView.h"

#include "kit/ui/LayerAnimation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double GapDegrees = 45;
constexpr double RingDegrees = 360 - GapDegrees;

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

}

CircleProgressView::CircleProgressView(const kit::Rect& frame)
    : kit::View(frame)
{
    setOpaque(false);
    m_circleLayer->setFrame(bounds());
    m_circleLayer->setFillColor(m_color);
    m_circleLayer->setLineWidth(m_circleLineWidth);
    m_circleLayer->setLineCap(kit::ShapeLayer::LineCap::Butt);
    m_circleLayer->setLineJoin(kit::ShapeLayer::LineJoin::Miter);
    m_circleLayer->setMiterLimit(10);
    layer().addSublayer(m_circleLayer);
    setProgress(0);
}

kit::BezierPath CircleProgressView::ringOutline(kit::Point center, double radius, double lineWidth, double startDegrees, double sweepDegrees)
{
    kit::BezierPath path;
    // A radius or sweep of nothing gives an empty path; this is how progress 0 shows no ring.
    if (radius <= 0 || sweepDegrees <= 0)
        return path;
    double outer = radius + lineWidth / 2;
    // Radius 10 and width 1.5 give edges at 10.75 and 9.25. A radius of half the width or less has
    // no inner edge, and the shape becomes a wedge closed at the centre.
    double inner = std::max(0.0, radius - lineWidth / 2);
    double start = radians(startDegrees);
    double end = radians(startDegrees + sweepDegrees);
    path.moveToPoint({ center.x + outer * std::cos(start), center.y + outer * std::sin(start) });
    // The outer edge runs forward and the inner one back, so the outline encloses just the band
    // between them.
    path.addArcWithCenter(center, outer, start, end, true);
    if (inner > 0)
        path.addArcWithCenter(center, inner, end, start, false);
    else
        path.addLineToPoint(center);
    path.closePath();
    return path;
}

kit::Point CircleProgressView::ringCenter() const
{
    kit::Rect b = bounds();
    return { b.width() / 2, b.height() / 2 };
}

kit::BezierPath CircleProgressView::fullRingWithGapAt(double gapStartDegrees) const
{
    // The ring begins where the gap ends: a gap from -90 to -45 leaves a ring from -45 through 315
    // degrees to 270, which is -90 again.
    return ringOutline(ringCenter(), m_circleRadius, m_circleLineWidth, gapStartDegrees + GapDegrees, RingDegrees);
}

void CircleProgressView::setProgress(float progress)
{
    setProgress(progress, false);
}

void CircleProgressView::setProgress(float progress, bool animated)
{
    setProgress(progress, animated, 0.2f);
}

void CircleProgressView::setProgress(float progress, bool animated, float duration)
{
    m_progress = progress;
    // Any progress, animated or not, ends a running spin.
    stopAnimating();
    double turn = static_cast<double>(progress) * 360;
    // Progress 0.5 with radius 10 draws radius 5, starting at 180 - 45 = 135 degrees, so the gap
    // lies between 90 and 135. Progress is not clamped: above 1 the ring outgrows its radius.
    auto still = ringOutline(ringCenter(), static_cast<double>(m_circleRadius) * progress, m_circleLineWidth, turn - GapDegrees, RingDegrees);
    // Progress 0.25 makes 90 frames. Rounding up gives even a tiny progress one frame, and the
    // test for more than 0 keeps the count from being zero or negative.
    if (animated && progress > 0)
        addTurningAnimation(static_cast<int>(std::ceil(turn)), duration);
    m_circleLayer->setPath(std::move(still));
    m_circleLayer->setFillColor(m_color);
    m_circleLayer->setLineWidth(m_circleLineWidth);
    setNeedsDisplay();
}

void CircleProgressView::addTurningAnimation(int frames, double duration)
{
    std::vector<kit::AnimationValue> values;
    values.reserve(static_cast<size_t>(frames));
    // Frame 0 has its gap at the top. With 360 frames the last starts at 269 degrees, one step
    // before the first, so the repeat shows no jump.
    for (int i = 0; i < frames; ++i)
        values.emplace_back(fullRingWithGapAt(-90.0 + i));
    auto animation = kit::LayerAnimation::keyframe("path", std::move(values), duration);
    animation.repeatCount = kit::LayerAnimation::RepeatForever;
    m_circleLayer->addAnimation(std::move(animation), AnimationKey);
}

void CircleProgressView::setCircleRadius(float radius)
{
    m_circleRadius = radius;
    // This also stops a spin, so set the radius before startAnimating.
    setProgress(0);
}

void CircleProgressView::setCircleLineWidth(float width)
{
    m_circleLineWidth = width;
    m_circleLayer->setLineWidth(width);
    setNeedsDisplay();
}

void CircleProgressView::setColor(const kit::Color& color)
{
    m_color = color;
    m_circleLayer->setFillColor(color);
    setNeedsDisplay();
}

void CircleProgressView::startAnimating()
{
    stopAnimating();
    addTurningAnimation(360, m_durationPerCircle);
    setNeedsDisplay();
}

void CircleProgressView::stopAnimating()
{
    m_circleLayer->removeAnimationForKey(AnimationKey);
    setNeedsDisplay();
}

bool CircleProgressView::isAnimating() const
{
    // The layer's animation is the only record of spinning, so an animated progress counts as
    // well.
    return m_circleLayer->animationForKey(AnimationKey) != nullptr;
}

void CircleProgressView::layoutSubviews()
{
    kit::View::layoutSubviews();
    m_circleLayer->setFrame(bounds());
}

std::vector<std::string> CircleProgressView::dumpAttributes() const
{
    if (isAnimating())
        return { "spinning" };
    return {};
}
