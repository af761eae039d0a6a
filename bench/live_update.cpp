// One 15-second tick of the live list on a feed of 500 matches: the answer decoded through the
// request (envelope, the model of every match that changed), merged into the 500 held matches, the
// shown list rebuilt, the table reloaded and its visible rows laid out, against, side by side in
// interleaved rounds, the cheapest full reading of the same bytes: simdjson's DOM parse and a visit
// of every value. Two kinds of tick: the one of an ordinary minute, when the service sends every
// match and a quarter of them changed (their minute moved on; goal: at most 3x the walk), and one
// of a busy minute, when every match changed (for information: every row is read anew). Prints
// both, and the memory that 500 decoded live matches hold, per match and as a multiple of the
// match's share of the answer's JSON text. Thread CPU time. `--benchmark_filter=...` runs the single
// Google Benchmark pieces instead.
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
#include <vector>

// The live list's friend that reaches its merge, which this benchmark measures on its own, and the
// rows it read last, which its own requests are given.
class LiveUpdateBenchmark {
public:
    static void merge(LiveBroadcastViewController& list, const ResLiveBroadcastData& data) { list.mergeUpdate(data); }
    static const std::shared_ptr<LiveRaceRecords>& keptRecords(const LiveBroadcastViewController& list) { return list.m_keptRecords; }
};

namespace {

constexpr int Matches = 500;

// A live feed of every match in its short form, as the service sends it; `minuteOf(i)` is the
// minute of match i (its "status" and its time-line's).
template<typename Minute>
std::string feed(const Minute& minuteOf)
{
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < Matches; ++i) {
        std::string id = std::to_string(5000000 + i);
        int league = i % 40;
        int minute = minuteOf(i);
        rows.push_back({
            { "id", id },
            { "status", minute },
            { "ss", i % 2 ? "S" : "F" },
            { "f", i % 4 },
            { "host", { { "i", std::to_string(20000 + 2 * i) }, { "n", benchsupport::teamName(2 * i) + std::to_string(i) } } },
            { "guest", { { "i", std::to_string(20001 + 2 * i) }, { "n", benchsupport::teamName(2 * i + 1) + std::to_string(i) } } },
            { "league", { { "i", std::to_string(100 + league) }, { "fn", benchsupport::leagueName(league) }, { "n", benchsupport::leagueShortName(league) }, { "jc", league % 2 }, { "zc", league % 3 == 0 }, { "bd", 0 } } },
            { "rd", { { "hg", i % 3 }, { "gg", i % 2 }, { "hc", i % 9 }, { "gc", i % 7 }, { "hy", i % 3 }, { "gy", i % 4 }, { "hr", i % 11 == 0 }, { "gr", 0 } } },
            { "sd", { { "f", { { "hrf", "0.5,1" }, { "hdx", "2.5" }, { "hcb", "9.5" }, { "hrfsp", "0.92" }, { "grfsp", "0.98" } } }, { "h", { { "hrf", "0.25" }, { "hdx", "1" } } } } },
            { "ld", { { "f", { { "hrf", "0.25" }, { "hdx", "2.75" }, { "hcb", "10" }, { "hrfsp", "0.90" }, { "grfsp", "1.00" } } }, { "h", { { "hrf", "0" }, { "hdx", "0.75" } } } } },
            { "plus", { { "ha", 88 }, { "hd", 41 }, { "ga", 70 }, { "gd", 33 } } },
            { "events_graph", { { "ml", 90 }, { "status", minute }, { "events", { { { "status", 12 }, { "type", "host_goal" } }, { { "status", 40 }, { "type", "red_card" } } } } } },
        });
    }
    return nlohmann::json { { "result", "ok" }, { "mt", "m" + std::to_string(minuteOf(0)) }, { "rs", std::move(rows) } }.dump();
}

// A busy minute: every match's minute is `minute` ahead of its own, so two feeds of different
// minutes differ in every match.
std::string busyFeed(int minute)
{
    return feed([minute](int i) { return (minute + i) % 90 + 1; });
}

// An ordinary minute, in eight steps that come round again: from one step to the next a quarter of
// the matches moved on a minute (each match once every four steps, back and forth), the rest are
// sent as they were. The marker changes every step.
std::string ordinaryFeed(int step)
{
    return feed([step](int i) { return (i + ((step + i % 4) / 4) % 2) % 90 + 1; });
}
constexpr int OrdinarySteps = 8;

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

