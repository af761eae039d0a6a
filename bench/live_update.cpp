// One 15-second tick of the live list's model on a feed of 500 matches: the answer decoded through
// the list's request (envelope, the model of every match that changed) and merged into the 500 held
// matches (LiveRaceList), against, side by side in interleaved rounds, the cheapest full reading of
// the same bytes: simdjson's DOM parse and a visit of every value. Three kinds of tick: one where 3 %
// of the matches changed (goal: at most 1.0x the walk), one where a quarter did (goal: 1.5x), both
// on the short rows, and the minute tick as the stand-in sends it, its fuller rows with every
// match's minute moved and nothing else (goal: 3x the walk of those bytes). Prints them, and the
// memory that 500 decoded live matches hold, per match and as a multiple of the match's share of
// the answer's JSON text. Thread CPU time. `--benchmark_filter=...` runs the single Google
// Benchmark pieces instead.
#include "bench/SampleNames.h"
#include "bench/SideBySide.h"
#include "bench/SimdjsonWalk.h"
#include "kit/base/RunLoop.h"
#include "kit/net/HttpResponse.h"
#include "races/LiveRaceList.h"
#include "service/models/ResLiveBroadcastData.h"
#include "service/requests/ReqLiveBroadcast.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <nlohmann/json.hpp>

#include <any>
#include <cstdio>
#include <cstring>
#include <vector>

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

// A feed where, from one step to the next, one match in `period` moved on a minute (each match once
// every `period` steps, back and forth; 2 * period steps come round again); the rest are sent as
// they were. The marker changes every step.
std::string rotatingFeed(int step, int period)
{
    return feed([step, period](int i) { return (i + ((step + i % period) / period) % 2) % 90 + 1; });
}

// The stand-in's live row of match i at `minute`: its keys, its teams with their focus and outside
// ids, its league's flags, the counts, the attack figures, the odds and the time-line.
nlohmann::json standinRow(int i, int minute)
{
    const int league = i % 40;
    auto team = [](int index) {
        return nlohmann::json { { "i", std::to_string(20000 + index) }, { "n", benchsupport::teamName(static_cast<size_t>(index)) + std::to_string(index / 2) }, { "f", index % 3 == 0 ? 1 : 0 },
            { "betradar_id", std::to_string(900000 + index) } };
    };
    auto odds = [](double shift) {
        return nlohmann::json { { "hrf", "0.5,1" }, { "hrfsp", std::to_string(0.9 + shift).substr(0, 4) }, { "grfsp", "0.98" }, { "hdx", "2.5" }, { "hdxsp", "0.95" }, { "gdxsp", "0.93" },
            { "hcb", "9.5" }, { "hcbsp", "0.88" }, { "gcbsp", "0.96" } };
    };
    return {
        { "id", std::to_string(5000000 + i) },
        { "race_time", 1766000000 + 60 * i },
        { "status", minute },
        { "ss", minute > 45 ? "S" : "F" },
        { "is_started", 1 },
        { "is_faved", 0 },
        { "heh", 1 },
        { "f", i % 4 },
        { "host_id", std::to_string(20000 + 2 * i) },
        { "guest_id", std::to_string(20001 + 2 * i) },
        { "league_id", std::to_string(100 + league) },
        { "host", team(2 * i) },
        { "guest", team(2 * i + 1) },
        { "league", { { "i", std::to_string(100 + league) }, { "fn", benchsupport::leagueName(static_cast<size_t>(league)) }, { "n", benchsupport::leagueShortName(static_cast<size_t>(league)) }, { "jc", league % 2 }, { "zc", league % 3 == 0 ? 1 : 0 }, { "bd", 0 }, { "f", league % 5 == 0 ? 1 : 0 } } },
        { "rd", { { "hg", i % 3 }, { "gg", i % 2 }, { "hc", i % 9 }, { "gc", i % 7 }, { "hy", i % 3 }, { "gy", i % 4 }, { "hr", i % 11 == 0 ? 1 : 0 }, { "gr", 0 } } },
        { "plus", { { "ha", 88 }, { "hd", 41 }, { "hso", 5 }, { "hsf", 7 }, { "ga", 70 }, { "gd", 33 }, { "gso", 3 }, { "gsf", 4 } } },
        { "events_graph", { { "ml", 90 }, { "status", minute }, { "events", { { { "status", 12 }, { "type", "host_goal" }, { "content", "12' 进球" } }, { { "status", 40 }, { "type", "red_card" }, { "content", "40' 红牌" } } } } } },
        { "sd", { { "f", odds(0.02) }, { "h", odds(0.0) } } },
        { "ld", { { "f", odds(0.01 * (i % 5)) }, { "h", odds(0.03) } } },
    };
}

// The minute tick as the stand-in sends it: every match, each at its own minute `minute` on.
std::string minuteFeed(int minute)
{
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < Matches; ++i)
        rows.push_back(standinRow(i, (minute + i) % 90 + 1));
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
    // What the request queued on the main thread for after its success runs, as in the app.
    kit::RunLoop::main().runPending();
    if (!result.ok())
        return nullptr;
    return std::any_cast<std::shared_ptr<ResLiveBroadcastData>>(result.value());
}

