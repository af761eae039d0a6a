#pragma once

#include "kit/render/CairoHandles.h"
#include "kit/ui/Geometry.h"
#include "kit/ui/ImageArt.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

typedef struct _cairo cairo_t;

namespace kit {

// Pictures drawn from vector art, kept as pixels so that the art is drawn once and then copied:
// one surface per picture (its art and the words it shows), size in points, rectangle in pixels
// (which holds the pixel scale) and place within a pixel. A miss draws the picture through the
// caller's function into a recording, cut to what it inks (art may paint past its rectangle), and
// keeps those pixels; a hit copies them at whole pixels. The pixels are those of drawing the art
// straight onto a clear canvas; the copy blends them as one picture. The cache is bounded in bytes,
// the least recently drawn picture going first. Only a plain scale and move is cached: a turned or
// mirrored context (or a picture of more than maximumEntryBytes) is left to the caller. Main
// thread, like the painter that owns it.
class ArtRasterCache {
public:
    static constexpr size_t DefaultMaximumBytes = 64u << 20;
    static constexpr size_t MaximumEntryBytes = 16u << 20;

    explicit ArtRasterCache(size_t maximumBytes = DefaultMaximumBytes);
    ArtRasterCache(const ArtRasterCache&) = delete;
    ArtRasterCache& operator=(const ArtRasterCache&) = delete;

    enum class Outcome {
        Drawn,
        Failed, // the art cannot be drawn (the caller draws its placeholder)
        NotCached, // the caller draws the art itself
    };
    // Draws the picture of `art` (an image of `size` points shown in `rect`, user units of the
    // context) from its kept pixels. `words` names what the picture's text layers say now (a word
    // is part of the picture). On a miss `paint` draws the art into the context it is given (with
    // the same transformation, moved by whole pixels) and says whether it could.
    Outcome draw(cairo_t*, const std::shared_ptr<const ImageArt>& art, const std::string& words, Size size, const Rect& rect,
        const std::function<bool(cairo_t*)>& paint);

    size_t bytes() const { return m_bytes; }
    size_t count() const { return m_entries.size(); }
    void clear();

private:
    struct Key {
        std::shared_ptr<const ImageArt> art; // held, so a reused address never finds an old picture
        std::string words;
        double width = 0, height = 0; // points
        double pixelWidth = 0, pixelHeight = 0;
        double phaseX = 0, phaseY = 0; // the rectangle's place within its first pixel
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key&) const;
    };
    struct Entry {
        CairoSurfaceHandle surface; // null: nothing inked, or the art failed
        bool failed = false;
        int offsetX = 0, offsetY = 0; // the surface's top-left pixel from the rectangle's first pixel
        size_t bytes = 0;
        std::list<Key>::iterator recent;
    };

    void makeRoom(size_t bytes);

    size_t m_maximumBytes;
    size_t m_bytes = 0;
    std::unordered_map<Key, Entry, KeyHash> m_entries;
    // Keys from the most recently drawn to the least.
    std::list<Key> m_recent;
};

}
