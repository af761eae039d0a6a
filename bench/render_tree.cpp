// Drawing a 375 × 667 screen of 300 views, 150 of them labels (a match list: rows with league,
// time, teams, score and odds texts, badges with rounded corners, borders, separators and a
// translucent highlight), at two pixels a point. Prints frames per second; the goal is 60 or more
// on one core. Beside it, as baselines: the same rectangles and texts drawn with bare cairo and
// pango (layouts made once, as the renderer keeps them), and the frame a host draws when one
// score label changed (damage found, only its box drawn). Prints both ratios to the full frame.
#include "kit/render/DamageTracker.h"
#include "kit/render/Renderer.h"
#include "kit/ui/Label.h"
#include "kit/ui/Window.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <chrono>
#include <cmath>
#include <map>

#include <cstdio>
#include <string>

namespace {

constexpr int Rows = 25;
constexpr double Scale = 2.0;

std::shared_ptr<kit::Window> makeScreen()
{
    auto window = std::make_shared<kit::Window>(kit::Rect { 0, 0, 375, 667 });
    window->setBackgroundColor(kit::Color::colorWithHexRGB("F0F2F5"));
    const char* leagues[] = { "岚超", "维甲", "卡甲", "莫甲", "塔甲" };
    const char* hosts[] = { "龙滨流浪者", "高岭漫游者", "FC宝丹", "东屿流浪者", "赛洛漫游者队" };
    const char* guests[] = { "凯丹林", "福川竞技", "格林城队", "南岛体育", "塔维" };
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

// The same screen drawn straight with cairo and pango: each view's rectangle (rounded, bordered,
// translucent as it is) and each label's text from a layout made once.
struct BareItem {
    kit::Rect frame; // window points
    const kit::View* view = nullptr;
    PangoLayout* layout = nullptr;
    double textX = 0, textY = 0;
};

std::vector<BareItem> bareItems(const kit::Window& window, cairo_t* measure)
{
    std::vector<BareItem> items;
    for (const auto& row : window.subviews()) {
        items.push_back({ row->frame(), row.get() });
        for (const auto& v : row->subviews()) {
            kit::Rect f = v->frame().offsetBy(row->frame().x(), row->frame().y());
            BareItem item { f, v.get() };
            if (auto* label = dynamic_cast<const kit::Label*>(v.get())) {
                item.layout = pango_cairo_create_layout(measure);
                pango_layout_set_text(item.layout, label->text().value_or("").c_str(), -1);
                PangoFontDescription* font = pango_font_description_from_string("Sans");
                pango_font_description_set_absolute_size(font, label->font().pointSize() * PANGO_SCALE);
                pango_layout_set_font_description(item.layout, font);
                pango_font_description_free(font);
                int w = 0, h = 0;
                pango_layout_get_pixel_size(item.layout, &w, &h);
                double dx = label->textAlignment() == kit::TextAlignment::Center ? (f.width() - w) / 2 : label->textAlignment() == kit::TextAlignment::Right ? f.width() - w
                                                                                                                                                             : 0;
                item.textX = f.x() + dx;
                item.textY = f.y() + (f.height() - h) / 2;
            }
            items.push_back(item);
        }
    }
    return items;
}

void setColor(cairo_t* cr, const kit::Color& c, double alpha = 1)
{
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha * alpha);
}

void BM_BareCairoAndPangoSameDrawing(benchmark::State& state)
{
    auto window = makeScreen();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(375 * Scale), static_cast<int>(667 * Scale));
    cairo_t* measure = cairo_create(surface);
    cairo_scale(measure, Scale, Scale);
    auto items = bareItems(*window, measure);
    for (auto _ : state) {
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, Scale, Scale);
        setColor(cr, *window->backgroundColor());
        cairo_paint(cr);
        for (const auto& item : items) {
            const kit::Layer& layer = item.view->layer();
            double alpha = layer.opacity();
            const kit::Rect& f = item.frame;
            double r = layer.cornerRadius();
            auto shape = [&] {
                if (r > 0) {
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, f.maxX() - r, f.y() + r, r, -M_PI / 2, 0);
                    cairo_arc(cr, f.maxX() - r, f.maxY() - r, r, 0, M_PI / 2);
                    cairo_arc(cr, f.x() + r, f.maxY() - r, r, M_PI / 2, M_PI);
                    cairo_arc(cr, f.x() + r, f.y() + r, r, M_PI, 3 * M_PI / 2);
                    cairo_close_path(cr);
                } else {
                    cairo_rectangle(cr, f.x(), f.y(), f.width(), f.height());
                }
            };
            if (const auto& bg = layer.backgroundColor()) {
                shape();
                setColor(cr, *bg, alpha);
                cairo_fill(cr);
            }
            if (layer.borderWidth() > 0 && layer.borderColor()) {
                shape();
                setColor(cr, *layer.borderColor(), alpha);
                cairo_set_line_width(cr, layer.borderWidth());
                cairo_stroke(cr);
            }
            if (item.layout) {
                setColor(cr, static_cast<const kit::Label*>(item.view)->textColor());
                cairo_move_to(cr, item.textX, item.textY);
                pango_cairo_show_layout(cr, item.layout);
            }
        }
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        benchmark::ClobberMemory();
    }
    for (auto& item : items) {
        if (item.layout)
            g_object_unref(item.layout);
    }
    cairo_destroy(measure);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_BareCairoAndPangoSameDrawing)->Unit(benchmark::kMillisecond)->UseRealTime();

// A host's frame after one score changed: the damage is found over the whole tree, then only its
// box is drawn (under a clip), as the window host does.
void BM_OneChangedLabel(benchmark::State& state)
{
    auto window = makeScreen();
    kit::Renderer renderer;
    kit::DamageTracker damage;
    damage.update(*window);
    auto* score = dynamic_cast<kit::Label*>(window->subviews()[12]->subviews()[3].get());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(375 * Scale), static_cast<int>(667 * Scale));
    int goals = 0;
    for (auto _ : state) {
        score->setText(std::to_string(++goals % 10) + " - 1");
        window->layoutIfNeeded();
        kit::Rect box = damage.update(*window);
        cairo_t* cr = cairo_create(surface);
        cairo_rectangle(cr, std::floor(box.x() * Scale), std::floor(box.y() * Scale), std::ceil(box.width() * Scale) + 1, std::ceil(box.height() * Scale) + 1);
        cairo_clip(cr);
        cairo_scale(cr, Scale, Scale);
        renderer.drawView(cr, *window);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        benchmark::ClobberMemory();
    }
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_OneChangedLabel)->Unit(benchmark::kMillisecond)->UseRealTime();

// Collects each benchmark's time per iteration, to print the ratios after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> perIteration;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& run : runs)
            perIteration[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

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
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto time = [&](const char* prefix) {
        for (const auto& [name, t] : reporter.perIteration) {
            if (name.rfind(prefix, 0) == 0)
                return t;
        }
        return 0.0;
    };
    double full = time("BM_RenderMatchListAt2x"), bare = time("BM_BareCairoAndPangoSameDrawing"), one = time("BM_OneChangedLabel");
    if (full > 0 && bare > 0 && one > 0) {
        std::printf("full frame / bare cairo and pango: %.2f\n", full / bare);
        std::printf("one changed label / full frame:    %.3f\n", one / full);
    }
    benchmark::Shutdown();
    return 0;
}
