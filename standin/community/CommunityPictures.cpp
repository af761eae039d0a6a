/*
 * Serves the community's pictures over four path prefixes and draws those that no user posted. A
 * request reaches news or product, which checks the name, works out a size and a seed, and hands a
 * draw lambda to cached. That returns the stored PNG or runs the lambda, outside the lock, and
 * keeps the result. The draw functions are static and touch no member, so the mutex has only the
 * map to guard. Seeds come from names, so a picture dropped from the cache can be drawn again
 * alike.
 */
#include "standin/community/CommunityPictures.h"

#include "standin/Context.h"
#include "standin/Random.h"
#include "standin/community/CommunityPaths.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace standin {

namespace {

constexpr double Pi = 3.14159265358979323846;
// Generated pictures kept at most; the oldest names go first past it (by name order: cheap).
constexpr std::size_t CacheLimit = 600;

// cairo calls this several times for one picture, each time with the next piece of the PNG;
// closure is the string that png passes in.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    // The length is given because PNG data holds zero bytes, at which a C string would end.
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Encodes in memory and leaves the surface to the caller, who still has to destroy it.
std::string png(cairo_surface_t* surface)
{
    std::string bytes;
    cairo_surface_write_to_png_stream(surface, appendBytes, &bytes);
    return bytes;
}

// Mixes in one byte at a time, xor then multiply, in the manner of FNV-1a; overflow just wraps, as
// the type is unsigned. Unlike std::hash, the result doesn't depend on the standard library, so a
// name keeps its picture.
std::uint64_t hashOf(std::string_view text)
{
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : text)
        h = (h ^ c) * 1099511628211ULL;
    return h;
}

void centredText(cairo_t* cr, const std::string& text, double cx, double cy, double size)
{
    // Text in the service's language needs a face that has its characters.
    bool latin = std::all_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x80; });
    cairo_select_font_face(cr, latin ? "sans-serif" : "Noto Sans CJK SC", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // Text is placed by its origin on the baseline, so the bearings are taken off to centre the
    // ink itself. With cx 120, width 100 and x_bearing 2 the origin is 68 and the ink runs from 70
    // to 170.
    cairo_move_to(cr, cx - extents.width / 2 - extents.x_bearing, cy - extents.height / 2 - extents.y_bearing);
    cairo_show_text(cr, text.c_str());
}

// "g12_3_640x480.png": the size at the end of a generated picture's name; none for another name.
bool generatedSize(const std::string& name, int& width, int& height)
{
    if (name.empty() || name[0] != 'g')
        return false;
    // The last underscore starts the size, and the x is looked for after it, so earlier ones in
    // the name don't matter. In "g12_3_640x480.png" they are at 5 and 9 and the dot at 13, which
    // gives "640" and "480".
    auto underscore = name.rfind('_');
    auto x = name.find('x', underscore == std::string::npos ? 0 : underscore);
    auto dot = name.rfind(".png");
    if (underscore == std::string::npos || x == std::string::npos || dot == std::string::npos || dot < x)
        return false;
    width = std::atoi(name.substr(underscore + 1, x - underscore - 1).c_str());
    height = std::atoi(name.substr(x + 1, dot - x - 1).c_str());
    // The range bounds the memory of a surface, refuses text that atoi turns into 0, and keeps
    // news from dividing by a zero width.
    return width >= 16 && width <= 2048 && height >= 16 && height <= 2048;
}

}

// The handlers capture this, so the object has to outlive the table's use of them.
void CommunityPictures::registerOn(OperationTable& table)
{
    table.addResource(CommunityPaths::newsPicture, [this](const Call& c) { return news(c, false); });
    table.addResource(CommunityPaths::newsThumbnail, [this](const Call& c) { return news(c, true); });
    table.addResource(CommunityPaths::productPicture, [this](const Call& c) { return product(c, false); });
    table.addResource(CommunityPaths::productBanner, [this](const Call& c) { return product(c, true); });
}

