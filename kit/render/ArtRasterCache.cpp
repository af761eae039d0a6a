/*
 * Draws pictures from stored pixels where it can: it works out the rectangle's device pixels,
 * looks up a key of art, words, sizes and phase, and on a miss records the paint, turns the ink
 * into pixels and stores them before copying. The map holds the entries and the list their order
 * of use, tied together by a copy of the key in the list and an iterator in the entry. Map, list
 * and byte count must change together.
 */
#include "kit/render/ArtRasterCache.h"

#include <cairo.h>

#include <bit>
#include <cmath>

namespace kit {

namespace {

// Order counts, because the shifts stir the seed before the next value joins: width 10 with height
// 20 is mixed differently from 20 with 10.
size_t mix(size_t seed, uint64_t value)
{
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed;
}

}

size_t ArtRasterCache::KeyHash::operator()(const Key& key) const
{
    size_t h = std::hash<const void*> {}(key.art.get());
    h = mix(h, std::hash<std::string> {}(key.words));
    for (double v : { key.width, key.height, key.pixelWidth, key.pixelHeight, key.phaseX, key.phaseY })
        h = mix(h, std::bit_cast<uint64_t>(v));
    return h;
}

ArtRasterCache::ArtRasterCache(size_t maximumBytes)
    : m_maximumBytes(maximumBytes)
{
}

void ArtRasterCache::clear()
{
    m_entries.clear();
    m_recent.clear();
    m_bytes = 0;
}

// Drops the least recently drawn pictures until the new one fits: with a limit of 64 MiB and 60 in
// use, a 10 MiB picture needs the total down to 54 or less. An empty list ends the loop, so a
// single picture larger than the limit is still let in.
void ArtRasterCache::makeRoom(size_t bytes)
{
    while (!m_recent.empty() && m_bytes + bytes > m_maximumBytes) {
        auto it = m_entries.find(m_recent.back());
        m_bytes -= it->second.bytes;
        m_entries.erase(it);
        m_recent.pop_back();
    }
}

ArtRasterCache::Outcome ArtRasterCache::draw(cairo_t* cr, const std::shared_ptr<const ImageArt>& art, const std::string& words, Size size,
    const Rect& rect, const std::function<bool(cairo_t*)>& paint)
{
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    double deviceScaleX = 1, deviceScaleY = 1;
    cairo_surface_get_device_scale(cairo_get_group_target(cr), &deviceScaleX, &deviceScaleY);
    // The negated comparisons also turn away NaN. The device scale must be 1 so that one pixel of
    // a kept surface is one pixel of the target.
    if (!art || m.xy != 0 || m.yx != 0 || !(m.xx > 0) || !(m.yy > 0) || deviceScaleX != 1 || deviceScaleY != 1)
        return Outcome::NotCached;
    Rect r = rect.standardized();
    const double deviceX = m.xx * r.x() + m.x0, deviceY = m.yy * r.y() + m.y0;
    const double pixelWidth = m.xx * r.width(), pixelHeight = m.yy * r.height();
    if (!std::isfinite(deviceX) || !std::isfinite(deviceY) || !(pixelWidth * pixelHeight * 4 <= double(MaximumEntryBytes)))
        return Outcome::NotCached;
    const double firstX = std::floor(deviceX), firstY = std::floor(deviceY);
    // With a scale of 2 and a move of 0.5, a rectangle at x 10 starts at 20.5: first pixel 20,
    // phase 0.5. Only the phase enters the key, so a move by whole pixels finds the same picture.
    Key key { art, words, size.width, size.height, pixelWidth, pixelHeight, deviceX - firstX, deviceY - firstY };

    auto it = m_entries.find(key);
    if (it != m_entries.end()) {
        // Splicing relinks the node without copying its key and keeps the entry's iterator valid.
        m_recent.splice(m_recent.begin(), m_recent, it->second.recent);
    } else {
        // Drawn where the rectangle's first pixel is the origin, into a recording that tells how far
        // the ink reaches; then the inked pixels are kept.
        Entry entry;
        // The recording is bounded (a group pushed on an unbounded one, as a tinted icon is drawn,
        // inks nothing) to the rectangle with as much again on every side.
        const cairo_rectangle_t reach { -std::ceil(pixelWidth) - 2, -std::ceil(pixelHeight) - 2, 3 * std::ceil(pixelWidth) + 4, 3 * std::ceil(pixelHeight) + 4 };
        CairoSurfaceHandle recording(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &reach));
        bool drawn = false;
        {
            CairoContextHandle context(cairo_create(recording.get()));
            cairo_matrix_t moved = m;
            moved.x0 -= firstX;
            moved.y0 -= firstY;
            cairo_set_matrix(context.get(), &moved);
            drawn = paint(context.get());
        }
        double x = 0, y = 0, w = 0, h = 0;
        if (drawn)
            cairo_recording_surface_ink_extents(recording.get(), &x, &y, &w, &h);
        // A failure is stored too, so the same key does not run paint again while the entry lasts.
        entry.failed = !drawn;
        if (drawn && w > 0 && h > 0) {
            // Ink from -0.5 to 10.5 is widened to the whole pixels -1 to 11, a surface 12 wide.
            entry.offsetX = static_cast<int>(std::floor(x));
            entry.offsetY = static_cast<int>(std::floor(y));
            int width = static_cast<int>(std::ceil(x + w)) - entry.offsetX;
            int height = static_cast<int>(std::ceil(y + h)) - entry.offsetY;
            entry.bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
            // Ink past the rectangle can exceed the limit that the rectangle itself met; the art
            // then goes straight to the caller's context and nothing is stored.
            if (entry.bytes > MaximumEntryBytes)
                return paint(cr) ? Outcome::Drawn : Outcome::Failed;
            entry.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
            if (cairo_surface_status(entry.surface.get()) != CAIRO_STATUS_SUCCESS)
                return paint(cr) ? Outcome::Drawn : Outcome::Failed;
            CairoContextHandle context(cairo_create(entry.surface.get()));
            cairo_set_source_surface(context.get(), recording.get(), -entry.offsetX, -entry.offsetY);
            cairo_paint(context.get());
            cairo_surface_flush(entry.surface.get());
        }
        // Room is made before the key joins the list, or the new picture itself could be evicted.
        // The list takes its copy of the key before the map takes the key by move.
        makeRoom(entry.bytes);
        m_recent.push_front(key);
        entry.recent = m_recent.begin();
        m_bytes += entry.bytes;
        it = m_entries.emplace(std::move(key), std::move(entry)).first;
    }

    const Entry& entry = it->second;
    if (entry.failed)
        return Outcome::Failed;
    if (!entry.surface)
        return Outcome::Drawn;
    const double left = firstX + entry.offsetX, top = firstY + entry.offsetY;
    cairo_save(cr);
    // Left and top are already whole device pixels, so under the identity matrix the copy needs no
    // resampling.
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, entry.surface.get(), left, top);
    cairo_rectangle(cr, left, top, cairo_image_surface_get_width(entry.surface.get()), cairo_image_surface_get_height(entry.surface.get()));
    cairo_fill(cr);
    cairo_restore(cr);
    return Outcome::Drawn;
}

}
