#pragma once

#include "kit/render/CairoHandles.h"
#include "kit/render/RasterCache.h"
#include "kit/render/VectorArtPainter.h"
#include "kit/ui/Image.h"
#include "kit/ui/View.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kit {

// Draws images: vector art (drawn once at the size and place it is shown and then copied, see
// RasterCache), PNG resources (decoded once and kept), bitmaps (scaled once to the size they are
// shown, then copied the same way; converted for keeps only where they cannot be cached), and the
// placeholder shapes of images whose art is not made yet. A PNG that cannot be
// read draws as its image's placeholder. Main thread.
class ImagePainter {
public:
    ImagePainter() = default;
    ImagePainter(const ImagePainter&) = delete;
    ImagePainter& operator=(const ImagePainter&) = delete;

    // Draws the image filling the rectangle (user units of the context), stretched or tiled
    // between its cap insets when it has them.
    void drawImage(cairo_t*, const Image&, const Rect&);
    // The pictures of vector art and bitmaps kept as pixels.
    const RasterCache& rasterCache() const { return m_rasterCache; }
    // Where the content mode puts an image of that size within the bounds.
    static Rect placeImage(Size image, const Rect& bounds, ContentMode);

private:
    // The pixels of the image, upright; null when it has none (a placeholder). The painter keeps
    // the surface.
    cairo_surface_t* surfaceFor(const Image&);
    // The bitmap's pixels as surfaceFor() kept them; null when it has not.
    cairo_surface_t* keptSurfaceFor(const Image&) const;
    static void drawPlaceholder(cairo_t*, const Image::Placeholder&, const Rect&);
    static void drawSurface(cairo_t*, cairo_surface_t*, const Rect& source, const Rect& destination, bool tile, double pixelsPerPoint);
    void drawWithCaps(cairo_t*, cairo_surface_t*, const Image&, const Rect&);
    // Vector art stretched between cap insets: its shapes are drawn once at the image's size and
    // the pixel scale into a kept surface, which is then cut like a PNG; words are drawn on top at
    // their own size. False when the art cannot be drawn.
    bool drawArtWithCaps(cairo_t*, const Image&, const Rect&);
    // The art's vectors straight onto the context.
    bool drawArt(cairo_t*, const Image&, const Rect&);

    struct BitmapSurface {
        std::weak_ptr<const Image::Bitmap> bitmap;
        Image::Orientation orientation;
        CairoSurfaceHandle surface;
    };
    std::map<std::string, CairoSurfaceHandle> m_files; // null: unreadable
    std::map<const Image::Bitmap*, BitmapSurface> m_bitmaps;
    VectorArtPainter m_vector;
    // The shapes of capped art by art and pixel scale; null: could not be drawn. The key holds the
    // art, so a new image set's art never finds an old surface at a reused address.
    std::map<std::pair<std::shared_ptr<const ImageArt>, double>, CairoSurfaceHandle> m_artSurfaces;
    RasterCache m_rasterCache;
    // Where a decoded picture's pixels are converted while it is scaled into the raster cache; let
    // go when a picture needed more than this.
    static constexpr size_t MaximumScratchBytes = 16u << 20;
    std::vector<uint32_t> m_scratch;
};

}
