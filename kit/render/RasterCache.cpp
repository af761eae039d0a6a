#include "kit/render/RasterCache.h"

#include "kit/render/RasterDiskCache.h"

#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <vector>

namespace kit {

namespace {

size_t mix(size_t seed, uint64_t value)
{
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed;
}

}

size_t RasterCache::KeyHash::operator()(const Key& key) const
{
    size_t h = std::hash<const void*> {}(key.source);
    h = mix(h, std::hash<std::string> {}(key.variant));
    for (double v : { key.width, key.height, key.pixelWidth, key.pixelHeight, key.phaseX, key.phaseY })
        h = mix(h, std::bit_cast<uint64_t>(v));
    return h;
}

std::string RasterCache::diskKey(const std::string& identity, const Key& key)
{
    // Numbers as exact hexadecimal text, so that equal keys give equal text and no other.
    std::string text = identity;
    text += "\nvariant ";
    text += key.variant;
    char numbers[256];
    std::snprintf(numbers, sizeof numbers, "\nsize %a %a pixels %a %a phase %a %a", key.width, key.height, key.pixelWidth, key.pixelHeight, key.phaseX, key.phaseY);
    text += numbers;
    return text;
}

RasterCache::RasterCache(size_t maximumBytes)
    : m_maximumBytes(maximumBytes)
{
}

void RasterCache::clear()
{
    m_entries.clear();
    m_recent.clear();
    m_bytes = 0;
}

void RasterCache::makeRoom(size_t bytes)
{
    while (!m_recent.empty() && m_bytes + bytes > m_maximumBytes) {
        auto it = m_entries.find(m_recent.back());
        m_bytes -= it->second.bytes;
        m_entries.erase(it);
        m_recent.pop_back();
    }
}

RasterCache::Outcome RasterCache::draw(cairo_t* cr, const std::shared_ptr<const void>& source, Keeping keeping, const std::string& variant,
    Size size, const Rect& rect, const std::function<bool(cairo_t*)>& paint, const std::function<Identity()>& identity)
{
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    double deviceScaleX = 1, deviceScaleY = 1;
    cairo_surface_get_device_scale(cairo_get_group_target(cr), &deviceScaleX, &deviceScaleY);
    if (!source || m.xy != 0 || m.yx != 0 || !(m.xx > 0) || !(m.yy > 0) || deviceScaleX != 1 || deviceScaleY != 1)
        return Outcome::NotCached;
    Rect r = rect.standardized();
    const double deviceX = m.xx * r.x() + m.x0, deviceY = m.yy * r.y() + m.y0;
    const double pixelWidth = m.xx * r.width(), pixelHeight = m.yy * r.height();
    if (!std::isfinite(deviceX) || !std::isfinite(deviceY) || !(pixelWidth * pixelHeight * 4 <= double(MaximumEntryBytes)))
        return Outcome::NotCached;
    const double firstX = std::floor(deviceX), firstY = std::floor(deviceY);
    // Places and sizes are kept to a 256th of a pixel: the same picture reached through another
    // sum of offsets differs in the last bits, and would otherwise be drawn again.
    auto fine = [](double pixels) { return std::round(pixels * 256) / 256; };
    Key key { source.get(), variant, size.width, size.height, fine(pixelWidth), fine(pixelHeight), fine(deviceX - firstX), fine(deviceY - firstY) };

    auto it = m_entries.find(key);
    if (it != m_entries.end() && !it->second.held && it->second.watched.expired()) {
        // A picture of a bitmap that is gone: the address now belongs to another.
        m_bytes -= it->second.bytes;
        m_recent.erase(it->second.recent);
        m_entries.erase(it);
        it = m_entries.end();
    }
    if (it != m_entries.end()) {
        m_recent.splice(m_recent.begin(), m_recent, it->second.recent);
    } else {
        // Drawn where the rectangle's first pixel is the origin; then the inked pixels are kept.
        Entry entry;
        if (keeping == Keeping::Hold)
            entry.held = source;
        else
            entry.watched = source;
        cairo_matrix_t moved = m;
        moved.x0 -= firstX;
        moved.y0 -= firstY;
        // Pixels of `width` x `height` for the picture, its first one `offsetX`, `offsetY` from the
        // rectangle's; null when they would be too many or cannot be had (the caller draws).
        auto pixels = [&](int offsetX, int offsetY, int width, int height) {
            entry.offsetX = offsetX;
            entry.offsetY = offsetY;
            entry.bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
            if (entry.bytes <= MaximumEntryBytes)
                entry.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
            if (entry.surface && cairo_surface_status(entry.surface.get()) != CAIRO_STATUS_SUCCESS)
                entry.surface.reset();
            return entry.surface.get();
        };
        // A held source that can be named across runs may have been drawn by an earlier one. Places
        // within a pixel are kept too: layout after text puts icons between pixels, in the same
        // place every start. What a slide leaves there is bounded by the folder's limit.
        std::shared_ptr<RasterDiskCache> disk = keeping == Keeping::Hold && identity ? RasterDiskCache::shared() : nullptr;
        RasterDiskCache::Name diskName;
        auto loadFromDisk = [&] {
            if (!disk)
                return false;
            const Identity named = identity();
            diskName = RasterDiskCache::name(diskKey(named.text, key), named.sources);
            auto picture = disk->load(diskName);
            if (!picture)
                return false;
            entry.surface = std::move(picture->surface);
            entry.offsetX = picture->offsetX;
            entry.offsetY = picture->offsetY;
            if (entry.surface) {
                entry.bytes = static_cast<size_t>(cairo_image_surface_get_width(entry.surface.get())) * static_cast<size_t>(cairo_image_surface_get_height(entry.surface.get())) * 4;
                if (entry.bytes > MaximumEntryBytes) {
                    entry.surface.reset();
                    return false;
                }
            }
            return true;
        };
        if (keeping == Keeping::Watch) {
            // A bitmap inks its rectangle and no more: drawn straight into pixels of that size.
            const int width = static_cast<int>(std::ceil(deviceX - firstX + pixelWidth));
            const int height = static_cast<int>(std::ceil(deviceY - firstY + pixelHeight));
            if (!pixels(0, 0, std::max(width, 1), std::max(height, 1)))
                return paint(cr) ? Outcome::Drawn : Outcome::Failed;
            {
                CairoContextHandle context(cairo_create(entry.surface.get()));
                cairo_set_matrix(context.get(), &moved);
                entry.failed = !paint(context.get());
            }
            cairo_surface_flush(entry.surface.get());
            if (entry.failed)
                entry.surface.reset();
        } else if (loadFromDisk()) {
            // Kept from an earlier run.
        } else {
            // Art may paint past its rectangle: drawn into a recording that tells how far the ink
            // reaches. The recording is bounded (a group pushed on an unbounded one, as a tinted
            // icon is drawn, inks nothing) to the rectangle with as much again on every side.
            const cairo_rectangle_t reach { -std::ceil(pixelWidth) - 2, -std::ceil(pixelHeight) - 2, 3 * std::ceil(pixelWidth) + 4, 3 * std::ceil(pixelHeight) + 4 };
            CairoSurfaceHandle recording(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &reach));
            bool drawn = false;
            {
                CairoContextHandle context(cairo_create(recording.get()));
                cairo_set_matrix(context.get(), &moved);
                drawn = paint(context.get());
            }
            double x = 0, y = 0, w = 0, h = 0;
            if (drawn)
                cairo_recording_surface_ink_extents(recording.get(), &x, &y, &w, &h);
            entry.failed = !drawn;
            if (drawn && w > 0 && h > 0) {
                const int offsetX = static_cast<int>(std::floor(x)), offsetY = static_cast<int>(std::floor(y));
                if (!pixels(offsetX, offsetY, static_cast<int>(std::ceil(x + w)) - offsetX, static_cast<int>(std::ceil(y + h)) - offsetY))
                    return paint(cr) ? Outcome::Drawn : Outcome::Failed;
                CairoContextHandle context(cairo_create(entry.surface.get()));
                cairo_set_source_surface(context.get(), recording.get(), -entry.offsetX, -entry.offsetY);
                cairo_paint(context.get());
                cairo_surface_flush(entry.surface.get());
            }
            if (disk && drawn)
                disk->store(diskName, entry.surface.get(), entry.offsetX, entry.offsetY);
        }
        if (!entry.surface)
            entry.bytes = 0;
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
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, entry.surface.get(), left, top);
    cairo_rectangle(cr, left, top, cairo_image_surface_get_width(entry.surface.get()), cairo_image_surface_get_height(entry.surface.get()));
    cairo_fill(cr);
    cairo_restore(cr);
    return Outcome::Drawn;
}

}
