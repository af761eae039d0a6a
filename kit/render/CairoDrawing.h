#pragma once

#include "kit/ui/BezierPath.h"
#include "kit/ui/Color.h"
#include "kit/ui/Geometry.h"

typedef struct _cairo cairo_t;

namespace kit {

// Small cairo steps shared by the painters of kit/render. Main thread (as the painters are).
class CairoDrawing {
public:
    static void setSourceColor(cairo_t*, const Color&);
    // Adds a rectangle with corners of the given radius (at most half the shorter side) to the path.
    static void addRoundedRect(cairo_t*, const Rect&, double radius);
    // Replays the elements of a path; a quadratic curve is raised to a cubic one.
    static void addBezierPath(cairo_t*, const BezierPath&);
};

}
