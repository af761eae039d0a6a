// 1,000 GET calls of a 20 KB JSON answer over loopback, 8 at a time: through kit::HttpClient (the
// libcurl multi transport driven from the main run loop's waits, the answers decoded there as they
// complete, handlers on the main run loop: one thread does all of it) and,
// as the baseline, through plain libcurl easy handles on 8 threads. Prints calls per second of both
// and their ratio. Both ask for the answer uncompressed ("Accept-Encoding: identity"): the loopback
// server's compression would otherwise cost more than either client.
#include "bench/LoopbackServer.h"
#include "kit/base/Json.h"
#include "kit/base/RunLoop.h"
#include "kit/net/CurlTransport.h"
#include "kit/net/HttpClient.h"
#include "kit/net/HttpResponseDecoder.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Calls = 1000;
constexpr int InFlight = 8;

struct Rates {
    double curl = 0;
    double json = 0;
    double bytes = 0;
};
std::map<int64_t, Rates> results; // by calls per connection

size_t collect(char* data, size_t size, size_t count, void* user)
{
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// One batch of plain libcurl: 8 threads, each with its own easy handle (keeping its connection),
// take calls until 1,000 are done. Returns false when a call failed.
bool baselineBatch(const std::string& url)
{
    std::atomic<int> next = 0;
    std::atomic<int> failures = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < InFlight; ++t) {
        threads.emplace_back([&] {
            CURL* easy = curl_easy_init();
            curl_slist* headers = curl_slist_append(nullptr, "Accept-Encoding: identity");
            std::string body;
            curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
            while (next.fetch_add(1) < Calls) {
                body.clear();
                long status = 0;
                if (curl_easy_perform(easy) != CURLE_OK || curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200 || body.empty())
                    ++failures;
            }
            curl_slist_free_all(headers);
            curl_easy_cleanup(easy);
        });
    }
    for (auto& t : threads)
        t.join();
    return failures == 0;
}

// One batch through the client: 8 calls in flight, each finished call (handlers on the main run
// loop) starts the next.
bool clientBatch(const kit::HttpClient& http, const std::string& url)
{
    int started = 0;
    int finished = 0;
    int failures = 0;
    std::function<void()> startOne;
    auto next = [&] {
        ++finished;
        if (started < Calls)
            startOne();
    };
    startOne = [&] {
        ++started;
        http.GET(
            url, {}, [&](auto&, auto&) { next(); }, [&](auto&, auto&) {
            ++failures;
            next(); });
    };
    for (int i = 0; i < InFlight; ++i)
        startOne();
    kit::RunLoop::main().runUntil([&] { return finished == Calls; }, 120);
    return finished == Calls && failures == 0;
}

double seconds(const std::function<bool()>& batch, bool& ok)
{
    auto begin = std::chrono::steady_clock::now();
    ok = batch() && ok;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// Each iteration runs one batch of each kind in turn, so that load from elsewhere on the machine
// falls on all of them alike; the rates are over the summed times of all iterations.
// The argument is how many calls the server answers on one connection before closing it.
void BM_HttpClientAgainstPlainCurl(benchmark::State& state)
{
    kit::RunLoop::main().becomeMainThread();
    benchsupport::LoopbackServer server(static_cast<size_t>(state.range(0)));
    const std::string url = server.url();
    auto transport = kit::CurlTransport::create();
    auto json = kit::HttpClient::create(url, transport);
    json->setDefaultHeader("Accept-Encoding", std::string("identity"));
    auto bytes = json->copy();
    bytes->setResponseDecoder(std::make_shared<kit::HttpResponseDecoder>());
    double curlTime = 0, jsonTime = 0, bytesTime = 0;
    bool ok = true;
    for (auto _ : state) {
        curlTime += seconds([&] { return baselineBatch(url); }, ok);
        jsonTime += seconds([&] { return clientBatch(*json, url); }, ok);
        bytesTime += seconds([&] { return clientBatch(*bytes, url); }, ok);
    }
    if (!ok)
        state.SkipWithError("calls failed");
    double n = double(Calls) * double(state.iterations());
    auto& r = results[state.range(0)];
    r = { n / curlTime, n / jsonTime, n / bytesTime };
    state.counters["curl calls/s"] = r.curl;
    state.counters["client calls/s"] = r.json;
    state.counters["ratio"] = r.json / r.curl;
}

BENCHMARK(BM_HttpClientAgainstPlainCurl)->Arg(5)->Arg(100)->Iterations(10)->UseRealTime()->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n1,000 GET calls of a 20 KB JSON answer over loopback, 8 at a time\n");
    for (auto& [perConnection, r] : results) {
        std::printf("server closes connections after %lld calls:\n", static_cast<long long>(perConnection));
        std::printf("  plain libcurl easy handles:     %8.0f calls/s\n", r.curl);
        std::printf("  kit::HttpClient, JSON decoded:  %8.0f calls/s  ratio %.2f\n", r.json, r.json / r.curl);
        std::printf("  kit::HttpClient, body only:     %8.0f calls/s  ratio %.2f\n", r.bytes, r.bytes / r.curl);
    }
    benchmark::Shutdown();
    return 0;
}
