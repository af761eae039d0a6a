// One frame of the hot news feed while it scrolls, at 375 x 667 points and two pixels a point:
// posts of six pictures each (their pictures and the authors' photos already decoded in the image
// loader's memory cache, so no picture is decoded while scrolling), the table moving on, its rows
// reused and filled, laid out and drawn by the renderer. Against it, side by side in interleaved
// rounds, the same screen drawn directly with cairo and pango from a flat list of drawing orders
// collected once (bench/BareDrawing.h): the same texts (laid out once) and decoded pictures. Prints
// the share of pixels in which the two pictures differ, both times per frame, and the frame's cost as
// a multiple of the bare drawing (goal: at most 1.5x). Time is the thread's CPU time.
#include "bench/BareDrawing.h"
#include "bench/SampleNames.h"
#include "bench/SideBySide.h"
#include "community/HotNewsViewController.h"
#include "kit/base/RunLoop.h"
#include "kit/net/AnswerFileTransport.h"
#include "kit/net/HttpClient.h"
#include "kit/net/ImageCache.h"
#include "kit/net/ImageLoader.h"
#include "kit/net/ReachabilityMonitor.h"
#include "kit/render/Renderer.h"
#include "kit/ui/Image.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"
#include "service/NetworkManager.h"
#include "service/ServiceSettings.h"
#include "ui/RefreshTableView.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

constexpr int Posts = 30;
constexpr int PicturesPerPost = 6;
constexpr int PictureSide = 480;
constexpr double Scale = 2.0;
// How far the list moves between two frames (points): a brisk flick at 60 frames a second.
constexpr double ScrollStep = 13;

std::string pictureAddress(int post, int index)
{
    return "https://img.kaxolin.test/news/" + std::to_string(post) + "-" + std::to_string(index) + ".jpg";
}

std::string photoAddress(int post)
{
    return "https://img.kaxolin.test/avatar/" + std::to_string(post % 12) + ".jpg";
}

// A page of posts, as the service sends it.
std::string sampleFeed()
{
    nlohmann::json posts = nlohmann::json::array();
    for (int i = 0; i < Posts; ++i) {
        nlohmann::json photos = nlohmann::json::array();
        for (int k = 0; k < PicturesPerPost; ++k)
            photos.push_back({ { "f", pictureAddress(i, k) }, { "t", pictureAddress(i, k) } });
        posts.push_back({ { "id", std::to_string(7000 + i) },
            { "user", { { "user_id", std::to_string(3000 + i % 12) }, { "username", std::string(benchsupport::teamName(static_cast<size_t>(i))) + " fan" }, { "photo_url", photoAddress(i) } } },
            { "title", std::string(benchsupport::leagueName(static_cast<size_t>(i))) + " matchday" },
            { "dongtai", "Six pictures from the stands of " + std::string(benchsupport::teamName(static_cast<size_t>(i + 7))) + ", where the home side came back twice before the break." },
            { "photos", photos }, { "comment_cnt", i * 3 % 40 }, { "add_time", 1797000000L - i * 3600L } });
    }
    return nlohmann::json { { "result", "ok" }, { "total", Posts }, { "page", 1 }, { "dongtai", std::move(posts) } }.dump();
}

// A decoded picture of the given side, its colours from the seed.
std::shared_ptr<const kit::Image> picture(int side, int seed)
{
    kit::Image::Bitmap bitmap;
    bitmap.width = side;
    bitmap.height = side * 3 / 4;
    bitmap.rgba.resize(static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height) * 4);
    for (size_t i = 0; i < bitmap.rgba.size(); i += 4) {
        const auto pixel = i / 4;
        bitmap.rgba[i] = static_cast<uint8_t>(pixel % static_cast<size_t>(bitmap.width) * 255 / static_cast<size_t>(bitmap.width));
        bitmap.rgba[i + 1] = static_cast<uint8_t>(seed * 37);
        bitmap.rgba[i + 2] = static_cast<uint8_t>(pixel / static_cast<size_t>(bitmap.width) * 255 / static_cast<size_t>(bitmap.height));
        bitmap.rgba[i + 3] = 255;
    }
    return kit::Image::imageWithBitmap(std::move(bitmap));
}

// Every picture and photo of the feed, decoded once, in the loader's memory cache.
void putPictures()
{
    auto& cache = kit::ImageLoader::shared().memoryCache();
    cache.setCostLimit(1024u * 1024 * 1024);
    for (int i = 0; i < Posts; ++i) {
        for (int k = 0; k < PicturesPerPost; ++k)
            cache.setImage(pictureAddress(i, k), picture(PictureSide, i * PicturesPerPost + k));
        cache.setImage(photoAddress(i), picture(96, i));
    }
}

