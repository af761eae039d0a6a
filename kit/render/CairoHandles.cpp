/*
 * Each overload gives back one cairo reference; the object itself goes when its last reference
 * does.
 */
#include "kit/render/CairoHandles.h"

#include <cairo.h>

namespace kit {

void CairoRelease::operator()(cairo_t* cr) const
{
    cairo_destroy(cr);
}

void CairoRelease::operator()(cairo_surface_t* surface) const
{
    cairo_surface_destroy(surface);
}

void CairoRelease::operator()(cairo_pattern_t* pattern) const
{
    cairo_pattern_destroy(pattern);
}

}
