// The bare side of bench_start_up (which starts it): a window of SDL drawn with cairo and pango that
// fetches the live feed from the address it is given (libcurl, accepting gzip as the app does) on a
// thread of its own while it opens its window, as a good bare program would, reads it (simdjson's
// DOM: every value, and each match's league, teams, score and minute) and draws the rows that fit
// in its 375 x 667 window, in the app's font; then it says "rows shown" and waits to be ended. It
// uses nothing of the app, so it loads only the libraries of that work.
#include <SDL2/SDL.h>
#include <cairo.h>
#include <curl/curl.h>
#include <pango/pangocairo.h>
#include <simdjson.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int Width = 375;
constexpr int Height = 667;
constexpr double RowHeight = 60;

size_t collect(char* data, size_t size, size_t count, void* user)
{
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

struct Row {
    std::string league;
    std::string host;
    std::string guest;
    std::string score;
    std::string minute;
};

std::string textAt(simdjson::dom::element row, const char* object, const char* key)
{
    std::string_view text;
    if (row[object][key].get(text) == simdjson::SUCCESS)
        return std::string(text);
    return {};
}

std::string numberAt(simdjson::dom::element value)
{
    int64_t number = 0;
    if (value.get(number) == simdjson::SUCCESS)
        return std::to_string(number);
    std::string_view text;
    if (value.get(text) == simdjson::SUCCESS)
        return std::string(text);
    return {};
}

void show(cairo_t* cr, PangoLayout* layout, const std::string& text, double size, double x, double y, double width, PangoAlignment alignment)
{
    PangoFontDescription* font = pango_font_description_from_string("Noto Sans CJK SC");
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_alignment(layout, alignment);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
}

}

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    // The feed is fetched and read while the window opens.
    std::vector<Row> rows;
    std::thread fetch([&rows, address = argv[1]] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        CURL* easy = curl_easy_init();
        std::string body;
        curl_easy_setopt(easy, CURLOPT_URL, address);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
        if (curl_easy_perform(easy) != CURLE_OK)
            return;
        simdjson::dom::parser parser;
        simdjson::dom::element answer;
        if (parser.parse(body).get(answer) != simdjson::SUCCESS)
            return;
        simdjson::dom::array list;
        if (answer["rs"].get(list) == simdjson::SUCCESS) {
            for (simdjson::dom::element row : list) {
                Row r;
                r.league = textAt(row, "league", "n");
                r.host = textAt(row, "host", "n");
                r.guest = textAt(row, "guest", "n");
                r.score = numberAt(row["rd"]["hg"]) + " - " + numberAt(row["rd"]["gg"]);
                r.minute = numberAt(row["status"]) + "'";
                rows.push_back(std::move(r));
            }
        }
    });

    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        _exit(1);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Width, Height, SDL_WINDOW_SHOWN);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface)
        _exit(1);
    fetch.join();
    if (rows.empty())
        return 1;

    SDL_LockSurface(surface);
    cairo_surface_t* canvas = cairo_image_surface_create_for_data(static_cast<unsigned char*>(surface->pixels), CAIRO_FORMAT_RGB24, surface->w, surface->h, surface->pitch);
    cairo_t* cr = cairo_create(canvas);
    cairo_set_source_rgb(cr, 0.94, 0.95, 0.96);
    cairo_paint(cr);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    for (size_t i = 0; i < rows.size() && i * RowHeight < Height; ++i) {
        const Row& r = rows[i];
        double top = static_cast<double>(i) * RowHeight;
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, 0, top, Width, RowHeight - 1);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.62, 0.64, 0.66);
        show(cr, layout, r.league, 10, 8, top + 4, 60, PANGO_ALIGN_LEFT);
        show(cr, layout, r.minute, 10, 8, top + 20, 60, PANGO_ALIGN_LEFT);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        show(cr, layout, r.host, 13, 70, top + 18, 110, PANGO_ALIGN_RIGHT);
        show(cr, layout, r.guest, 13, 245, top + 18, 110, PANGO_ALIGN_LEFT);
        cairo_set_source_rgb(cr, 0.06, 0.69, 0.5);
        show(cr, layout, r.score, 14, 185, top + 17, 55, PANGO_ALIGN_CENTER);
    }
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(canvas);
    SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window);
    std::printf("rows shown\n");
    std::fflush(stdout);
    pause();
    return 0;
}
