// Drawing a 375 × 667 screen of 300 views, 150 of them labels (a match list: rows with league,
// time, teams, score and odds texts, badges with rounded corners, borders, separators and a
// translucent highlight), at two pixels a point. Prints frames per second; the goal is 60 or more
// on one core.
#include "kit/render/Renderer.h"
#include "kit/ui/Label.h"
#include "kit/ui/Window.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>
#include <string>

namespace {

constexpr int Rows = 25;
constexpr double Scale = 2.0;

std::shared_ptr<kit::Window> makeScreen()
{
    auto window = std::make_shared<kit::Window>(kit::Rect { 0, 0, 375, 667 });
    window->setBackgroundColor(kit::Color::colorWithHexRGB("F0F2F5"));
    const char* leagues[] = { "英超", "西甲", "意甲", "德甲", "法甲" };
    const char* hosts[] = { "曼彻斯特联", "皇家马德里", "AC米兰", "拜仁慕尼黑", "巴黎圣日耳曼" };
    const char* guests[] = { "切尔西", "巴塞罗那", "国际米兰", "多特蒙德", "里昂" };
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
        label({ 8, 2, 40, 12 }, leagues[i % 5], 10, kit::TextAlignment::Left, "9DA4A8");
        label({ 8, 14, 40, 11 }, std::to_string(10 + i % 12) + ":" + (i % 2 ? "30" : "00"), 9, kit::TextAlignment::Left, "9DA4A8");
        label({ 56, 5, 110, 17 }, hosts[i % 5], 13, kit::TextAlignment::Right, "333333");
        label({ 170, 5, 44, 17 }, std::to_string(i % 4) + " - " + std::to_string(i % 3), 14, kit::TextAlignment::Center, "10AF80");
        label({ 218, 5, 110, 17 }, guests[i % 5], 13, kit::TextAlignment::Left, "333333");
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

void BM_RenderMatchListAt2x(benchmark::State& state)
{
    auto window = makeScreen();
    kit::Renderer renderer;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(375 * Scale), static_cast<int>(667 * Scale));
    for (auto _ : state) {
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, Scale, Scale);
        renderer.drawView(cr, *window);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        benchmark::ClobberMemory();
    }
    cairo_surface_destroy(surface);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderMatchListAt2x)->Unit(benchmark::kMillisecond)->UseRealTime();

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    size_t views = 0, labels = 0;
    auto window = makeScreen();
    for (const auto& row : window->subviews()) {
        ++views;
        for (const auto& v : row->subviews()) {
            ++views;
            labels += dynamic_cast<kit::Label*>(v.get()) != nullptr;
        }
    }
    std::printf("screen: %zu views, %zu labels, 375x667 points at %.0fx\n", views, labels, Scale);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
