/*
 * Turns colours, rounded rectangles and stored paths into cairo calls. The path helpers only
 * append to the context's current path; filling, stroking or clipping is left to the caller, as is
 * clearing an older path first.
 */
#include "kit/render/CairoDrawing.h"

#include <cairo.h>

#include <algorithm>
#include <numbers>

namespace kit {

void CairoDrawing::setSourceColor(cairo_t* cr, const Color& c)
{
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
}

void CairoDrawing::addRoundedRect(cairo_t* cr, const Rect& rect, double radius)
{
    Rect r = rect.standardized();
    // A 100 by 20 rectangle with radius 30 gets 10, so neighbouring corners cannot overlap; a
    // negative radius becomes 0 and takes the plain rectangle below.
    radius = std::clamp(radius, 0.0, std::min(r.width(), r.height()) / 2);
    if (radius <= 0) {
        cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
        return;
    }
    constexpr double pi = std::numbers::pi;
    // Without a new sub-path the first arc would be joined by a line to the current point.
    cairo_new_sub_path(cr);
    // The arcs run clockwise from the top right; cairo_arc adds the line from the previous arc's
    // end, which makes the straight sides.
    cairo_arc(cr, r.maxX() - radius, r.minY() + radius, radius, -pi / 2, 0);
    cairo_arc(cr, r.maxX() - radius, r.maxY() - radius, radius, 0, pi / 2);
    cairo_arc(cr, r.minX() + radius, r.maxY() - radius, radius, pi / 2, pi);
    cairo_arc(cr, r.minX() + radius, r.minY() + radius, radius, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void CairoDrawing::addBezierPath(cairo_t* cr, const BezierPath& path)
{
    using Type = BezierPath::Element::Type;
    for (const auto& e : path.elements()) {
        switch (e.type) {
        case Type::MoveTo:
            cairo_move_to(cr, e.point.x, e.point.y);
            break;
        case Type::LineTo:
            cairo_line_to(cr, e.point.x, e.point.y);
            break;
        case Type::Arc:
            // Angles grow clockwise on screen, as cairo's do with y pointing down.
            if (e.clockwise)
                cairo_arc(cr, e.center.x, e.center.y, e.radius, e.startAngle, e.endAngle);
            else
                cairo_arc_negative(cr, e.center.x, e.center.y, e.radius, e.startAngle, e.endAngle);
            break;
        case Type::CurveTo:
            cairo_curve_to(cr, e.control1.x, e.control1.y, e.control2.x, e.control2.y, e.point.x, e.point.y);
            break;
        case Type::QuadCurveTo: {
            // With no current point the curve starts at its own control point.
            double x0 = e.control1.x, y0 = e.control1.y;
            if (cairo_has_current_point(cr))
                cairo_get_current_point(cr, &x0, &y0);
            Point q = e.control1;
            // On one axis, start 0, control 3 and end 6 give the cubic controls 2 and 4.
            cairo_curve_to(cr, x0 + 2.0 / 3.0 * (q.x - x0), y0 + 2.0 / 3.0 * (q.y - y0),
                e.point.x + 2.0 / 3.0 * (q.x - e.point.x), e.point.y + 2.0 / 3.0 * (q.y - e.point.y),
                e.point.x, e.point.y);
            break;
        }
        case Type::Close:
            cairo_close_path(cr);
            break;
        }
    }
}

}
