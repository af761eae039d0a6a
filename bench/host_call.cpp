// One 20 KB JSON call at a time over loopback, as a screen waits for it: through the app's window
// host (SdlHost::run's turns on SDL's offscreen driver, kit::HttpClient over the libcurl transport,
// decoding on the processing queue, the handler on the main run loop) against, as the baseline,
// plain libcurl easy plus the same JSON parse on one thread. The time the answer waits for the
// host to notice it is what this measures: each call starts the next from its handler.
#include "bench/LoopbackServer.h"
#include "kit/base/RunLoop.h"
#include "kit/net/CurlTransport.h"
#include "kit/net/HttpClient.h"
#include "kit/render/SdlHost.h"
#include "kit/ui/Window.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <functional>

namespace {

constexpr int Calls = 200;

size_t collect(char* data, size_t size, size_t count, void* user)
{
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

bool baselineBatch(const std::string& url)
{
    CURL* easy = curl_easy_init();
    curl_slist* headers = curl_slist_append(nullptr, "Accept-Encoding: identity");
    std::string body;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    bool ok = true;
    for (int i = 0; i < Calls && ok; ++i) {
        body.clear();
        long status = 0;
        ok = curl_easy_perform(easy) == CURLE_OK && curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status == 200;
        ok = ok && nlohmann::json::parse(body, nullptr, false).is_object();
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(easy);
    return ok;
}

bool hostBatch(kit::SdlHost& host, const kit::HttpClient& http, const std::string& url)
{
    int finished = 0;
    bool ok = true;
    std::function<void()> startOne = [&] {
        http.GET(
            url, {},
            [&](auto&, auto&) {
                if (++finished < Calls)
                    startOne();
            },
            [&](auto&, auto&) { ok = false; });
    };
    startOne();
    // The host's own turns, each waiting up to a second as SdlHost::run does.
    while (ok && finished < Calls && host.turn(1.0)) { }
    return ok && finished == Calls;
}

double seconds(const std::function<bool()>& batch, bool& ok)
{
    auto begin = std::chrono::steady_clock::now();
    ok = batch() && ok;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void BM_CallThroughTheHostLoopAgainstPlainCurl(benchmark::State& state)
{
    if (!getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    kit::RunLoop::main().becomeMainThread();
    benchsupport::LoopbackServer server(1000000);
    const std::string url = server.url();
    auto http = kit::HttpClient::create(url, kit::CurlTransport::create());
    http->setDefaultHeader("Accept-Encoding", std::string("identity"));
    auto window = std::make_shared<kit::Window>(kit::Rect { 0, 0, 320, 568 });
    auto host = kit::SdlHost::open(window, { 1, "bench" });
    if (!host.ok()) {
        state.SkipWithError("no SDL host");
        return;
    }
    double curlTime = 0, hostTime = 0;
    bool ok = true;
    for (auto _ : state) {
        curlTime += seconds([&] { return baselineBatch(url); }, ok);
        hostTime += seconds([&] { return hostBatch(**host, *http, url); }, ok);
    }
    if (!ok)
        state.SkipWithError("calls failed");
    double n = double(Calls) * double(state.iterations());
    state.counters["curl+parse ms/call"] = curlTime / n * 1000;
    state.counters["host ms/call"] = hostTime / n * 1000;
    state.counters["ratio"] = hostTime / curlTime;
}

BENCHMARK(BM_CallThroughTheHostLoopAgainstPlainCurl)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
