// Drawing a 375 × 667 screen of 300 views, 150 of them labels (a match list: rows with league,
// time, teams, score and odds texts, badges with rounded corners, borders, separators and a
// translucent highlight), at two pixels a point, side by side in interleaved rounds with the same
// drawing done bare (bench/BareDrawing.h: cairo and pango from a list of drawing orders collected
// once, texts laid out once). Two comparisons: the full frame against the bare full drawing (goal:
// at most 1.3x), and the frame a window host draws when one score label changed (the label set,
// the tree laid out, what changed found, only its box drawn and presented to the canvas, as
// kit::FrameDrawer does for SdlHost) against the bare redraw of that box alone with the new score
// laid out, as any program showing a new text must (the orders that touch the box, under its clip;
// goal: at most 2x). Thread CPU time. `--benchmark_filter=...` runs the single Google Benchmark
// pieces instead.
#include "bench/BareDrawing.h"
#include "bench/SampleNames.h"
#include "bench/SideBySide.h"
#include "kit/render/FrameDrawer.h"
#include "kit/render/Renderer.h"
#include "kit/ui/Label.h"
#include "kit/ui/Window.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int Rows = 25;
constexpr double Scale = 2.0;

std::shared_ptr<kit::Window> makeScreen()
{
    auto window = std::make_shared<kit::Window>(kit::Rect { 0, 0, 375, 667 });
    window->setBackgroundColor(kit::Color::colorWithHexRGB("F0F2F5"));
    double rowHeight = 667.0 / Rows;
    for (int i = 0; i < Rows; ++i) {
        auto row = std::make_shared<kit::View>(kit::Rect { 0, i * rowHeight, 375, rowHeight });
        row->setBackgroundColor(kit::Color::whiteColor());
        window->addSubview(row);
        auto label = [&](kit::Rect frame, std::string text, double size, kit::TextAlignment alignment, const char* color) {
            auto l = std::make_shared<kit::Label>(frame);
            l->setText(std::move(text));
            l->setFont(kit::Font::systemFontOfSize(size));
            l->setTextAlignment(alignment);
            l->setTextColor(kit::Color::colorWithHexRGB(color));
            row->addSubview(l);
        };
        label({ 8, 2, 40, 12 }, benchsupport::leagueShortName(i), 10, kit::TextAlignment::Left, "9DA4A8");
        label({ 8, 14, 40, 11 }, std::to_string(10 + i % 12) + ":" + (i % 2 ? "30" : "00"), 9, kit::TextAlignment::Left, "9DA4A8");
        label({ 56, 5, 110, 17 }, benchsupport::teamName(2 * i), 13, kit::TextAlignment::Right, "333333");
        label({ 170, 5, 44, 17 }, std::to_string(i % 4) + " - " + std::to_string(i % 3), 14, kit::TextAlignment::Center, "10AF80");
        label({ 218, 5, 110, 17 }, benchsupport::teamName(2 * i + 1), 13, kit::TextAlignment::Left, "333333");
        label({ 332, 7, 36, 13 }, "0.5/1 半球", 9, kit::TextAlignment::Center, "F26B3A");

        auto badge = std::make_shared<kit::View>(kit::Rect { 48, 4, 6, 6 });
        badge->setBackgroundColor(kit::Color::colorWithHexRGB("F9C716"));
        badge->layer().setCornerRadius(3);
        row->addSubview(badge);
        auto framed = std::make_shared<kit::View>(kit::Rect { 330, 5, 40, 17 });
        framed->layer().setBorderWidth(0.5);
        framed->layer().setBorderColor(kit::Color::colorWithHexRGB("F26B3A"));
        framed->layer().setCornerRadius(3);
        row->addSubview(framed);
        auto separator = std::make_shared<kit::View>(kit::Rect { 8, rowHeight - 0.5, 367, 0.5 });
        separator->setBackgroundColor(kit::Color::colorWithHexRGB("E5E5E5"));
        row->addSubview(separator);
        auto highlight = std::make_shared<kit::View>(kit::Rect { 0, 0, 4, rowHeight });
        highlight->setBackgroundColor(kit::Color::colorWithHexRGB("10AF80"));
        highlight->setAlpha(i % 3 ? 0.6 : 1.0);
        row->addSubview(highlight);
        auto card = std::make_shared<kit::View>(kit::Rect { 160, 22, 8, 4 });
        card->setBackgroundColor(kit::Color::redColor());
        row->addSubview(card);
    }
    window->layoutIfNeeded();
    return window;
}

cairo_surface_t* makeSurface()
{
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(375 * Scale), static_cast<int>(667 * Scale));
}

struct FullFrame {
    std::shared_ptr<kit::Window> window = makeScreen();
    kit::Renderer renderer;
    cairo_surface_t* surface = makeSurface();
    ~FullFrame() { cairo_surface_destroy(surface); }
    void draw()
    {
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, Scale, Scale);
        renderer.drawView(cr, *window);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
    }
};

