// One frame of the hot news feed while it scrolls, at 375 x 667 points and two pixels a point:
// posts of six pictures each (their pictures and the authors' photos already decoded in the image
// loader's memory cache, so no picture is decoded while scrolling), the table moving on, its rows
// reused and filled, laid out and drawn by the renderer. Against it, side by side in interleaved
// rounds, the same screen drawn directly with cairo and pango from a flat list of drawing orders
// collected once (bench/BareDrawing.h): the same texts (laid out once) and decoded pictures. Prints
// the share of pixels in which the two pictures differ, both times per frame, and the frame's cost as
// a multiple of the bare drawing (goal: at most 1.5x). Time is the thread's CPU time.
#include "bench/AnswerServing.h"
#include "bench/SampleNames.h"
#include "bench/ScrollingFrame.h"
#include "community/HotNewsViewController.h"
#include "kit/base/Localization.h"
#include "kit/base/RunLoop.h"
#include "kit/images/ImageCache.h"
#include "kit/images/ImageLoader.h"
#include "kit/ui/Image.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"
#include "ui/RefreshTableView.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>

namespace {

constexpr int Posts = 30;
constexpr int PicturesPerPost = 6;
constexpr int PictureSide = 480;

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

struct Screen {
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<HotNewsViewController> feed;

    Screen()
    {
        static const bool served = benchsupport::serveAnswer("dongtai/hot.json", sampleFeed());
        static const bool pictures = (putPictures(), true);
        window = std::make_shared<kit::Window>(kit::Screen::mainScreen().bounds());
        window->makeKeyAndVisible();
        feed = std::make_shared<HotNewsViewController>();
        window->setRootViewController(feed);
        window->layoutIfNeeded();
        auto& list = feed->tableView();
        // The feed's first load starts 0.5 s after it is shown.
        if (!served || !pictures || !kit::RunLoop::main().runUntil([&] { return list.numberOfSections() > 0 && list.numberOfRowsInSection(0) == Posts; }, 30.0))
            std::fprintf(stderr, "the feed did not load its posts\n");
        // The refresh's status and empty-view timers run out.
        kit::RunLoop::main().runUntil([] { return false; }, 1.0);
        window->layoutIfNeeded();
        list.layoutIfNeeded();
    }
    ~Screen() { window->setRootViewController(nullptr); }
    kit::TableView& table() { return feed->tableView(); }
};

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    kit::Localization::shared().setPreferredLanguages({ "zh-Hans" });
    kit::Screen::mainScreen().setSize({ 375, 667 });
    std::printf("hot news feed: %d posts of %d pictures (decoded, in the memory cache), 375x667 points at %.0fx\n", Posts, PicturesPerPost,
        benchsupport::FrameScale);
    benchsupport::compareScrollingFrame<Screen>("one frame of the hot news feed while it scrolls", 1.5);
    benchmark::Shutdown();
    return 0;
}
