#pragma once

#include "kit/base/Result.h"
#include "kit/render/CairoHandles.h"
#include "kit/ui/Image.h"
#include "kit/ui/View.h"

#include <filesystem>

namespace kit {

class Renderer;

// Pictures of views: a view (a window, or any view of a tree) drawn at its bounds' size times the
// scale, its own frame origin and transform left out. Where nothing is drawn the picture is
// transparent, except for a window, which lies on the black of the screen. Main thread.
class Snapshot {
public:
    // The view as cairo pixels (ARGB32, premultiplied). Null for a view with no pixels to show
    // (empty bounds) or a scale of zero or less.
    static CairoSurfaceHandle surfaceOfView(const View&, double scale, Renderer* = nullptr);
    // The same as a straight RGBA bitmap (empty for no pixels).
    static Image::Bitmap bitmapOfView(const View&, double scale, Renderer* = nullptr);
    // Writes the view as a PNG file.
    static Result<void> writePNG(const View&, const std::filesystem::path&, double scale, Renderer* = nullptr);
    // Writes a surface as a PNG file.
    static Result<void> writeSurfacePNG(cairo_surface_t*, const std::filesystem::path&);
    // Straight RGBA from a cairo image surface.
    static Image::Bitmap bitmapOfSurface(cairo_surface_t*);
};

}
