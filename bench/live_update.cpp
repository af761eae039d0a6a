// One 15-second tick of the live list on a feed of 500 matches: the answer decoded through the
// request (envelope, the model of every match), merged into the 500 held matches, the shown list
// rebuilt, the table reloaded and its visible rows laid out, against, side by side in interleaved
// rounds, the cheapest full reading of the same bytes: simdjson's DOM parse and a visit of every
// value. Prints both, the tick's cost as a multiple of the walk (goal: at most 6x), and the memory
// that 500 decoded live matches hold, per match and as a multiple of the match's share of the
// answer's JSON text. Thread CPU time. `--benchmark_filter=...` runs the single Google Benchmark
// pieces instead.
#include "bench/LiveListLoading.h"
#include "bench/SampleNames.h"
#include "bench/SideBySide.h"
#include "bench/SimdjsonWalk.h"
#include "kit/net/HttpResponse.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"
#include "races/LiveBroadcastViewController.h"
#include "service/models/ResLiveBroadcastData.h"
#include "service/requests/ReqLiveBroadcast.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <nlohmann/json.hpp>

#include <any>
#include <cstdio>
#include <cstring>

// The live list's friend that reaches its merge, which this benchmark measures on its own.
class LiveUpdateBenchmark {
public:
    static void merge(LiveBroadcastViewController& list, const ResLiveBroadcastData& data) { list.mergeUpdate(data); }
};

namespace {

constexpr int Matches = 500;

// A live feed of every match in its short form, as the service sends it; `minute` makes two ticks
// differ (every match of the answer is then replaced, as in a busy minute of a busy evening).
std::string feed(int minute)
{
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < Matches; ++i) {
        std::string id = std::to_string(5000000 + i);
        int league = i % 40;
        rows.push_back({
            { "id", id },
            { "status", (minute + i) % 90 + 1 },
            { "ss", i % 2 ? "S" : "F" },
            { "f", i % 4 },
            { "host", { { "i", std::to_string(20000 + 2 * i) }, { "n", benchsupport::teamName(2 * i) + std::to_string(i) } } },
            { "guest", { { "i", std::to_string(20001 + 2 * i) }, { "n", benchsupport::teamName(2 * i + 1) + std::to_string(i) } } },
            { "league", { { "i", std::to_string(100 + league) }, { "fn", benchsupport::leagueName(league) }, { "n", benchsupport::leagueShortName(league) }, { "jc", league % 2 }, { "zc", league % 3 == 0 }, { "bd", 0 } } },
            { "rd", { { "hg", i % 3 }, { "gg", i % 2 }, { "hc", i % 9 }, { "gc", i % 7 }, { "hy", i % 3 }, { "gy", i % 4 }, { "hr", i % 11 == 0 }, { "gr", 0 } } },
            { "sd", { { "f", { { "hrf", "0.5,1" }, { "hdx", "2.5" }, { "hcb", "9.5" }, { "hrfsp", "0.92" }, { "grfsp", "0.98" } } }, { "h", { { "hrf", "0.25" }, { "hdx", "1" } } } } },
            { "ld", { { "f", { { "hrf", "0.25" }, { "hdx", "2.75" }, { "hcb", "10" }, { "hrfsp", "0.90" }, { "grfsp", "1.00" } } }, { "h", { { "hrf", "0" }, { "hdx", "0.75" } } } } },
            { "plus", { { "ha", 88 }, { "hd", 41 }, { "ga", 70 }, { "gd", 33 } } },
            { "events_graph", { { "ml", 90 }, { "status", (minute + i) % 90 + 1 }, { "events", { { { "status", 12 }, { "type", "host_goal" } }, { { "status", 40 }, { "type", "red_card" } } } } } },
        });
    }
    return nlohmann::json { { "result", "ok" }, { "mt", "m" + std::to_string(minute) }, { "rs", std::move(rows) } }.dump();
}

kit::HttpResponse jsonResponse()
{
    kit::HttpResponse response;
    response.statusCode = 200;
    response.headers.set("Content-Type", std::string("application/json; charset=utf-8"));
    return response;
}

std::shared_ptr<ResLiveBroadcastData> decode(ReqLiveBroadcast& request, const kit::HttpResponse& response, const kit::Bytes& body)
{
    auto result = request.responseObjectForResponse(response, body);
    if (!result.ok())
        return nullptr;
    return std::any_cast<std::shared_ptr<ResLiveBroadcastData>>(result.value());
}