// The list on the first answer, ticking through the later answers in turn (and round again).
struct Ticking {
    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>(kit::Screen::mainScreen().bounds());
    std::shared_ptr<LiveBroadcastViewController> list = std::make_shared<LiveBroadcastViewController>();
    std::shared_ptr<ReqLiveBroadcast> request = std::make_shared<ReqLiveBroadcast>();
    kit::HttpResponse response = jsonResponse();
    std::vector<kit::Bytes> bodies;
    size_t turn = 0;
    bool ok = true;

    // `texts`: the first answer, then the ticks' answers.
    explicit Ticking(const std::vector<std::string>& texts)
    {
        for (size_t i = 1; i < texts.size(); ++i)
            bodies.emplace_back(texts[i].begin(), texts[i].end());
        bodies.emplace_back(texts[0].begin(), texts[0].end());
        window->makeKeyAndVisible();
        list->setFilterBy(RaceQuickFilter::All);
        window->setRootViewController(list);
        window->layoutIfNeeded();
        ok = loadLiveList(*list, texts[0]);
        list->tableView().layoutIfNeeded();
        // As the list's own requests are.
        request->setKeptRecords(LiveUpdateBenchmark::keptRecords(*list));
    }
    ~Ticking() { window->setRootViewController(nullptr); }

    void tick()
    {
        auto data = decode(*request, response, bodies[turn++ % bodies.size()]);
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

std::vector<std::string> busyFeeds()
{
    return { busyFeed(1), busyFeed(2) };
}

std::vector<std::string> ordinaryFeeds()
{
    std::vector<std::string> texts;
    for (int step = 0; step < OrdinarySteps; ++step)
        texts.push_back(ordinaryFeed(step));
    return texts;
}

void BM_SimdjsonWalk(benchmark::State& state)
{
    const std::string text = busyFeed(1);
    simdjson::dom::parser parser;
    for (auto _ : state)
        benchmark::DoNotOptimize(benchsupport::parseAndWalk(parser, text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_LiveTick(benchmark::State& state)
{
    Ticking ticking(state.range(0) ? busyFeeds() : ordinaryFeeds());
    for (auto _ : state)
        ticking.tick();
    if (!ticking.ok)
        state.SkipWithError("the feed did not decode or the merge lost matches");
}

BENCHMARK(BM_SimdjsonWalk)->Unit(benchmark::kMillisecond);
// 0: an ordinary minute (a quarter of the matches changed); 1: a busy one (all of them).
BENCHMARK(BM_LiveTick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Bytes the heap holds for the 500 decoded live matches of one full answer.
size_t bytesHeldByMatches()
{
    const std::string text = busyFeed(1);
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
    std::printf("feed: %d matches, %zu bytes\n", Matches, busyFeed(1).size());
    if (single) {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
    Ticking ordinary(ordinaryFeeds());
    Ticking busy(busyFeeds());
    const std::string text = ordinaryFeed(0);
    simdjson::dom::parser parser;
    size_t sum = 0;
    benchsupport::SideBySide ticks("one live tick of 500 matches", benchsupport::Timing::ThreadCpu);
    ticks.add("simdjson DOM parse + a visit of every value", [&] { sum += benchsupport::parseAndWalk(parser, text); });
    ticks.add("tick, a quarter of the matches changed", [&] { ordinary.tick(); });
    ticks.add("tick, every match changed", [&] { busy.tick(); });
    ticks.run();
    if (!ordinary.ok || !busy.ok || sum == 0) {
        std::printf("the feed did not decode or the merge lost matches\n");
        return 1;
    }
    ticks.printGoal("one live tick (a quarter changed) / simdjson walk of its bytes", "tick, a quarter of the matches changed", 3);
    ticks.printGoal("one live tick (every match changed) / simdjson walk of its bytes", "tick, every match changed", 6);
    size_t held = bytesHeldByMatches();
    double perMatch = double(held) / Matches, jsonPerMatch = double(text.size()) / Matches;
    std::printf("500 live matches hold %.1f KiB (%.0f bytes a match, %.2fx the match's %.0f bytes of JSON text)\n",
        held / 1024.0, perMatch, perMatch / jsonPerMatch, jsonPerMatch);
    benchmark::Shutdown();
    return 0;
}