// The list on the first answer, ticking through the later answers in turn (and round again), as
// the live list's requests read them: with the list's kept records.
struct Ticking {
    LiveRaceList list;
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
        list.prepareRequest(*request);
        kit::Bytes first(texts[0].begin(), texts[0].end());
        auto data = decode(*request, response, first);
        ok = data != nullptr;
        if (data)
            list.takeFullAnswer(*data);
    }

    void tick()
    {
        auto data = decode(*request, response, bodies[turn++ % bodies.size()]);
        if (!data) {
            ok = false;
            return;
        }
        auto changes = list.merge(*data);
        benchmark::DoNotOptimize(changes.refilled.size());
        ok = ok && list.races() && list.races()->size() == Matches;
    }
};

std::vector<std::string> rotatingFeeds(int period)
{
    std::vector<std::string> texts;
    for (int step = 0; step < 2 * period; ++step)
        texts.push_back(rotatingFeed(step, period));
    return texts;
}

// One match in 33 changes a tick: 3 %.
constexpr int FewPeriod = 33;
constexpr int QuarterPeriod = 4;

std::vector<std::string> minuteFeeds()
{
    return { minuteFeed(1), minuteFeed(2) };
}

void BM_SimdjsonWalk(benchmark::State& state)
{
    const std::string text = state.range(0) ? minuteFeed(1) : rotatingFeed(0, QuarterPeriod);
    simdjson::dom::parser parser;
    for (auto _ : state)
        benchmark::DoNotOptimize(benchsupport::parseAndWalk(parser, text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_LiveTick(benchmark::State& state)
{
    Ticking ticking(state.range(0) == 2 ? minuteFeeds() : rotatingFeeds(state.range(0) ? QuarterPeriod : FewPeriod));
    for (auto _ : state)
        ticking.tick();
    if (!ticking.ok)
        state.SkipWithError("the feed did not decode or the merge lost matches");
}

// 0: the short rows; 1: the stand-in's.
BENCHMARK(BM_SimdjsonWalk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// 0: 3 % of the matches changed; 1: a quarter; 2: the stand-in's minute tick.
BENCHMARK(BM_LiveTick)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Bytes the heap holds for the 500 decoded live matches of one full answer.
size_t bytesHeldByMatches()
{
    const std::string text = rotatingFeed(0, QuarterPeriod);
    auto request = std::make_shared<ReqLiveBroadcast>();
    auto response = jsonResponse();
    kit::Bytes body(text.begin(), text.end());
    // A first decoding grows the buffers this thread's JSON reader keeps for later answers, which
    // are no part of what the matches hold.
    decode(*request, response, body);
    size_t before = mallinfo2().uordblks;
    LiveRaceList::Races races;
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
    const std::string text = rotatingFeed(0, QuarterPeriod);
    const std::string minuteText = minuteFeed(1);
    std::printf("feed: %d matches, %zu bytes in short rows, %zu bytes in the stand-in's rows\n", Matches, text.size(), minuteText.size());
    if (single) {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
    Ticking few(rotatingFeeds(FewPeriod));
    Ticking quarter(rotatingFeeds(QuarterPeriod));
    Ticking minute(minuteFeeds());
    simdjson::dom::parser parser;
    size_t sum = 0;
    benchsupport::SideBySide ticks("one live tick of 500 matches (short rows)", benchsupport::Timing::ThreadCpu);
    ticks.add("simdjson DOM parse + a visit of every value", [&] { sum += benchsupport::parseAndWalk(parser, text); });
    ticks.add("tick, 3 % of the matches changed", [&] { few.tick(); });
    ticks.add("tick, a quarter of the matches changed", [&] { quarter.tick(); });
    ticks.run();
    benchsupport::SideBySide minuteTicks("the stand-in's minute tick of 500 matches", benchsupport::Timing::ThreadCpu);
    minuteTicks.add("simdjson DOM parse + a visit of every value", [&] { sum += benchsupport::parseAndWalk(parser, minuteText); });
    minuteTicks.add("tick, every match's minute moved", [&] { minute.tick(); });
    minuteTicks.run();
    if (!few.ok || !quarter.ok || !minute.ok || sum == 0) {
        std::printf("the feed did not decode or the merge lost matches\n");
        return 1;
    }
    ticks.printGoal("one live tick (3 % changed) / simdjson walk of its bytes", "tick, 3 % of the matches changed", 1.0);
    ticks.printGoal("one live tick (a quarter changed) / simdjson walk of its bytes", "tick, a quarter of the matches changed", 1.5);
    minuteTicks.printGoal("the minute tick / simdjson walk of its bytes", "tick, every match's minute moved", 3);
    size_t held = bytesHeldByMatches();
    double perMatch = double(held) / Matches, jsonPerMatch = double(text.size()) / Matches;
    std::printf("500 live matches hold %.1f KiB (%.0f bytes a match, %.2fx the match's %.0f bytes of JSON text)\n",
        held / 1024.0, perMatch, perMatch / jsonPerMatch, jsonPerMatch);
    benchmark::Shutdown();
    return 0;
}
