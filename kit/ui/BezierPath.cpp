/*
 * Records drawing steps as a flat list of elements and builds the common shapes from them. Nothing
 * is flattened or checked when an element is added; each call stores its arguments as given.
 * Fields that an element type doesn't use keep their defaults, which matters because equality
 * compares every field.
 */
#include "kit/ui/BezierPath.h"

#include <algorithm>
#include <numbers>

namespace kit {

BezierPath BezierPath::bezierPathWithRect(const Rect& r)
{
    BezierPath p;
    Rect s = r.standardized();
    p.moveToPoint({ s.minX(), s.minY() });
    p.addLineToPoint({ s.maxX(), s.minY() });
    p.addLineToPoint({ s.maxX(), s.maxY() });
    p.addLineToPoint({ s.minX(), s.maxY() });
    // Only three edges are added as lines; closing draws the fourth, up the left side. A rectangle
    // of zero size still gives five elements, so its path isn't empty.
    p.closePath();
    return p;
}

BezierPath BezierPath::bezierPathWithOvalInRect(const Rect& r)
{
    // An oval as four quarter curves (the usual 0.5523 control-point factor).
    constexpr double k = 0.5522847498;
    Rect s = r.standardized();
    double cx = s.midX(), cy = s.midY(), rx = s.width() / 2, ry = s.height() / 2;
    BezierPath p;
    // Starts at the rightmost point and runs through the bottom, left and top, clockwise on
    // screen. For a 100 by 60 rectangle at the origin the start is (100, 30) and the first curve
    // ends at (50, 60), with control points near (100, 46.57) and (77.61, 60). Each control point
    // lies on the tangent at its end of the curve, so the quarters join smoothly.
    p.moveToPoint({ cx + rx, cy });
    p.addCurveToPoint({ cx, cy + ry }, { cx + rx, cy + k * ry }, { cx + k * rx, cy + ry });
    p.addCurveToPoint({ cx - rx, cy }, { cx - k * rx, cy + ry }, { cx - rx, cy + k * ry });
    p.addCurveToPoint({ cx, cy - ry }, { cx - rx, cy - k * ry }, { cx - k * rx, cy - ry });
    p.addCurveToPoint({ cx + rx, cy }, { cx + k * rx, cy - ry }, { cx + rx, cy - k * ry });
    p.closePath();
    return p;
}

BezierPath BezierPath::bezierPathWithRoundedRect(const Rect& r, double cornerRadius)
{
    Rect s = r.standardized();
    // Limits the radius to half the shorter side so that opposite corners can't overlap: 30 asked
    // for on a 100 by 40 rectangle becomes 20. Zero or less gives a plain rectangle.
    double radius = std::min(cornerRadius, std::min(s.width(), s.height()) / 2);
    if (radius <= 0)
        return bezierPathWithRect(s);
    constexpr double pi = std::numbers::pi;
    BezierPath p;
    p.moveToPoint({ s.minX() + radius, s.minY() });
    // The straight edges come from the line that joins each arc to the current point. With radius
    // 10 on a 100 by 40 rectangle at the origin, the path starts at (10, 0) and this arc at (90,
    // 0), which gives the top edge. The arcs must therefore stay in this order.
    p.addArcWithCenter({ s.maxX() - radius, s.minY() + radius }, radius, -pi / 2, 0, true);
    p.addArcWithCenter({ s.maxX() - radius, s.maxY() - radius }, radius, 0, pi / 2, true);
    p.addArcWithCenter({ s.minX() + radius, s.maxY() - radius }, radius, pi / 2, pi, true);
    // Ends at the starting point, top left after the corner, so closing adds no visible edge.
    p.addArcWithCenter({ s.minX() + radius, s.minY() + radius }, radius, pi, 3 * pi / 2, true);
    p.closePath();
    return p;
}

BezierPath BezierPath::bezierPathWithArcCenter(Point center, double radius, double startAngle, double endAngle, bool clockwise)
{
    BezierPath p;
    p.addArcWithCenter(center, radius, startAngle, endAngle, clockwise);
    return p;
}

void BezierPath::moveToPoint(Point p)
{
    Element e;
    e.type = Element::Type::MoveTo;
    e.point = p;
    m_elements.push_back(e);
}

void BezierPath::addLineToPoint(Point p)
{
    Element e;
    e.type = Element::Type::LineTo;
    e.point = p;
    m_elements.push_back(e);
}

void BezierPath::addArcWithCenter(Point center, double radius, double startAngle, double endAngle, bool clockwise)
{
    Element e;
    e.type = Element::Type::Arc;
    e.center = center;
    e.radius = radius;
    e.startAngle = startAngle;
    e.endAngle = endAngle;
    e.clockwise = clockwise;
    m_elements.push_back(e);
}

void BezierPath::addCurveToPoint(Point end, Point c1, Point c2)
{
    Element e;
    e.type = Element::Type::CurveTo;
    e.point = end;
    e.control1 = c1;
    e.control2 = c2;
    m_elements.push_back(e);
}

void BezierPath::addQuadCurveToPoint(Point end, Point c)
{
    Element e;
    e.type = Element::Type::QuadCurveTo;
    e.point = end;
    e.control1 = c;
    m_elements.push_back(e);
}

void BezierPath::closePath()
{
    Element e;
    e.type = Element::Type::Close;
    m_elements.push_back(e);
}

void BezierPath::appendPath(const BezierPath& other)
{
    m_elements.insert(m_elements.end(), other.m_elements.begin(), other.m_elements.end());
}

std::string BezierPath::description() const
{
    auto pt = [](Point p) { return formatPoints(p.x) + " " + formatPoints(p.y); };
    auto deg = [](double radians) { return formatPoints(radians * 180 / std::numbers::pi) + "°"; };
    std::string out;
    for (const auto& e : m_elements) {
        if (!out.empty())
            out += ' ';
        switch (e.type) {
        case Element::Type::MoveTo:
            out += "M " + pt(e.point);
            break;
        case Element::Type::LineTo:
            out += "L " + pt(e.point);
            break;
        case Element::Type::Arc:
            out += "A " + toString(e.center) + " r" + formatPoints(e.radius) + " " + deg(e.startAngle) + "→" + deg(e.endAngle) + (e.clockwise ? " cw" : " ccw");
            break;
        case Element::Type::CurveTo:
            // Control points are written before the end point, the reverse of the argument order
            // in addCurveToPoint().
            out += "C " + pt(e.control1) + " " + pt(e.control2) + " " + pt(e.point);
            break;
        case Element::Type::QuadCurveTo:
            out += "Q " + pt(e.control1) + " " + pt(e.point);
            break;
        case Element::Type::Close:
            out += "Z";
            break;
        }
    }
    return out;
}

}
