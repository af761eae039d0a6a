/*
 * Draws a square avatar with cairo and returns it as PNG bytes. The id picks the disc's colour and
 * the ring's radius, and the name gives the letter in the middle. Each layer is painted over the
 * one before, so the order is background, disc, ring, letter.
 */
#include "standin/core/AvatarPainter.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace standin::core {

namespace {

// Cairo hands over the PNG in pieces, so each is added to the string behind the closure.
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
    // Id 13 takes entry 13 % 8 = 5, so adding or reordering colours changes existing users'
    // avatars.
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
    // The factor runs from 0.62 to 0.82 for ids from 0 up, which keeps the ring within the disc.
    cairo_arc(cr, half, half, half * (0.62 + 0.05 * static_cast<double>(userId % 5)), 0, 2 * M_PI);
    cairo_stroke(cr);

    // The name's first character: a Latin letter or digit upper-cased, a Chinese one (or any other
    // whole UTF-8 character) as it is, in a face that has it; "?" for none.
    std::string letter = "?";
    const char* face = "Sans";
    if (!name.empty()) {
        auto first = static_cast<unsigned char>(name.front());
        // The lead byte tells the character's length: "用" starts with 0xE7 and takes 3 bytes.
        std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3
            : first >= 0xC0                                    ? 2
                                                               : 1;
        if (std::isalnum(first)) {
            letter = std::string(1, static_cast<char>(std::toupper(first)));
        } else if (length > 1 && name.size() >= length
            && std::all_of(name.begin() + 1, name.begin() + static_cast<std::ptrdiff_t>(length), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; })) {
            letter = std::string(name.substr(0, length));
            face = "Noto Sans CJK SC";
        }
    }
    cairo_select_font_face(cr, face, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size * 0.5);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, letter.c_str(), &extents);
    // Centres the inked box, not the text origin: with half 64, width 40 and bearing 4, drawing
    // starts at 40 and the ink spans 44 to 84.
    cairo_move_to(cr, half - extents.width / 2 - extents.x_bearing, half - extents.height / 2 - extents.y_bearing);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_show_text(cr, letter.c_str());

    cairo_destroy(cr);
    std::string bytes;
    cairo_surface_write_to_png_stream(surface, appendToString, &bytes);
    cairo_surface_destroy(surface);
    return bytes;
}

} // namespace standin::core
