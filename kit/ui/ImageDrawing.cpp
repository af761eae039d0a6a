/*
 * Redraws bitmap pictures: uprightBitmap bakes the orientation into the pixels, and imageByDrawing
 * scales that result to a new size with Cairo. Pixels travel from straight RGBA bytes to Cairo's
 * premultiplied words, through the scaling, and back to straight RGBA in a new Image. Pictures
 * without a bitmap, such as named ones drawn from art or a file, give no result in either
 * function.
 */
#include "kit/ui/ImageDrawing.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kit {

namespace {

struct SourcePixel {
    int x;
    int y;
};

// Where the pixel (x, y) of the shown picture lies in a bitmap of w x h pixels: the turned
// orientations rotate a quarter, the mirrored ones also flip (Up and Down horizontally, Left and
// Right vertically).
SourcePixel sourcePixel(Image::Orientation orientation, int x, int y, int w, int h)
{
    switch (orientation) {
    case Image::Orientation::Up:
        return { x, y };
    case Image::Orientation::UpMirrored:
        return { w - 1 - x, y };
    case Image::Orientation::Down:
        return { w - 1 - x, h - 1 - y };
    case Image::Orientation::DownMirrored:
        return { x, h - 1 - y };
    // Here w and h are the stored sides, not the shown ones. A 3x2 bitmap turned Left is shown 2
    // wide and 3 high: its top left pixel (0, 0) comes from (2, 0), and its bottom left (0, 2)
    // from (0, 0).
    case Image::Orientation::Left:
        return { w - 1 - y, x };
    case Image::Orientation::LeftMirrored:
        return { y, x };
    case Image::Orientation::Right:
        return { y, h - 1 - x };
    case Image::Orientation::RightMirrored:
        return { w - 1 - y, h - 1 - x };
    }
    return { x, y };
}

// Has to name the same four orientations as Image::isSideways, or the pixels made here would
// disagree with the size the image reports.
bool isTurned(Image::Orientation orientation)
{
    switch (orientation) {
    case Image::Orientation::Left:
    case Image::Orientation::LeftMirrored:
    case Image::Orientation::Right:
    case Image::Orientation::RightMirrored:
        return true;
    default:
        return false;
    }
}

// Cairo keeps premultiplied ARGB in native-endian 32-bit words.
uint32_t premultiplied(const uint8_t* rgba)
{
    uint32_t a = rgba[3];
    // Adding 127 rounds to the nearest value: 200 at alpha 127 is 99.6, stored as 100.
    auto scale = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (scale(rgba[0]) << 16) | (scale(rgba[1]) << 8) | scale(rgba[2]);
}

void straighten(uint32_t argb, uint8_t* rgba)
{
    uint32_t a = argb >> 24;
    // Undoes the scaling with rounding, so small differences remain: the 100 stored for 200 at
    // alpha 127 comes back as 201. Alpha 0 gives black instead of a division by zero, and the
    // minimum keeps a channel larger than its alpha from wrapping past 255.
    auto unscale = [a](uint32_t c) { return a ? static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a)) : uint8_t(0); };
    rgba[0] = unscale((argb >> 16) & 0xFF);
    rgba[1] = unscale((argb >> 8) & 0xFF);
    rgba[2] = unscale(argb & 0xFF);
    rgba[3] = static_cast<uint8_t>(a);
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

Surface surfaceFromBitmap(const Image::Bitmap& bitmap)
{
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap.width, bitmap.height));
    // Cairo reports failure through the status of the surface it returns, not through a null
    // pointer.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    cairo_surface_flush(surface.get());
    auto* data = cairo_image_surface_get_data(surface.get());
    int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < bitmap.height; ++y) {
        // Rows are found by the stride, in bytes, which Cairo chooses and which may exceed four
        // times the width.
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        const uint8_t* source = bitmap.rgba.data() + static_cast<size_t>(y) * bitmap.width * 4;
        for (int x = 0; x < bitmap.width; ++x)
            row[x] = premultiplied(source + x * 4);
    }
    // Cairo must be told that the pixels were written directly, or it may go on using what it had
    // cached.
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

Image::Bitmap bitmapFromSurface(cairo_surface_t* surface)
{
    cairo_surface_flush(surface);
    Image::Bitmap bitmap;
    bitmap.width = cairo_image_surface_get_width(surface);
    bitmap.height = cairo_image_surface_get_height(surface);
    bitmap.rgba.resize(static_cast<size_t>(bitmap.width) * bitmap.height * 4);
    const auto* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < bitmap.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        uint8_t* target = bitmap.rgba.data() + static_cast<size_t>(y) * bitmap.width * 4;
        for (int x = 0; x < bitmap.width; ++x)
            straighten(row[x], target + x * 4);
    }
    return bitmap;
}

// Cairo's own limit on the sides of an image surface.
constexpr double MaximumSide = 32767;

}

std::optional<Image::Bitmap> uprightBitmap(const Image& image)
{
    auto& source = image.bitmap();
    if (!source)
        return std::nullopt;
    auto orientation = image.imageOrientation();
    if (orientation == Image::Orientation::Up)
        return *source;
    Image::Bitmap upright;
    upright.width = isTurned(orientation) ? source->height : source->width;
    upright.height = isTurned(orientation) ? source->width : source->height;
    // Turning swaps the sides but not their product, so the byte count stays the same.
    upright.rgba.resize(source->rgba.size());
    for (int y = 0; y < upright.height; ++y) {
        for (int x = 0; x < upright.width; ++x) {
            auto from = sourcePixel(orientation, x, y, source->width, source->height);
            std::memcpy(&upright.rgba[(static_cast<size_t>(y) * upright.width + x) * 4],
                &source->rgba[(static_cast<size_t>(from.y) * source->width + from.x) * 4], 4);
        }
    }
    return upright;
}

std::shared_ptr<const Image> imageByDrawing(const Image& image, Size size)
{
    // A side is rounded to whole pixels and is at least 1, so 0.4 by 10.5 becomes 1 by 11.
    double width = std::max(1.0, std::round(size.width));
    double height = std::max(1.0, std::round(size.height));
    // The size as given is tested too, because the maximum above turns zero, negative and NaN
    // sides into 1. The upper limit also keeps the casts to int in range.
    if (!(size.width > 0 && size.height > 0 && width <= MaximumSide && height <= MaximumSide))
        return nullptr;
    auto upright = uprightBitmap(image);
    if (!upright)
        return nullptr;
    auto source = surfaceFromBitmap(*upright);
    Surface target(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height)));
    if (!source || cairo_surface_status(target.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    cairo_t* cr = cairo_create(target.get());
    // The scale must be set before the source, since Cairo fixes a source's position by the
    // transformation in force when it is set. The two factors are independent, so proportions
    // change with the requested size: 640x480 drawn at 320x320 uses 0.5 and about 0.67.
    cairo_scale(cr, width / upright->width, height / upright->height);
    cairo_set_source_surface(cr, source.get(), 0, 0);
    // Pixels past the edges repeat the edge, so the border is not faded by the scaling filter.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Replaces the target's pixels, alpha included, instead of blending over them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    // At scale 1 the new picture's size in points equals its pixels, and its orientation is Up
    // because the turning is already done.
    return Image::imageWithBitmap(bitmapFromSurface(target.get()), 1.0);
}

}
