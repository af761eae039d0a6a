// One frame of the live list while it scrolls, at 375 x 667 points and two pixels a point: the
// table moves on, its rows are reused and filled, laid out and drawn by the renderer. Against it,
// the same screen drawn directly with cairo and pango from a flat list of its rectangles, texts
// (layouts made once) and pictures, collected once. Prints both and the frame's cost as a multiple
// of the direct drawing (the goal is at most 1.5x), and the share of a frame the list's own work
// (reuse, filling, layout) takes.
#include "bench/LiveListLoading.h"
#include "bench/RateReporter.h"
#include "kit/render/Renderer.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/PangoTextMeasurer.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"
#include "races/LiveBroadcastViewController.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <nlohmann/json.hpp>
#include <pango/pangocairo.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int Matches = 500;
constexpr double Scale = 2.0;
// How far the list moves between two frames (points): a brisk flick at 60 frames a second.
constexpr double ScrollStep = 13;

// The live feed of every match, as the service sends it.
std::string sampleFeed()
{
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < Matches; ++i) {
        std::string id = std::to_string(5000000 + i);
        rows.push_back({
            { "id", id },
            { "status", i % 90 + 1 },
            { "f", i % 4 },
            { "host", { { "i", id + "1" }, { "n", "鹿川流浪者" } } },
            { "guest", { { "i", id + "2" }, { "n", "华丹城" } } },
            { "league", { { "i", std::to_string(100 + i / 6) }, { "fn", "维索超级联赛" } } },
            { "rd", { { "hg", i % 3 }, { "gg", i % 2 }, { "hc", i % 9 }, { "gc", i % 7 }, { "hy", i % 3 }, { "gy", 0 }, { "hr", i % 5 == 0 }, { "gr", 0 } } },
            { "sd", { { "f", { { "hrf", "0.5" }, { "hdx", "2.5" }, { "hcb", "9.5" } } } } },
            { "ld", { { "f", { { "hrf", "0.25" }, { "hdx", "2.75" }, { "hcb", "10" } } } } },
            { "events_graph", { { "ml", 90 }, { "status", i % 90 + 1 }, { "events", { { { "status", 12 }, { "type", "host_goal" } }, { { "status", 40 }, { "type", "red_card" } } } } } },
        });
    }
    return nlohmann::json { { "result", "ok" }, { "mt", "1" }, { "rs", std::move(rows) } }.dump();
}

struct Screen {
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<LiveBroadcastViewController> list;
};

Screen makeScreen()
{
    Screen screen;
    screen.window = std::make_shared<kit::Window>(kit::Screen::mainScreen().bounds());
    screen.window->setBackgroundColor(kit::Color::colorWithHexRGB("0B5E46"));
    screen.window->makeKeyAndVisible();
    screen.list = std::make_shared<LiveBroadcastViewController>();
    screen.list->setFilterBy(4);
    screen.window->setRootViewController(screen.list);
    if (!loadLiveList(*screen.list, sampleFeed()))
        std::fprintf(stderr, "the live list did not load its matches\n");
    screen.window->layoutIfNeeded();
    screen.list->tableView().layoutIfNeeded();
    return screen;
}

// The screen as flat drawing orders, in window coordinates.
struct Drawing {
    struct Fill {
        kit::Rect rect;
        kit::Color color;
        bool round = false;
    };
    struct Text {
        PangoLayout* layout = nullptr;
        kit::Point origin;
        kit::Color color;
    };
    struct Picture {
        cairo_surface_t* surface = nullptr;
        kit::Rect rect;
    };
    std::vector<Fill> fills;
    std::vector<Text> texts;
    std::vector<Picture> pictures;

    ~Drawing()
    {
        for (auto& text : texts)
            g_object_unref(text.layout);
        for (auto& picture : pictures)
            cairo_surface_destroy(picture.surface);
    }