// The feed's first page answered in-process from a private folder of answer files.
bool loadFeed(const HotNewsViewController& feed)
{
    struct Folder {
        Folder()
        {
            std::string pattern = (std::filesystem::temp_directory_path() / "kaxolin-bench-XXXXXX").string();
            if (mkdtemp(pattern.data()))
                path = pattern;
        }
        ~Folder()
        {
            std::error_code ec;
            if (!path.empty())
                std::filesystem::remove_all(path, ec);
        }
        std::filesystem::path path;
    };
    static const Folder folder;
    static const bool installed = [] {
        if (folder.path.empty())
            return false;
        std::filesystem::create_directories(folder.path / "dongtai");
        std::ofstream(folder.path / "dongtai" / "hot.json", std::ios::binary | std::ios::trunc) << sampleFeed();
        NetworkManager::setTransport(kit::AnswerFileTransport::create(folder.path, ServiceSettings::current().apiRoot));
        auto network = kit::ReachabilityMonitor::create([] { return kit::ReachabilityMonitor::Status::Reachable; });
        network->startMonitoring();
        NetworkManager::manager().unauth()->setNetwork(network);
        putPictures();
        return true;
    }();
    if (!installed)
        return false;
    auto& table = const_cast<HotNewsViewController&>(feed).tableView();
    return kit::RunLoop::main().runUntil([&] { return table.numberOfSections() > 0 && table.numberOfRowsInSection(0) == Posts; }, 30.0);
}

struct Screen {
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<HotNewsViewController> feed;

    Screen()
    {
        window = std::make_shared<kit::Window>(kit::Screen::mainScreen().bounds());
        window->makeKeyAndVisible();
        feed = std::make_shared<HotNewsViewController>();
        window->setRootViewController(feed);
        if (!loadFeed(*feed))
            std::fprintf(stderr, "the feed did not load its posts\n");
        // The loading overlay and the header settle.
        kit::RunLoop::main().runUntil([] { return false; }, 0.6);
        window->layoutIfNeeded();
        feed->tableView().layoutIfNeeded();
    }
    ~Screen() { window->setRootViewController(nullptr); }
};

cairo_surface_t* makeSurface()
{
    const auto size = kit::Screen::mainScreen().bounds().size;
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(size.width * Scale), static_cast<int>(size.height * Scale));
}

// Moves the feed on by a step (back to the top at the end) and draws the frame.
struct Scrolling {
    Screen screen;
    kit::Renderer renderer;
    cairo_surface_t* surface = makeSurface();
    double y = 0;

    ~Scrolling() { cairo_surface_destroy(surface); }
    void move()
    {
        auto& table = screen.feed->tableView();
        const double bottom = table.contentSize().height - table.frame().height();
        y = y + ScrollStep > bottom ? 0 : y + ScrollStep;
        table.setContentOffset({ 0, y });
        screen.window->layoutIfNeeded();
        table.layoutIfNeeded();
    }
    void draw()
    {
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, Scale, Scale);
        renderer.drawView(cr, *screen.window);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
    }
};

// The screen as collected once, drawn one pixel up and down in turn.
struct Bare {
    Screen screen;
    benchsupport::BareDrawing drawing { *screen.window, Scale };
    cairo_surface_t* surface = makeSurface();
    int turn = 0;

    ~Bare() { cairo_surface_destroy(surface); }
    void draw()
    {
        cairo_t* cr = cairo_create(surface);
        drawing.draw(cr, -(turn++ % 2) * 2);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
    }
};

void BM_BareDrawing(benchmark::State& state)
{
    Bare bare;
    for (auto _ : state) {
        bare.draw();
        benchmark::ClobberMemory();
    }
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

BENCHMARK(BM_BareDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollingFrame)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    bool single = false;
    for (int i = 1; i < argc; ++i)
        single = single || std::strncmp(argv[i], "--benchmark_filter", 18) == 0;
    benchmark::Initialize(&argc, argv);
    kit::Screen::mainScreen().setSize({ 375, 667 });
    std::printf("hot news feed: %d posts of %d pictures, 375x667 points at %.0fx\n", Posts, PicturesPerPost, Scale);
    if (single) {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }

    Scrolling scrolling;
    Bare bare;
    {
        scrolling.draw();
        cairo_surface_t* direct = makeSurface();
        cairo_t* cr = cairo_create(direct);
        bare.drawing.draw(cr);
        cairo_destroy(cr);
        std::printf("bare drawing: %zu orders; pixels differing from the renderer's by more than 2 in a channel: %.3f%%\n",
            bare.drawing.orders(), 100 * benchsupport::differingShare(scrolling.surface, direct));
        cairo_surface_destroy(direct);
    }
    benchsupport::SideBySide frames("one frame of the hot news feed while it scrolls", benchsupport::Timing::ThreadCpu);
    frames.add("bare cairo + pango, pictures decoded once", [&] { bare.draw(); });
    frames.add("scrolling frame (move, reuse, layout, draw)", [&] {
        scrolling.move();
        scrolling.draw();
    });
    frames.add("  of it: move, reuse, layout", [&] { scrolling.move(); });
    frames.run();
    frames.printGoal("one scrolling frame / bare drawing", "scrolling frame (move, reuse, layout, draw)", 1.5);
    benchmark::Shutdown();
    return 0;
}
