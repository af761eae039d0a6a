// The image loader. First a memory-cache hit for a 100x100 avatar (one setImageWithURL on a warm
// cache: the view gets the cached picture) against the least a cache can do, a plain hash-map
// look-up of the address plus the same image-view assignment; the goal is at most 2x. Then 200
// distinct avatars loaded in one run from a loopback server through the libcurl transport, with the
// most transfers the server saw at once (the loader allows 8).
#include "kit/base/RunLoop.h"
#include "kit/images/ImageCache.h"
#include "kit/images/ImageLoader.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>
#include <png.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

// Shared by the cache keys, the server's pictures and the finish test of the load, so indices 0 to
// 199 are valid in all of them.
constexpr int Addresses = 200;

// Encodes a 100x100 RGBA picture whose bytes depend on the seed. The byte cast wraps modulo 256:
// for seed 1, byte 10 is 310 + 7 = 317, stored as 61. As 7 is odd, seeds 0 to 199 all give
// different pixels.
std::string avatarPNG(int seed)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = 100;
    png.height = 100;
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(100 * 100 * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 31 + static_cast<size_t>(seed) * 7);
    png_alloc_size_t size = 0;
    // With no buffer, libpng only reports the size needed. The second call fills a string of that
    // size, and the resize keeps what was written. Row stride 0 means tightly packed rows.
    png_image_write_to_memory(&png, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::string out(size, '\0');
    png_image_write_to_memory(&png, out.data(), &size, 0, pixels.data(), 0, nullptr);
    out.resize(size);
    return out;
}

std::vector<std::string> addresses(int port)
{
    std::vector<std::string> urls;
    for (int i = 0; i < Addresses; ++i)
        urls.push_back("http://127.0.0.1:" + std::to_string(port) + "/avatar/" + std::to_string(i) + ".png");
    return urls;
}

// The process id keeps concurrent runs apart, and clearing leftovers means no earlier picture is
// found on disk. The folder itself is not created here.
std::filesystem::path freshFolder(const char* name)
{
    auto folder = std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    return folder;
}

// Filled while the benchmarks run and read by main afterwards. A benchmark that is filtered out
// leaves its fields at zero.
struct Results {
    double baselineNs = 0;
    double hitNs = 0;
    double loadSeconds = 0;
    int mostAtOnce = 0;
    int loaded = 0;
} results;

std::shared_ptr<const kit::Image> avatarImage()
{
    kit::Image::Bitmap bitmap { 100, 100, std::vector<uint8_t>(100 * 100 * 4, 128) };
    return kit::Image::imageWithBitmap(std::move(bitmap));
}

