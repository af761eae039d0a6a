// The match detail from the bytes of its answer to its first full frame, at 375 x 667 points and
// two pixels a point: the answer is read into the detail record, a new detail screen takes it
// (head, tab bar, the events tab), lays out and is drawn by the renderer. Against it, side by side:
// a bare simdjson parse of the same bytes plus the same screen drawn directly with cairo and pango
// from a flat list of its rectangles and texts (layouts made once). Prints both and the ratio (the
// goal is at most 2x).
#include "app/SampleService.h"
#include "bench/RateReporter.h"
#include "detail/RaceDetailViewController.h"
#include "kit/base/JsonDocument.h"
#include "kit/render/Renderer.h"
#include "kit/ui/Label.h"
#include "kit/ui/PangoTextMeasurer.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"
#include "service/models/ResRaceDetailData.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <nlohmann/json.hpp>
#include <pango/pangocairo.h>
#include <simdjson.h>

#include <cstdio>
#include <vector>

namespace {

constexpr double Scale = 2.0;

// The sample answer of the live match, as the service sends it.
const std::string& answerBytes()
{
    static const std::string bytes = [] {
        auto answer = SampleService::answer("race/view");
        return answer ? answer->dump() : std::string();
    }();
    return bytes;
}

struct Screen {
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<RaceDetailViewController> detail;
};

// A new detail screen in a window, given the record read from the bytes, laid out.
Screen firstFrame(const std::string& bytes)
{
    Screen screen;
    screen.window = std::make_shared<kit::Window>(kit::Screen::mainScreen().bounds());
    screen.detail = std::make_shared<RaceDetailViewController>();
    screen.detail->setRaceId("1001");
    screen.window->setRootViewController(screen.detail);
    auto document = kit::JsonDocument::parse(bytes);
    if (document.ok())
        screen.detail->setRaceDetailData(ResRaceDetailData::initWithDictionary(&document.value().root()));
    auto& view = screen.detail->raceDetailView();
    view.contentView()->setHidden(false);
    view.toolbar()->setSelectedIndex(0);
    screen.window->layoutIfNeeded();
    return screen;
}

// The screen as flat drawing orders, in window coordinates.
struct Drawing {
    struct Fill {
        kit::Rect rect;
        kit::Color color;
    };
    struct Text {
        PangoLayout* layout = nullptr;
        kit::Point origin;
        kit::Color color;
    };
    std::vector<Fill> fills;
    std::vector<Text> texts;

    ~Drawing()
    {
        for (auto& text : texts)
            g_object_unref(text.layout);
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
        for (const auto& subview : view.subviews())
            collect(context, *subview, alpha);
    }

    void draw(cairo_t* cr) const
    {
        for (const auto& fill : fills) {
            cairo_set_source_rgba(cr, fill.color.red, fill.color.green, fill.color.blue, fill.color.alpha);
            cairo_rectangle(cr, fill.rect.x(), fill.rect.y(), fill.rect.width(), fill.rect.height());
            cairo_fill(cr);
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

void BM_BareParseAndDirectDrawing(benchmark::State& state)
{
    const std::string& bytes = answerBytes();
    auto screen = firstFrame(bytes);
    cairo_surface_t* surface = makeSurface();
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    Drawing drawing;
    drawing.collect(context, *screen.window, 1.0);
    simdjson::dom::parser parser;
    for (auto _ : state) {
        auto parsed = parser.parse(bytes.data(), bytes.size());
        benchmark::DoNotOptimize(parsed);
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, Scale, Scale);
        drawing.draw(cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        benchmark::ClobberMemory();
    }
    state.counters["primitives"] = static_cast<double>(drawing.fills.size() + drawing.texts.size());
    state.SetItemsProcessed(int64_t(state.iterations()));
    g_object_unref(context);
    cairo_surface_destroy(surface);
    screen.window->setRootViewController(nullptr);
}

void BM_AnswerToFirstFrame(benchmark::State& state)
{
    const std::string& bytes = answerBytes();
    cairo_surface_t* surface = makeSurface();
    for (auto _ : state) {
        auto screen = firstFrame(bytes);
        kit::Renderer renderer;
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, Scale, Scale);
        renderer.drawView(cr, *screen.window);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        screen.window->setRootViewController(nullptr);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    cairo_surface_destroy(surface);
}

BENCHMARK(BM_BareParseAndDirectDrawing)->MinTime(2.0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AnswerToFirstFrame)->MinTime(2.0)->Unit(benchmark::kMillisecond)->UseRealTime();

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (answerBytes().empty()) {
        std::fprintf(stderr, "the sample answer race/view was not found\n");
        return 1;
    }
    const auto size = kit::Screen::mainScreen().bounds().size;
    std::printf("match detail: %zu answer bytes, %.0fx%.0f points at %.0fx\n", answerBytes().size(), size.width, size.height, Scale);
    RateReporter reporter("items_per_second");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double bare = reporter.rate("BM_BareParseAndDirectDrawing");
    double frame = reporter.rate("BM_AnswerToFirstFrame");
    if (bare > 0 && frame > 0)
        std::printf("answer to first frame costs %.2fx a bare parse plus direct drawing (goal: at most 2x)\n", bare / frame);
    benchmark::Shutdown();
    return 0;
}
