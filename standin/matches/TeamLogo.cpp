/*
 * Draws a team's badge with cairo and hands it out as PNG bytes held in memory. A request goes
 * through png(), which looks the key up in the cache and calls draw() only on a miss. draw()
 * paints from back to front, each layer covering the last: dark outline, shield, diagonal band,
 * initials. The cache is the state that callers share, and m_mutex guards each use of it here.
 */
#include "standin/matches/TeamLogo.h"

#include <cairo.h>

#include <memory>

namespace standin {

namespace {

// Takes 0xRRGGBB: 0xFF8000 becomes red 1, green about 0.5, blue 0.
void setColour(cairo_t* cr, std::uint32_t rgb, double alpha = 1)
{
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
}

// The first letter of each of the first two words ("Anbei United" gives "AU").
std::string initials(const std::string& name)
{
    std::string result;
    bool start = true;
    for (char c : name) {
        if (c == ' ') {
            start = true;
            continue;
        }
        if (start && result.size() < 2)
            result += c;
        start = false;
    }
    // An empty name, or one of spaces alone, leaves no letters.
    return result.empty() ? "FC" : result;
}

// Cairo calls this once for each chunk of the PNG, so it must add to the string and not replace
// it.
cairo_status_t append(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Only sets the path; the caller fills it. A larger inset gives a smaller shield, so filling at 4
// and then at 9 leaves a dark rim.
void shield(cairo_t* cr, double inset)
{
    double s = TeamLogo::size;
    cairo_new_path(cr);
    cairo_move_to(cr, s * 0.5, inset);
    cairo_curve_to(cr, s * 0.68, s * 0.1 + inset * 0.5, s * 0.82, s * 0.12 + inset * 0.5, s - inset - s * 0.08, s * 0.14 + inset * 0.3);
    cairo_curve_to(cr, s - inset - s * 0.06, s * 0.55, s * 0.78, s * 0.8, s * 0.5, s - inset);
    cairo_curve_to(cr, s * 0.22, s * 0.8, inset + s * 0.06, s * 0.55, inset + s * 0.08, s * 0.14 + inset * 0.3);
    cairo_curve_to(cr, s * 0.18, s * 0.12 + inset * 0.5, s * 0.32, s * 0.1 + inset * 0.5, s * 0.5, inset);
    cairo_close_path(cr);
}

}

std::string TeamLogo::draw(const std::string& englishName, const std::uint32_t colours[2])
{
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size), cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface.get()), cairo_destroy);
    cairo_t* cr = context.get();
    double s = size;

    // Outline, then the field in the first colour with a band of the second.
    shield(cr, 4);
    cairo_set_source_rgb(cr, 0.15, 0.17, 0.2);
    cairo_fill(cr);
    shield(cr, 9);
    setColour(cr, colours[0]);
    // The path is kept because the clip below needs it to hold the band inside the shield.
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    setColour(cr, colours[1]);
    cairo_move_to(cr, s * 0.3, 0);
    cairo_line_to(cr, s * 0.55, 0);
    cairo_line_to(cr, s * 0.7, s);
    cairo_line_to(cr, s * 0.45, s);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);

    // The initials, white on a dark edge so they read on any colour.
    std::string letters = initials(englishName);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, s * 0.3);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, letters.c_str(), &extents);
    // Centres the ink: with s 100, width 40 and bearing 2, x is 28 and the ink spans 30 to 70.
    double x = (s - extents.width) / 2 - extents.x_bearing;
    double y = s * 0.52 - extents.height / 2 - extents.y_bearing;
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, letters.c_str());
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
    cairo_set_line_width(cr, s * 0.035);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);

    cairo_surface_flush(surface.get());
    std::string bytes;
    cairo_surface_write_to_png_stream(surface.get(), append, &bytes);
    return bytes;
}

std::shared_ptr<const std::string> TeamLogo::png(const std::string& key, const std::string& englishName, const std::uint32_t colours[2])
{
    {
        std::lock_guard lock(m_mutex);
        if (auto found = m_cache.find(key); found != m_cache.end())
            return found->second;
    }
    // Drawn without the lock, so other badges need not wait. Two callers may draw the same key;
    // emplace keeps the first and both return that one.
    auto drawn = std::make_shared<const std::string>(draw(englishName, colours));
    std::lock_guard lock(m_mutex);
    return m_cache.emplace(key, drawn).first->second;
}

}
