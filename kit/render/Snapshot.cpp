/*
 * Draws a view into an in-memory cairo image and converts that image to a straight-alpha byte
 * bitmap or a PNG file. Both view-level outputs start from surfaceOfView and hand its surface to a
 * surface-level function. A null surface carries the "no pixels" case through: it ends as an empty
 * bitmap on one path and as an Error on the other.
 */
#include "kit/render/Snapshot.h"

#include "kit/render/Renderer.h"
#include "kit/ui/Window.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace kit {

namespace {
constexpr const char* SnapshotErrorDomain = "kit.Snapshot";
}

CairoSurfaceHandle Snapshot::surfaceOfView(const View& view, double scale, Renderer* renderer)
{
    Size size = view.bounds().size;
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!(scale > 0) || !(size.width > 0) || !(size.height > 0))
        return nullptr;
    // Rounded up so a partly covered last pixel is kept: 10.5 points at scale 1 give 11 pixels.
    int width = static_cast<int>(std::ceil(size.width * scale));
    int height = static_cast<int>(std::ceil(size.height * scale));
    CairoSurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    // Cairo reports a failed creation through the surface's status, not through a null pointer.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    std::unique_ptr<Renderer> own;
    {
        // The context is gone before the surface is flushed and handed out.
        CairoContextHandle cr(cairo_create(surface.get()));
        if (dynamic_cast<const Window*>(&view)) {
            cairo_set_source_rgb(cr.get(), 0, 0, 0);
            cairo_paint(cr.get());
        }
        cairo_scale(cr.get(), scale, scale);
        // A caller's renderer is used as it is; otherwise a temporary one lives until this call
        // returns.
        if (!renderer) {
            own = std::make_unique<Renderer>();
            renderer = own.get();
        }
        renderer->drawView(cr.get(), view);
    }
    cairo_surface_flush(surface.get());
    return surface;
}

Image::Bitmap Snapshot::bitmapOfSurface(cairo_surface_t* surface)
{
    Image::Bitmap bitmap;
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return bitmap;
    cairo_surface_flush(surface);
    bitmap.width = cairo_image_surface_get_width(surface);
    bitmap.height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    bool alpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    bitmap.rgba.resize(static_cast<size_t>(bitmap.width) * bitmap.height * 4);
    uint8_t* out = bitmap.rgba.data();
    for (int y = 0; y < bitmap.height; ++y) {
        // Rows are stride bytes apart, which may be more than width * 4. Pixels are read as
        // native-endian words, so the shifts below hold on either byte order.
        auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < bitmap.width; ++x) {
            uint32_t p = row[x];
            // Without an alpha channel the top byte is undefined, so the pixel counts as opaque.
            uint32_t a = alpha ? p >> 24 : 255;
            // Undoes the premultiplication, rounding to nearest: c = 64 with a = 128 gives (16320
            // + 64) / 128 = 128. Zero alpha would divide by zero, and the cap keeps a colour
            // larger than its alpha from wrapping in the byte.
            auto straight = [a](uint32_t c) { return static_cast<uint8_t>(a == 0 ? 0 : std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
            *out++ = straight((p >> 16) & 0xFF);
            *out++ = straight((p >> 8) & 0xFF);
            *out++ = straight(p & 0xFF);
            *out++ = static_cast<uint8_t>(a);
        }
    }
    return bitmap;
}

Image::Bitmap Snapshot::bitmapOfView(const View& view, double scale, Renderer* renderer)
{
    CairoSurfaceHandle surface = surfaceOfView(view, scale, renderer);
    if (!surface)
        return {};
    return bitmapOfSurface(surface.get());
}

Result<void> Snapshot::writeSurfacePNG(cairo_surface_t* surface, const std::filesystem::path& path)
{
    if (!surface)
        return Error { SnapshotErrorDomain, 1, "nothing to write: the view has no pixels" };
    cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS)
        return Error { SnapshotErrorDomain, 2, "cannot write " + path.string() + ": " + cairo_status_to_string(status) };
    return {};
}

Result<void> Snapshot::writePNG(const View& view, const std::filesystem::path& path, double scale, Renderer* renderer)
{
    CairoSurfaceHandle surface = surfaceOfView(view, scale, renderer);
    return writeSurfacePNG(surface.get(), path);
}

}
