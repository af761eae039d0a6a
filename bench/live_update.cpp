// One 15-second tick of the live list on a feed of 500 matches: the answer decoded through the
// request (envelope, nulls, the model of every match), merged into the 500 held matches, the shown
// list rebuilt, the table reloaded and its visible rows laid out, against a bare nlohmann parse of
// the same bytes. Prints both, the tick's cost as a multiple of the parse (the goal is at most 2x)
// and the memory that 500 decoded live matches hold, per match and as a multiple of the match's
// share of the answer's JSON text.
#include "bench/LiveListLoading.h"
#include "bench/RateReporter.h"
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
    const char* leagues[] = { "维索超级联赛", "卡洛甲级联赛", "莫兰甲级联赛", "塔维甲级联赛", "北岚甲级联赛", "东屿超级联赛", "岚湾职业联赛", "南岛超级联赛" };
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < Matches; ++i) {
        std::string id = std::to_string(5000000 + i);
        int league = i % 40;
        rows.push_back({
            { "id", id },
            { "status", (minute + i) % 90 + 1 },
            { "ss", i % 2 ? "S" : "F" },
            { "f", i % 4 },
            { "host", { { "i", std::to_string(20000 + 2 * i) }, { "n", "鹿川流浪者" + std::to_string(i) } } },
            { "guest", { { "i", std::to_string(20001 + 2 * i) }, { "n", "华丹城" + std::to_string(i) } } },
            { "league", { { "i", std::to_string(100 + league) }, { "fn", leagues[league % 8] }, { "n", "联赛" }, { "jc", league % 2 }, { "zc", league % 3 == 0 }, { "bd", 0 } } },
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

void BM_BareParse(benchmark::State& state)
{
    const std::string text = feed(1);
    for (auto _ : state) {
        auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
        benchmark::DoNotOptimize(json);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_LiveTick(benchmark::State& state)
{
    auto window = std::make_shared<kit::Window>(kit::Screen::mainScreen().bounds());
    window->makeKeyAndVisible();
    auto list = std::make_shared<LiveBroadcastViewController>();
    list->setFilterBy(4);
    window->setRootViewController(list);
    window->layoutIfNeeded();

    auto request = std::make_shared<ReqLiveBroadcast>();
    auto response = jsonResponse();
    const std::string first = feed(1);
    if (!loadLiveList(*list, first)) {
        state.SkipWithError("the live list did not load the feed");
        return;
    }
    list->tableView().layoutIfNeeded();

    // Two answers that differ, so every tick replaces every match and redraws.
    const std::string second = feed(2);
    kit::Bytes bodies[2] = { kit::Bytes(second.begin(), second.end()), kit::Bytes(first.begin(), first.end()) };
    size_t turn = 0;
    for (auto _ : state) {
        auto data = decode(*request, response, bodies[turn++ % 2]);
        if (!data) {
            state.SkipWithError("the feed did not decode");
            break;
        }
        LiveUpdateBenchmark::merge(*list, *data);
        list->tableView().layoutIfNeeded();
        benchmark::DoNotOptimize(list->tableView().visibleCells().size());
    }
    if (list->originalRaces()->size() != Matches)
        state.SkipWithError("the merge lost matches");
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(second.size()));
    window->setRootViewController(nullptr);
}

BENCHMARK(BM_BareParse)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveTick)->MinTime(2.0)->Unit(benchmark::kMillisecond);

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
    benchmark::Initialize(&argc, argv);
    std::printf("feed: %d matches, %zu bytes\n", Matches, feed(1).size());
    RateReporter reporter("items_per_second");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double parse = reporter.rate("BM_BareParse");
    double tick = reporter.rate("BM_LiveTick");
    if (parse > 0 && tick > 0)
        std::printf("one tick costs %.2fx the bare parse of its bytes (goal: at most 2x)\n", parse / tick);
    size_t held = bytesHeldByMatches();
    double perMatch = double(held) / Matches, jsonPerMatch = double(feed(1).size()) / Matches;
    std::printf("500 live matches hold %.1f KiB (%.0f bytes a match, %.2fx the match's %.0f bytes of JSON text)\n",
        held / 1024.0, perMatch, perMatch / jsonPerMatch, jsonPerMatch);
    benchmark::Shutdown();
    return 0;
}
