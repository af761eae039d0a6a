#pragma once

#include "kit/render/CairoHandles.h"
#include "kit/ui/Geometry.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct _cairo cairo_t;

namespace kit {

// Pictures kept as pixels at the size they are shown, so that vector art is drawn once and a large
// bitmap is scaled down once, then only copied: one surface per picture (its source and the variant
// it shows: the words of art, the orientation of a bitmap), size in points, rectangle in pixels
// (which holds the pixel scale) and place within a pixel. A miss draws the picture through the
// caller's function into a recording, cut to what it inks (art may paint past its rectangle), and
// keeps those pixels; a hit copies them at whole pixels. The pixels are those of drawing the source
// straight onto a clear canvas; the copy blends them as one picture. The cache is bounded in bytes,
// the least recently drawn picture going first. Only a plain scale and move is cached: a turned or
// mirrored context (or a picture of more than maximumEntryBytes) is left to the caller. Pictures
// of held sources that the caller can name (vector art) are also kept on disk between runs, where
// the app has turned the disk cache on (RasterDiskCache): a miss looks there before it draws, and
// keeps what it drew there. Main thread, like the painter that owns it.
class RasterCache {
public:
    static constexpr size_t DefaultMaximumBytes = 64u << 20;
    static constexpr size_t MaximumEntryBytes = 16u << 20;

    explicit RasterCache(size_t maximumBytes = DefaultMaximumBytes);
    RasterCache(const RasterCache&) = delete;
    RasterCache& operator=(const RasterCache&) = delete;

    enum class Outcome {
        Drawn,
        Failed, // the art cannot be drawn (the caller draws its placeholder)
        NotCached, // the caller draws the art itself
    };
    // How the cache keeps a picture's source: held while its picture is kept (vector art), or
    // watched, the picture going with it (a decoded bitmap, which the cache must not keep alive).
    enum class Keeping {
        Hold,
        Watch,
    };
    // What names a held source across runs: text that differs whenever its pixels could (for
    // art, its layers), and the files it is drawn from (checked for changes by their stamps).
    struct Identity {
        std::string text;
        std::vector<std::filesystem::path> sources;
    };
    // Draws the picture of `source` (an image of `size` points shown in `rect`, user units of the
    // context) from its kept pixels. `variant` names what else the picture depends on (the words
    // of art's text layers, a bitmap's orientation). On a miss `paint` draws the source into the
    // context it is given (with the same transformation, moved by whole pixels) and says whether
    // it could; before that a held source's picture is looked for on disk when `identity` is given
    // (asked for only on a miss).
    Outcome draw(cairo_t*, const std::shared_ptr<const void>& source, Keeping, const std::string& variant, Size size, const Rect& rect,
        const std::function<bool(cairo_t*)>& paint, const std::function<Identity()>& identity = {});

    size_t bytes() const { return m_bytes; }
    size_t count() const { return m_entries.size(); }
    void clear();

private:
    struct Key {
        const void* source = nullptr;
        std::string variant;
        double width = 0, height = 0; // points
        double pixelWidth = 0, pixelHeight = 0;
        double phaseX = 0, phaseY = 0; // the rectangle's place within its first pixel
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key&) const;
    };
    struct Entry {
        // The source, held or watched: a held source's address is never reused while its entry
        // lives, and an entry whose watched source is gone is dropped when its address comes again.
        std::shared_ptr<const void> held;
        std::weak_ptr<const void> watched;
        CairoSurfaceHandle surface; // null: nothing inked, or the art failed
        bool failed = false;
        int offsetX = 0, offsetY = 0; // the surface's top-left pixel from the rectangle's first pixel
        size_t bytes = 0;
        std::list<Key>::iterator recent;
    };

    void makeRoom(size_t bytes);
    // The disk cache's key of a picture: the source's identity and the memory key's other parts.
    static std::string diskKey(const std::string& identity, const Key&);

    size_t m_maximumBytes;
    size_t m_bytes = 0;
    std::unordered_map<Key, Entry, KeyHash> m_entries;
    // Keys from the most recently drawn to the least.
    std::list<Key> m_recent;
};

}