template<typename Draw>
std::shared_ptr<const std::string> CommunityPictures::cached(const std::string& key, Draw draw)
{
    {
        // The inner block ends this lock before the drawing starts. A shared pointer is returned,
        // so bytes still being sent survive their removal from the map.
        std::lock_guard lock(m_mutex);
        if (auto it = m_cache.find(key); it != m_cache.end())
            return it->second;
    }
    // Drawn outside the lock; two first requests may both draw, the same bytes either way.
    auto bytes = std::make_shared<const std::string>(draw());
    std::lock_guard lock(m_mutex);
    // Keys start with "b ", "f ", "p " or "t ", so in name order banners go first and thumbnails
    // last.
    if (m_cache.size() >= CacheLimit)
        m_cache.erase(m_cache.begin());
    // If another request stored the key meanwhile, emplace keeps that entry and this caller uses
    // its own copy.
    m_cache.emplace(key, bytes);
    return bytes;
}

Answer CommunityPictures::news(const Call& call, bool thumbnail)
{
    const std::string& name = call.path;
    // A picture a user posted ("u/" and its file's name): the bytes as they came, for the picture
    // and its thumbnail alike.
    if (name.starts_with(CommunityPaths::uploadedPrefix)) {
        // Sent from its file, as the client takes it: a big picture asked for by many is never read
        // into memory for each.
        auto picture = std::string_view(name).substr(std::string_view(CommunityPaths::uploadedPrefix).size());
        if (auto answer = m_context.uploads().answer(picture, name.ends_with(".png") ? "image/png" : "image/jpeg"))
            return std::move(*answer);
        return Answer::failure(404, "图片不存在", 404);
    }
    int width = 0, height = 0;
    if (!generatedSize(name, width, height))
        return Answer::failure(404, "图片不存在", 404);
    if (thumbnail) {
        // Needs the old width, so it comes before the width is replaced: 640x480 becomes 200x150,
        // and 1920x16 would give 1 and is raised to 16.
        height = std::max(16, height * thumbnailWidth / width);
        width = thumbnailWidth;
    }
    // The seed leaves out the size asked for, so a thumbnail shows the same scene as its full
    // picture.
    auto key = hashOf(name);
    return Answer::raw("image/png", cached((thumbnail ? "t " : "f ") + name, [&] { return drawScene(key, width, height); }));
}

Answer CommunityPictures::product(const Call& call, bool banner)
{
    auto dot = call.path.rfind(".png");
    const auto* item = dot == std::string::npos ? nullptr : m_store.product(call.path.substr(0, dot));
    // A missing ".png" leaves item null and is caught first; the second test refuses text after
    // the ending.
    if (!item || dot + 4 != call.path.size())
        return Answer::failure(404, "图片不存在", 404);
    std::string name = item->name;
    int width = banner ? 640 : 240;
    int height = banner ? 240 : 240;
    return Answer::raw("image/png", cached((banner ? "b " : "p ") + call.path, [&] { return drawProduct(name, hashOf(name), width, height); }));
}