// The list on the first answer, and the two answers a tick alternates between, which differ, so
// every tick replaces every match and redraws.
struct Ticking {
    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>(kit::Screen::mainScreen().bounds());
    std::shared_ptr<LiveBroadcastViewController> list = std::make_shared<LiveBroadcastViewController>();
    std::shared_ptr<ReqLiveBroadcast> request = std::make_shared<ReqLiveBroadcast>();
    kit::HttpResponse response = jsonResponse();
    std::string first = feed(1), second = feed(2);
    kit::Bytes bodies[2] = { kit::Bytes(second.begin(), second.end()), kit::Bytes(first.begin(), first.end()) };
    size_t turn = 0;
    bool ok = true;

    Ticking()
    {
        window->makeKeyAndVisible();
        list->setFilterBy(4);
        window->setRootViewController(list);
        window->layoutIfNeeded();
        ok = loadLiveList(*list, first);
        list->tableView().layoutIfNeeded();
    }
    ~Ticking() { window->setRootViewController(nullptr); }

    void tick()
    {
        auto data = decode(*request, response, bodies[turn++ % 2]);
        if (!data) {
            ok = false;
            return;
        }
        LiveUpdateBenchmark::merge(*list, *data);
        list->tableView().layoutIfNeeded();
        benchmark::DoNotOptimize(list->tableView().visibleCells().size());
        ok = ok && list->originalRaces()->size() == Matches;
    }
};

void BM_SimdjsonWalk(benchmark::State& state)
{
    const std::string text = feed(1);
    simdjson::dom::parser parser;
    for (auto _ : state)
        benchmark::DoNotOptimize(benchsupport::parseAndWalk(parser, text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_LiveTick(benchmark::State& state)
{
    Ticking ticking;
    for (auto _ : state)
        ticking.tick();
    if (!ticking.ok)
        state.SkipWithError("the feed did not decode or the merge lost matches");
}

BENCHMARK(BM_SimdjsonWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveTick)->Unit(benchmark::kMillisecond);

// Bytes the heap holds for the 500 decoded live matches of one full answer.
size_t bytesHeldByMatches()
{
    const std::string text = feed(1);
    auto request = std::make_shared<ReqLiveBroadcast>();
    auto response = jsonResponse();
    kit::Bytes body(text.begin(), text.end());
    // A first decoding grows the buffers this thread's JSON reader keeps for later answers, which
    // are no part of what the matches hold.
    decode(*request, response, body);
    size_t before = mallinfo2().uordblks;
    LiveBroadcastViewController::Races races;
    {
        auto data = decode(*request, response, body);
        if (data && data->races())
            races = *data->races();
    }
    size_t after = mallinfo2().uordblks;
    return after > before ? after - before : 0;
}

}

int main(int argc, char** argv)
{
    bool single = false;
    for (int i = 1; i < argc; ++i)
        single = single || std::strncmp(argv[i], "--benchmark_filter", 18) == 0;
    benchmark::Initialize(&argc, argv);
    std::printf("feed: %d matches, %zu bytes\n", Matches, feed(1).size());
    if (single) {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
    Ticking ticking;
    const std::string text = feed(1);
    simdjson::dom::parser parser;
    size_t sum = 0;
    benchsupport::SideBySide ticks("one live tick of 500 matches", benchsupport::Timing::ThreadCpu);
    ticks.add("simdjson DOM parse + a visit of every value", [&] { sum += benchsupport::parseAndWalk(parser, text); });
    ticks.add("live tick (decode, merge, reload, lay out)", [&] { ticking.tick(); });
    ticks.run();
    if (!ticking.ok || sum == 0) {
        std::printf("the feed did not decode or the merge lost matches\n");
        return 1;
    }
    ticks.printGoal("one live tick / simdjson walk of its bytes", "live tick (decode, merge, reload, lay out)", 6);
    size_t held = bytesHeldByMatches();
    double perMatch = double(held) / Matches, jsonPerMatch = double(text.size()) / Matches;
    std::printf("500 live matches hold %.1f KiB (%.0f bytes a match, %.2fx the match's %.0f bytes of JSON text)\n",
        held / 1024.0, perMatch, perMatch / jsonPerMatch, jsonPerMatch);
    benchmark::Shutdown();
    return 0;
}