    void collect(PangoContext* context, const kit::View& view, double alpha)
    {
        if (view.isHidden() || view.alpha() <= 0)
            return;
        alpha *= view.alpha();
        kit::Rect rect = view.convertRectTo(view.bounds(), nullptr);
        if (const auto& background = view.backgroundColor(); background && background->alpha > 0) {
            kit::Color color = *background;
            color.alpha *= alpha;
            fills.push_back({ rect, color });
        }
        if (auto* label = dynamic_cast<const kit::Label*>(&view); label && label->text() && !label->text()->empty()) {
            PangoLayout* layout = pango_layout_new(context);
            PangoFontDescription* description = pango_font_description_new();
            pango_font_description_set_family(description, kit::PangoTextMeasurer::FontFamily);
            pango_font_description_set_weight(description, label->font().isBold() ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
            pango_font_description_set_absolute_size(description, label->font().pointSize() * PANGO_SCALE);
            pango_layout_set_font_description(layout, description);
            pango_font_description_free(description);
            pango_layout_set_text(layout, label->text()->c_str(), -1);
            pango_layout_set_width(layout, static_cast<int>(rect.width() * PANGO_SCALE));
            pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
            kit::Color color = label->textColor();
            color.alpha *= alpha;
            texts.push_back({ layout, rect.origin, color });
        }
        if (auto* imageView = dynamic_cast<const kit::ImageView*>(&view); imageView && imageView->image()) {
            const auto& image = *imageView->image();
            if (!image.file().empty()) {
                cairo_surface_t* surface = cairo_image_surface_create_from_png(image.file().c_str());
                pictures.push_back({ surface, rect });
            } else if (image.placeholder()) {
                kit::Color color = image.placeholder()->color;
                color.alpha *= alpha;
                fills.push_back({ rect, color, image.placeholder()->shape == kit::Image::Shape::Circle });
            }
        }
        for (const auto& subview : view.subviews())
            collect(context, *subview, alpha);
    }

    void draw(cairo_t* cr, double dy) const
    {
        cairo_translate(cr, 0, dy);
        for (const auto& fill : fills) {
            cairo_set_source_rgba(cr, fill.color.red, fill.color.green, fill.color.blue, fill.color.alpha);
            if (fill.round) {
                cairo_new_path(cr);
                cairo_arc(cr, fill.rect.midX(), fill.rect.midY(), fill.rect.width() / 2, 0, 2 * G_PI);
            } else {
                cairo_rectangle(cr, fill.rect.x(), fill.rect.y(), fill.rect.width(), fill.rect.height());
            }
            cairo_fill(cr);
        }
        for (const auto& picture : pictures) {
            int w = cairo_image_surface_get_width(picture.surface);
            int h = cairo_image_surface_get_height(picture.surface);
            if (w <= 0 || h <= 0)
                continue;
            cairo_save(cr);
            cairo_translate(cr, picture.rect.x(), picture.rect.y());
            cairo_scale(cr, picture.rect.width() / w, picture.rect.height() / h);
            cairo_set_source_surface(cr, picture.surface, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        for (const auto& text : texts) {
            cairo_set_source_rgba(cr, text.color.red, text.color.green, text.color.blue, text.color.alpha);
            cairo_move_to(cr, text.origin.x, text.origin.y);
            pango_cairo_show_layout(cr, text.layout);
        }
    }
};

cairo_surface_t* makeSurface()
{
    const auto size = kit::Screen::mainScreen().bounds().size;
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(size.width * Scale), static_cast<int>(size.height * Scale));
}

void BM_DirectDrawing(benchmark::State& state)
{
    auto screen = makeScreen();
    cairo_surface_t* surface = makeSurface();
    PangoFontMap* fontMap = pango_cairo_font_map_get_default();
    PangoContext* context = pango_font_map_create_context(fontMap);
    Drawing drawing;
    drawing.collect(context, *screen.window, 1.0);
    size_t turn = 0;
    for (auto _ : state) {
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, Scale, Scale);
        drawing.draw(cr, -static_cast<double>(turn++ % 2));
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        benchmark::ClobberMemory();
    }
    state.counters["primitives"] = static_cast<double>(drawing.fills.size() + drawing.texts.size() + drawing.pictures.size());
    state.SetItemsProcessed(int64_t(state.iterations()));
    g_object_unref(context);
    cairo_surface_destroy(surface);
    screen.window->setRootViewController(nullptr);
}

void BM_ScrollingFrame(benchmark::State& state)
{
    auto screen = makeScreen();
    auto& table = screen.list->tableView();
    const double bottom = table.contentSize().height - table.frame().height();
    cairo_surface_t* surface = makeSurface();
    kit::Renderer renderer;
    double y = 0;
    for (auto _ : state) {
        y = y + ScrollStep > bottom ? 0 : y + ScrollStep;
        table.setContentOffset({ 0, y });
        screen.window->layoutIfNeeded();
        table.layoutIfNeeded();
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, Scale, Scale);
        renderer.drawView(cr, *screen.window);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    cairo_surface_destroy(surface);
    screen.window->setRootViewController(nullptr);
}

// The list's own share of a frame: moving on, reusing, filling and laying out rows, no drawing.
void BM_ScrollingLayoutOnly(benchmark::State& state)
{
    auto screen = makeScreen();
    auto& table = screen.list->tableView();
    const double bottom = table.contentSize().height - table.frame().height();
    double y = 0;
    for (auto _ : state) {
        y = y + ScrollStep > bottom ? 0 : y + ScrollStep;
        table.setContentOffset({ 0, y });
        screen.window->layoutIfNeeded();
        table.layoutIfNeeded();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    screen.window->setRootViewController(nullptr);
}

BENCHMARK(BM_DirectDrawing)->MinTime(2.0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScrollingFrame)->MinTime(2.0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScrollingLayoutOnly)->MinTime(2.0)->Unit(benchmark::kMillisecond)->UseRealTime();

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const auto size = kit::Screen::mainScreen().bounds().size;
    std::printf("live list: %d matches, %.0fx%.0f points at %.0fx\n", Matches, size.width, size.height, Scale);
    RateReporter reporter("items_per_second");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double direct = reporter.rate("BM_DirectDrawing");
    double frame = reporter.rate("BM_ScrollingFrame");
    if (direct > 0 && frame > 0)
        std::printf("one scrolling frame costs %.2fx drawing the same screen directly (goal: at most 1.5x)\n", direct / frame);
    if (double layout = reporter.rate("BM_ScrollingLayoutOnly"); frame > 0 && layout > 0)
        std::printf("of a frame, the list's reuse, filling and layout take %.0f%%, drawing the rest\n", 100.0 * frame / layout);
    benchmark::Shutdown();
    return 0;
}