// Places and sizes are fractions of the width and height, so one key gives the same layout at
// another size. Adding or moving a random draw changes what is drawn after it.
std::string CommunityPictures::drawScene(std::uint64_t key, int width, int height)
{
    auto* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    auto* cr = cairo_create(surface);
    Random random(key, "scene");
    double w = width, h = height;
    // Sky and stands, then the pitch in stripes.
    auto* sky = cairo_pattern_create_linear(0, 0, 0, h * 0.4);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.1 + random.unit() * 0.2, 0.2 + random.unit() * 0.3, 0.45 + random.unit() * 0.4);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.55, 0.6, 0.7);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    double pitchTop = h * (0.3 + random.unit() * 0.15);
    for (int i = 0; i < 8; ++i) {
        double shade = i % 2 ? 0.5 : 0.56;
        cairo_set_source_rgb(cr, 0.12, shade, 0.2);
        // The extra pixel overlaps the next stripe and hides the seam between them.
        cairo_rectangle(cr, 0, pitchTop + i * (h - pitchTop) / 8, w, (h - pitchTop) / 8 + 1);
        cairo_fill(cr);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_set_line_width(cr, std::max(1.5, w / 300));
    cairo_move_to(cr, w * 0.5, pitchTop);
    cairo_line_to(cr, w * 0.5, h);
    cairo_stroke(cr);
    // The squashed scale shapes the circle's path only; it is undone before the stroke so that the
    // line keeps an even thickness.
    cairo_save(cr);
    cairo_translate(cr, w * 0.5, pitchTop + (h - pitchTop) * 0.55);
    cairo_scale(cr, 1, 0.4);
    cairo_arc(cr, 0, 0, w * 0.15, 0, 2 * Pi);
    cairo_restore(cr);
    cairo_stroke(cr);
    // Floodlights.
    for (int i = 0; i < 2; ++i) {
        double x = i ? w * 0.9 : w * 0.1;
        cairo_set_source_rgba(cr, 1, 1, 0.85, 0.9);
        cairo_arc(cr, x, h * 0.08, w * 0.02, 0, 2 * Pi);
        cairo_fill(cr);
    }
    // Players of two sides and the ball.
    double team[2][3];
    for (auto& side : team)
        for (auto& c : side)
            c = random.unit();
    auto players = random.between(3, 9);
    for (std::int64_t i = 0; i < players; ++i) {
        const double* c = team[i % 2];
        double x = w * (0.05 + random.unit() * 0.9);
        double y = pitchTop + (h - pitchTop) * (0.15 + random.unit() * 0.75);
        // Players lower on the pitch look nearer: the factor runs from 0.75 to 1.5, so at a height
        // of 480 the size goes from 18 to 36.
        double size = h * 0.05 * (0.6 + (y - pitchTop) / (h - pitchTop));
        cairo_set_source_rgb(cr, c[0], c[1], c[2]);
        cairo_rectangle(cr, x - size * 0.4, y - size * 1.6, size * 0.8, size * 1.2);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.95, 0.8, 0.65);
        cairo_arc(cr, x, y - size * 1.9, size * 0.32, 0, 2 * Pi);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_rectangle(cr, x - size * 0.35, y - size * 0.4, size * 0.7, size * 0.4);
        cairo_fill(cr);
    }
    double bx = w * (0.2 + random.unit() * 0.6), by = pitchTop + (h - pitchTop) * (0.3 + random.unit() * 0.6);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_arc(cr, bx, by, h * 0.018, 0, 2 * Pi);
    cairo_fill(cr);
    std::string bytes = png(surface);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return bytes;
}

std::string CommunityPictures::drawProduct(const std::string& name, std::uint64_t key, int width, int height)
{
    auto* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    auto* cr = cairo_create(surface);
    Random random(key, "product");
    auto* fill = cairo_pattern_create_linear(0, 0, width, height);
    cairo_pattern_add_color_stop_rgb(fill, 0, 0.03, 0.5, 0.36);
    cairo_pattern_add_color_stop_rgb(fill, 1, 0.1 + random.unit() * 0.3, 0.3 + random.unit() * 0.3, 0.5 + random.unit() * 0.4);
    cairo_set_source(cr, fill);
    cairo_paint(cr);
    cairo_pattern_destroy(fill);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.2);
    cairo_arc(cr, width * 0.75, height * 0.5, height * 0.45, 0, 2 * Pi);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // Long names shrink to fit. The length is in bytes, so on a 240x240 picture a 12-byte name
    // gets min(33.6, 32) = 32; the floor of 6 also covers an empty name.
    centredText(cr, name, width / 2.0, height / 2.0, std::min(height * 0.14, width * 1.6 / std::max<double>(6, static_cast<double>(name.size()))));
    std::string bytes = png(surface);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return bytes;
}

}
