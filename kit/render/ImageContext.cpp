#include "kit/render/ImageContext.h"

#include "kit/render/CairoHandles.h"
#include "kit/render/ImagePainter.h"
#include "kit/render/Snapshot.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// Cairo's own limit on the sides of an image surface.
constexpr double MaximumSide = 32767;

}

std::shared_ptr<const Image> ImageContext::imageByDrawing(const Image& image, Size size, double scale)
{
    if (!(size.width > 0 && size.height > 0 && scale > 0))
        return nullptr;
    double width = std::max(1.0, std::round(size.width * scale));
    double height = std::max(1.0, std::round(size.height * scale));
    if (width > MaximumSide || height > MaximumSide)
        return nullptr;
    CairoSurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height)));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    {
        // The painter goes first, then the context: the pixels are all drawn before they are read.
        CairoContextHandle cr(cairo_create(surface.get()));
        ImagePainter painter;
        painter.drawImage(cr.get(), image, Rect { 0, 0, width, height });
    }
    auto bitmap = Snapshot::bitmapOfSurface(surface.get());
    return Image::imageWithBitmap(std::move(bitmap), scale);
}

}
