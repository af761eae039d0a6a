// One frame of the live list while it scrolls, at 375 x 667 points and two pixels a point: the
// table moves on, its rows are reused and filled, laid out and drawn by the renderer. Against it,
// side by side in interleaved rounds, the same screen drawn directly with cairo and pango from a
// flat list of drawing orders collected once (bench/BareDrawing.h): the same backgrounds, borders,
// texts (laid out once), gradients and pictures (rasterised once at their pixel size, then copied).
// Prints the share of pixels in which the two pictures differ, both times per frame, and the
// frame's cost as a multiple of the bare drawing (goal: at most 1.5x). Time is the thread's CPU
// time. `--benchmark_filter=...` runs the single Google Benchmark pieces instead.
#include "bench/LiveListLoading.h"
#include "bench/SampleNames.h"
#include "bench/ScrollingFrame.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"
#include "races/LiveBroadcastViewController.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>

namespace {

constexpr int Matches = 500;

// The live feed of every match, as the service sends it.
std::string sampleFeed()
{
    using benchsupport::leagueName;
    using benchsupport::teamName;
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < Matches; ++i) {
        std::string id = std::to_string(5000000 + i);
        rows.push_back({
            { "id", id },
            { "status", i % 90 + 1 },
            { "f", i % 4 },
            { "host", { { "i", id + "1" }, { "n", teamName(2 * i) } } },
            { "guest", { { "i", id + "2" }, { "n", teamName(2 * i + 1) } } },
            { "league", { { "i", std::to_string(100 + i / 6) }, { "fn", leagueName(i / 6) } } },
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

    Screen()
    {
        window = std::make_shared<kit::Window>(kit::Screen::mainScreen().bounds());
        window->setBackgroundColor(kit::Color::colorWithHexRGB("0B5E46"));
        window->makeKeyAndVisible();
        list = std::make_shared<LiveBroadcastViewController>();
        list->setFilterBy(RaceQuickFilter::All);
        window->setRootViewController(list);
        if (!loadLiveList(*list, sampleFeed()))
            std::fprintf(stderr, "the live list did not load its matches\n");
        window->layoutIfNeeded();
        list->tableView().layoutIfNeeded();
    }
    ~Screen() { window->setRootViewController(nullptr); }
    kit::TableView& table() { return list->tableView(); }
};

using Scrolling = benchsupport::Scrolling<Screen>;
using Bare = benchsupport::Bare<Screen>;

void BM_BareDrawing(benchmark::State& state)
{
    Bare bare;
    for (auto _ : state) {
        bare.draw();
        benchmark::ClobberMemory();
    }
    state.counters["orders"] = static_cast<double>(bare.drawing.orders());
}

void BM_ScrollingFrame(benchmark::State& state)
{
    Scrolling scrolling;
    for (auto _ : state) {
        scrolling.move();
        scrolling.draw();
        benchmark::ClobberMemory();
    }
}

// The list's own share of a frame: moving on, reusing, filling and laying out rows, no drawing.
void BM_ScrollingLayoutOnly(benchmark::State& state)
{
    Scrolling scrolling;
    for (auto _ : state) {
        scrolling.move();
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_BareDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollingFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollingLayoutOnly)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    bool single = false;
    for (int i = 1; i < argc; ++i)
        single = single || std::strncmp(argv[i], "--benchmark_filter", 18) == 0;
    benchmark::Initialize(&argc, argv);
    const auto size = kit::Screen::mainScreen().bounds().size;
    std::printf("live list: %d matches, %.0fx%.0f points at %.0fx\n", Matches, size.width, size.height, benchsupport::FrameScale);
    if (single) {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }

    benchsupport::compareScrollingFrame<Screen>("one frame of the live list while it scrolls", 1.5);
    benchmark::Shutdown();
    return 0;
}
