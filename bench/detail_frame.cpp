// The match detail from the bytes of its answer to its first full frame, at 375 x 667 points and
// two pixels a point: the answer is read into the detail record, a new detail screen takes it
// (head, tab bar, the events tab), lays out and is drawn by the renderer, which lives on as the
// window host's does. Against it, side by side in interleaved rounds: a bare simdjson parse of the
// same bytes plus the same screen drawn directly with cairo and pango from drawing orders collected
// once (bench/BareDrawing.h: the same fills, borders, texts, gradients and pictures), its texts laid
// out by pango as they are drawn, since nobody has shaped a new screen's texts yet. Prints both and
// the ratio (the goal is at most 2x); for information, also the bare drawing with its texts laid
// out beforehand. Time is the thread's CPU time.
#include "bench/BareDrawing.h"
#include "bench/SideBySide.h"
#include "detail/RaceDetailViewController.h"
#include "kit/base/Clock.h"
#include "kit/base/JsonDocument.h"
#include "kit/base/RunLoop.h"
#include "kit/render/Renderer.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"
#include "service/models/ResRaceDetailData.h"
#include "viewer/SampleService.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <cstdio>
#include <cstring>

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

cairo_surface_t* makeSurface()
{
    const auto size = kit::Screen::mainScreen().bounds().size;
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(size.width * Scale), static_cast<int>(size.height * Scale));
}

// A bare parse of the bytes, then the screen drawn from its drawing orders collected once.
struct Bare {
    explicit Bare(benchsupport::BareDrawing::Texts texts = benchsupport::BareDrawing::Texts::LaidOutEachTime)
        : drawing(*screen.window, Scale, texts)
    {
    }
    Screen screen = firstFrame(answerBytes());
    benchsupport::BareDrawing drawing;
    cairo_surface_t* surface = makeSurface();
    simdjson::dom::parser parser;

    ~Bare()
    {
        cairo_surface_destroy(surface);
        screen.window->setRootViewController(nullptr);
    }
    void run()
    {
        const std::string& bytes = answerBytes();
        auto parsed = parser.parse(bytes.data(), bytes.size());
        benchmark::DoNotOptimize(parsed);
        cairo_t* cr = cairo_create(surface);
        drawing.draw(cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
    }
};

// A new screen from the bytes, laid out and drawn by the renderer, which lives on from frame to
// frame as the window host's does. The screen is then closed and its first load's delay passes, as
// when a user opens a match and goes back at once: nothing of it is left for the next round.
struct FirstFrame {
    kit::Renderer renderer;
    cairo_surface_t* surface = makeSurface();

    ~FirstFrame() { cairo_surface_destroy(surface); }
    void run()
    {
        auto screen = firstFrame(answerBytes());
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, Scale, Scale);
        renderer.drawView(cr, *screen.window);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        screen.window->setRootViewController(nullptr);
        screen = {};
        kit::RunLoop::main().advance(RaceDetailViewController::FirstLoadDelay);
    }
};

void BM_BareParseAndDirectDrawing(benchmark::State& state)
{
    Bare bare;
    for (auto _ : state) {
        bare.run();
        benchmark::ClobberMemory();
    }
    state.counters["orders"] = static_cast<double>(bare.drawing.orders());
}

void BM_AnswerToFirstFrame(benchmark::State& state)
{
    FirstFrame frame;
    for (auto _ : state) {
        frame.run();
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_BareParseAndDirectDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnswerToFirstFrame)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    bool single = false;
    for (int i = 1; i < argc; ++i)
        single = single || std::strncmp(argv[i], "--benchmark_filter", 18) == 0;
    benchmark::Initialize(&argc, argv);
    // Time as the run loop sees it moves only when a round says so.
    kit::Clock::setCurrent(std::make_shared<kit::ManualClock>());
    kit::RunLoop::main().becomeMainThread();
    if (answerBytes().empty()) {
        std::fprintf(stderr, "the sample answer race/view was not found\n");
        return 1;
    }
    const auto size = kit::Screen::mainScreen().bounds().size;
    std::printf("match detail: %zu answer bytes, %.0fx%.0f points at %.0fx\n", answerBytes().size(), size.width, size.height, Scale);
    if (single) {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
    Bare bare;
    Bare shaped(benchsupport::BareDrawing::Texts::LaidOutOnce);
    FirstFrame frame;
    {
        // The same screen through both, pixel by pixel.
        frame.run();
        bare.run();
        std::printf("bare drawing: %zu orders; pixels differing from the renderer's by more than 2 in a channel: %.3f%%\n",
            bare.drawing.orders(), 100 * benchsupport::differingShare(frame.surface, bare.surface));
    }
    benchsupport::SideBySide frames("the match detail from its answer's bytes to its first frame", benchsupport::Timing::ThreadCpu);
    frames.add("bare simdjson parse + cairo and pango drawing", [&] { bare.run(); });
    frames.add("the same, texts laid out beforehand", [&] { shaped.run(); });
    frames.add("answer to first frame (decode, layout, draw)", [&] { frame.run(); });
    frames.run();
    frames.printGoal("answer to first frame / bare parse and drawing", "answer to first frame (decode, layout, draw)", 2);
    benchmark::Shutdown();
    return 0;
}