struct BareFull {
    std::shared_ptr<kit::Window> window = makeScreen();
    benchsupport::BareDrawing drawing { *window, Scale };
    cairo_surface_t* surface = makeSurface();
    ~BareFull() { cairo_surface_destroy(surface); }
    void draw(const kit::Rect* only = nullptr)
    {
        cairo_t* cr = cairo_create(surface);
        if (only) {
            cairo_rectangle(cr, only->x(), only->y(), only->width(), only->height());
            cairo_clip(cr);
        }
        drawing.draw(cr, 0, only);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
    }
};

// A host's frame after one score changed: the label set, the tree laid out, what changed found and
// only its box drawn, by the host's own frame drawer.
struct ChangedLabel {
    std::shared_ptr<kit::Window> window = makeScreen();
    kit::FrameDrawer frames { static_cast<int>(375 * Scale), static_cast<int>(667 * Scale), Scale };
    kit::Label* score = dynamic_cast<kit::Label*>(window->subviews()[12]->subviews()[3].get());
    int goals = 0;
    ChangedLabel() { frames.drawIfChanged(*window); }
    kit::FrameDrawer::PixelArea change()
    {
        score->setText(std::to_string(++goals % 10) + " - 1");
        window->layoutIfNeeded();
        return frames.drawIfChanged(*window);
    }
};

void BM_FullFrame(benchmark::State& state)
{
    FullFrame frame;
    for (auto _ : state)
        frame.draw();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMillisecond);

void BM_BareFull(benchmark::State& state)
{
    BareFull bare;
    for (auto _ : state)
        bare.draw();
}
BENCHMARK(BM_BareFull)->Unit(benchmark::kMillisecond);

void BM_OneChangedLabel(benchmark::State& state)
{
    ChangedLabel changed;
    for (auto _ : state)
        benchmark::DoNotOptimize(changed.change());
}
BENCHMARK(BM_OneChangedLabel)->Unit(benchmark::kMicrosecond);

}

int main(int argc, char** argv)
{
    bool single = false;
    for (int i = 1; i < argc; ++i)
        single = single || std::strncmp(argv[i], "--benchmark_filter", 18) == 0;
    benchmark::Initialize(&argc, argv);
    size_t views = 0, labels = 0;
    {
        auto window = makeScreen();
        for (const auto& row : window->subviews()) {
            ++views;
            for (const auto& v : row->subviews()) {
                ++views;
                labels += dynamic_cast<kit::Label*>(v.get()) != nullptr;
            }
        }
    }
    std::printf("screen: %zu views, %zu labels, 375x667 points at %.0fx\n", views, labels, Scale);
    if (single) {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }

    FullFrame full;
    BareFull bare;
    full.draw();
    bare.draw();
    std::printf("bare drawing: %zu orders; pixels differing from the renderer's by more than 2 in a channel: %.3f%%\n",
        bare.drawing.orders(), 100 * benchsupport::differingShare(full.surface, bare.surface));
    benchsupport::SideBySide frames("a full frame", benchsupport::Timing::ThreadCpu);
    frames.add("bare cairo + pango", [&] { bare.draw(); });
    frames.add("full frame of the render tree", [&] { full.draw(); });
    frames.run();

    ChangedLabel changed;
    auto area = changed.change();
    const kit::Rect box { double(area.x), double(area.y), double(area.width), double(area.height) };
    std::printf("\none changed score label: a damaged box of %dx%d pixels at (%d, %d)\n", area.width, area.height, area.x, area.y);
    // The bare side shows the same new scores, each laid out as it comes (their attributed texts,
    // as the label would give them, made once beforehand).
    auto* bareScore = dynamic_cast<kit::Label*>(bare.window->subviews()[12]->subviews()[3].get());
    std::vector<kit::AttributedString> scores;
    for (int goals = 0; goals < 10; ++goals) {
        bareScore->setText(std::to_string(goals) + " - 1");
        scores.push_back(bareScore->attributedText());
    }
    int bareGoals = 0;
    benchsupport::SideBySide one("one changed label", benchsupport::Timing::ThreadCpu);
    one.add("bare: new score laid out, damaged box drawn", [&] {
        bare.drawing.setText(*bareScore, scores[static_cast<size_t>(++bareGoals % 10)]);
        bare.draw(&box);
    });
    one.add("host frame: set, lay out, find damage, draw box", [&] { changed.change(); });
    one.run();
    std::printf("\n");
    frames.printGoal("full frame / bare cairo and pango", "full frame of the render tree", 1.3);
    one.printGoal("one changed label / bare redraw of its damaged box", "host frame: set, lay out, find damage, draw box", 2);
    benchmark::Shutdown();
    return 0;
}
