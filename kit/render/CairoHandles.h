#pragma once

#include <memory>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_pattern cairo_pattern_t;

namespace kit {

// Owning handles of cairo objects: each holds the one reference its `_create` call returned and
// drops it when the handle goes (cairo_destroy, cairo_surface_destroy, cairo_pattern_destroy).
// A pattern or context that uses a surface takes a reference of its own, so a handle may go before
// the objects built on it. Defined out of line so headers need only cairo's forward declarations.
struct CairoRelease {
    void operator()(cairo_t*) const;
    void operator()(cairo_surface_t*) const;
    void operator()(cairo_pattern_t*) const;
};

using CairoContextHandle = std::unique_ptr<cairo_t, CairoRelease>;
using CairoSurfaceHandle = std::unique_ptr<cairo_surface_t, CairoRelease>;
using CairoPatternHandle = std::unique_ptr<cairo_pattern_t, CairoRelease>;

}