void BM_PlainHashMapLookupAndAssign(benchmark::State& state)
{
    std::unordered_map<std::string, std::shared_ptr<const kit::Image>> map;
    // The port is just part of the key here: nothing is fetched in this benchmark.
    auto urls = addresses(4430);
    for (const auto& url : urls)
        map[url] = avatarImage();
    auto view = std::make_shared<kit::ImageView>();
    size_t i = 0;
    for (auto _ : state) {
        // Cycles through the addresses (after index 199 comes 0 again), so successive rounds
        // assign different image objects.
        const auto& url = urls[i++ % urls.size()];
        auto found = map.find(url);
        view->setImage(found == map.end() ? nullptr : found->second);
        benchmark::DoNotOptimize(view->image());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainHashMapLookupAndAssign)->MinTime(0.5);

void BM_ImageLoaderMemoryHit(benchmark::State& state)
{
    kit::RunLoop::main().becomeMainThread();
    kit::ImageLoader::Configuration configuration;
    configuration.diskFolder = freshFolder("kaxolin-bench-hit");
    auto loader = kit::ImageLoader::create(configuration);
    auto urls = addresses(4430);
    // Fills the cache under the same strings the timed loop asks for, so no download has to come
    // first.
    for (const auto& url : urls)
        loader->memoryCache().setImage(url, avatarImage());
    auto view = std::make_shared<kit::ImageView>();
    auto placeholder = avatarImage();
    size_t i = 0;
    for (auto _ : state) {
        loader->setImageWithURL(view, urls[i++ % urls.size()], placeholder);
        benchmark::DoNotOptimize(view->image());
    }
    state.SetItemsProcessed(state.iterations());
    std::filesystem::remove_all(configuration.diskFolder);
}
BENCHMARK(BM_ImageLoaderMemoryHit)->MinTime(0.5);

void BM_Load200AvatarsFromLoopback(benchmark::State& state)
{
    kit::RunLoop::main().becomeMainThread();
    std::vector<std::string> bodies;
    for (int i = 0; i < Addresses; ++i)
        bodies.push_back(avatarPNG(i));
    // Atomic because the server's handlers run on its pool threads.
    std::atomic<int> atOnce = 0, most = 0;
    httplib::Server server;
    // With 32 workers the server's pool is well above the loader's limit of 8, so it does not cap
    // the count being measured.
    server.new_task_queue = [] { return new httplib::ThreadPool(32); };
    server.Get(R"(/avatar/(\d+)\.png)", [&](const httplib::Request& req, httplib::Response& res) {
        int now = ++atOnce;
        int seen = most.load();
        // Raises the maximum without a lock. A failed exchange reloads seen: with now 5 and seen
        // 3, if another thread stores 6 first, seen becomes 6 and the loop ends.
        while (now > seen && !most.compare_exchange_weak(seen, now)) { }
        // A little server time per picture, so that transfers overlap as they would on a network.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        res.set_content(bodies[static_cast<size_t>(std::stoi(req.matches[1]))], "image/png");
        // The count covers the time inside the handler; httplib sends the body after it returns.
        --atOnce;
    });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread listener([&] { server.listen_after_bind(); });
    // The port is already bound, but requests wait until the server is accepting.
    while (!server.is_running())
        std::this_thread::yield();
    auto urls = addresses(port);
    for (auto _ : state) {
        kit::ImageLoader::Configuration configuration;
        configuration.diskFolder = freshFolder("kaxolin-bench-load");
        auto loader = kit::ImageLoader::create(configuration);
        // Holds the views until every load has ended.
        std::vector<std::shared_ptr<kit::ImageView>> views;
        int loaded = 0, failed = 0;
        auto start = std::chrono::steady_clock::now();
        for (const auto& url : urls) {
            views.push_back(std::make_shared<kit::ImageView>());
            loader->setImageWithURL(views.back(), url, nullptr, kit::ImageLoaderOptions::None,
                [&](const auto& image, const auto&, const std::string&) { ++(image ? loaded : failed); });
        }
        // Failures count towards the end too, so a failed picture does not hold the wait until its
        // limit of 60.
        kit::RunLoop::main().runUntil([&] { return loaded + failed == Addresses; }, 60);
        results.loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        results.loaded = loaded;
        // Lets go of the loader before its disk folder is deleted.
        loader.reset();
        std::filesystem::remove_all(configuration.diskFolder);
    }
    results.mostAtOnce = most.load();
    // Stopping makes the listening call return; without it the join would never finish.
    server.stop();
    listener.join();
    state.counters["most at once"] = results.mostAtOnce;
    state.counters["loaded"] = results.loaded;
}
// Wall time, because the main thread spends much of the load waiting. It also includes the folder
// set-up and removal, which loadSeconds leaves out.
BENCHMARK(BM_Load200AvatarsFromLoopback)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Keeps the time per iteration of each benchmark for the summary.
class TimeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& run : runs) {
            // The adjusted time is in the run's own unit, so it is brought to nanoseconds: 0.25
            // microseconds becomes 250. The last factor is for milliseconds, the remaining unit
            // registered here.
            double ns = run.GetAdjustedRealTime() * (run.time_unit == benchmark::kNanosecond ? 1 : run.time_unit == benchmark::kMicrosecond ? 1e3
                                                                                                                                            : 1e6);
            // Matches by prefix because the library appends settings such as the minimum time to
            // the name.
            if (run.benchmark_name().starts_with("BM_PlainHashMapLookupAndAssign"))
                results.baselineNs = ns;
            else if (run.benchmark_name().starts_with("BM_ImageLoaderMemoryHit"))
                results.hitNs = ns;
        }
        // The base class still prints the usual console table.
        ConsoleReporter::ReportRuns(runs);
    }
};

}

int main(int argc, char** argv)
{
    // Done before any thread starts, as libcurl's global set-up is not thread-safe everywhere.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    benchmark::Initialize(&argc, argv);
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Without a baseline time the ratio prints as 0.00 instead of dividing by zero.
    std::printf("\nmemory-cache hit of a 100x100 avatar: %.1f ns; hash-map look-up + assignment: %.1f ns; ratio %.2f (goal <= 2)\n",
        results.hitNs, results.baselineNs, results.baselineNs > 0 ? results.hitNs / results.baselineNs : 0.0);
    std::printf("200 distinct avatars from loopback: %d loaded in %.3f s, at most %d transfers at once (limit 8)\n",
        results.loaded, results.loadSeconds, results.mostAtOnce);
    benchmark::Shutdown();
    return 0;
}
