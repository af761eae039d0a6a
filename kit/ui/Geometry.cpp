/*
 * Does the arithmetic of rectangles and affine transforms and formats the results as compact text.
 * The minimum and maximum readers put edges in order even for negative sizes, and containment,
 * intersection, union and insetBy build on them. In contrast, offsetBy and inset work on the raw
 * origin and size, so a negative size is not standardized there. Results are new values; the
 * operands stay unchanged.
 */
#include "kit/ui/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kit {

double Rect::minX() const
{
    // With x = 10 and width = -4 the edges are 6 and 10.
    return std::min(origin.x, origin.x + size.width);
}
double Rect::maxX() const
{
    return std::max(origin.x, origin.x + size.width);
}
double Rect::midX() const
{
    return origin.x + size.width / 2;
}
double Rect::minY() const
{
    return std::min(origin.y, origin.y + size.height);
}
double Rect::maxY() const
{
    return std::max(origin.y, origin.y + size.height);
}
double Rect::midY() const
{
    return origin.y + size.height / 2;
}

Rect Rect::standardized() const
{
    return { minX(), minY(), std::abs(size.width), std::abs(size.height) };
}

bool Rect::containsPoint(Point p) const
{
    // Half-open edges mean that two rectangles side by side never both contain a point on their
    // shared edge.
    return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
}

bool Rect::intersects(const Rect& other) const
{
    return !intersection(other).isEmpty();
}

Rect Rect::intersection(const Rect& other) const
{
    double x1 = std::max(minX(), other.minX());
    double y1 = std::max(minY(), other.minY());
    double x2 = std::min(maxX(), other.maxX());
    double y2 = std::min(maxY(), other.maxY());
    // Rectangles that only touch have x2 == x1 or y2 == y1, so they count as not meeting and
    // intersects returns false.
    if (x2 <= x1 || y2 <= y1)
        return {};
    return { x1, y1, x2 - x1, y2 - y1 };
}

Rect Rect::unionWith(const Rect& other) const
{
    // An empty rectangle adds nothing to the union, wherever its origin lies.
    if (isEmpty())
        return other.standardized();
    if (other.isEmpty())
        return standardized();
    double x1 = std::min(minX(), other.minX());
    double y1 = std::min(minY(), other.minY());
    double x2 = std::max(maxX(), other.maxX());
    double y2 = std::max(maxY(), other.maxY());
    return { x1, y1, x2 - x1, y2 - y1 };
}

Rect Rect::insetBy(double dx, double dy) const
{
    Rect r = standardized();
    // The size is not clamped: width 10 with dx = 6 gives -2.
    return { r.origin.x + dx, r.origin.y + dy, r.size.width - 2 * dx, r.size.height - 2 * dy };
}

Rect Rect::offsetBy(double dx, double dy) const
{
    return { origin.x + dx, origin.y + dy, size.width, size.height };
}

Rect Rect::inset(const EdgeInsets& i) const
{
    return { origin.x + i.left, origin.y + i.top, size.width - i.left - i.right, size.height - i.top - i.bottom };
}

AffineTransform AffineTransform::makeRotation(double radians)
{
    double c = std::cos(radians);
    double s = std::sin(radians);
    // With y growing downwards, a positive angle turns clockwise on screen: a quarter turn takes
    // (1, 0) to (0, 1).
    return { c, s, -s, c, 0, 0 };
}

AffineTransform AffineTransform::makeScale(double sx, double sy)
{
    return { sx, 0, 0, sy, 0, 0 };
}

AffineTransform AffineTransform::makeTranslation(double tx, double ty)
{
    return { 1, 0, 0, 1, tx, ty };
}

AffineTransform AffineTransform::concat(const AffineTransform& t) const
{
    // This transform applies first, then t, so order matters: scaling by 2 and then moving by 10
    // takes x = 3 to 16, while the reverse gives 26.
    return {
        a * t.a + b * t.c,
        a * t.b + b * t.d,
        c * t.a + d * t.c,
        c * t.b + d * t.d,
        tx * t.a + ty * t.c + t.tx,
        tx * t.b + ty * t.d + t.ty,
    };
}

Point AffineTransform::apply(Point p) const
{
    return { a * p.x + c * p.y + tx, b * p.x + d * p.y + ty };
}

std::string formatPoints(double v)
{
    if (v == 0)
        return "0"; // also for -0
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    // The three decimals are there to stop the stripping at the point: "10.000" becomes "10." and
    // then "10".
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    // A tiny negative such as -0.0001 rounds to "-0.000" and is stripped to "-0".
    if (s == "-0")
        return "0";
    return s;
}

std::string toString(Point p)
{
    return "{" + formatPoints(p.x) + ", " + formatPoints(p.y) + "}";
}

std::string toString(Size s)
{
    return "{" + formatPoints(s.width) + ", " + formatPoints(s.height) + "}";
}

std::string toString(const Rect& r)
{
    return "{" + formatPoints(r.origin.x) + ", " + formatPoints(r.origin.y) + ", " + formatPoints(r.size.width) + ", " + formatPoints(r.size.height) + "}";
}

std::string toString(const EdgeInsets& i)
{
    return "{" + formatPoints(i.top) + ", " + formatPoints(i.left) + ", " + formatPoints(i.bottom) + ", " + formatPoints(i.right) + "}";
}

}
