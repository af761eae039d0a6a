#include "standin/core/AvatarPainter.h"

#include <cairo.h>

#include <cctype>
#include <cmath>

namespace standin::core {

namespace {

cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

struct Colour {
    double r, g, b;
};

const Colour kColours[] = { { 0.91, 0.36, 0.36 }, { 0.25, 0.59, 0.85 }, { 0.30, 0.69, 0.47 }, { 0.95, 0.61, 0.20 },
    { 0.56, 0.40, 0.78 }, { 0.17, 0.67, 0.70 }, { 0.84, 0.42, 0.62 }, { 0.45, 0.52, 0.60 } };

} // namespace

std::string AvatarPainter::png(std::int64_t userId, std::string_view name, int size)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    const Colour& colour = kColours[static_cast<std::size_t>(userId < 0 ? -userId : userId) % std::size(kColours)];
    const double half = size / 2.0;

    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_arc(cr, half, half, half, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    cairo_fill(cr);
    // A lighter ring inside the disc, so avatars of one colour still differ by id.
    cairo_set_line_width(cr, size / 20.0);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_arc(cr, half, half, half * (0.62 + 0.05 * static_cast<double>(userId % 5)), 0, 2 * M_PI);
    cairo_stroke(cr);

    char letter[2] = { '?', '\0' };
    if (!name.empty() && std::isalnum(static_cast<unsigned char>(name.front())))
        letter[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name.front())));
    cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size * 0.5);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, letter, &extents);
    cairo_move_to(cr, half - extents.width / 2 - extents.x_bearing, half - extents.height / 2 - extents.y_bearing);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_show_text(cr, letter);

    cairo_destroy(cr);
    std::string bytes;
    cairo_surface_write_to_png_stream(surface, appendToString, &bytes);
    cairo_surface_destroy(surface);
    return bytes;
}

} // namespace standin::core
