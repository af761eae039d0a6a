// Building the data model from bytes: a live score answer of 500 rows and a day's list of 1,000
// matches, each decoded as a model operation decodes its answer (JSON reading, envelope check, null
// removal, the model built from the answer object), against a bare nlohmann parse of the same
// bytes and against a simdjson parse that visits every value. Prints matches per second for each,
// and how much longer bytes-to-models takes than either. BM_LiveFeedDocument shows the share of
// reading the answer into its document alone.
#include "bench/DayAnswer.h"
#include "bench/RateReporter.h"
#include "bench/SampleNames.h"
#include "bench/SimdjsonWalk.h"
#include "kit/base/JsonDocument.h"
#include "kit/base/Localization.h"
#include "kit/net/HttpResponse.h"
#include "service/BaseGetRequestion.h"
#include "service/models/ResDiaryData.h"
#include "service/models/ResLiveBroadcastData.h"
#include "service/requests/ModelRequestion.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <cstdio>

namespace {

using nlohmann::json;

// Each size is used twice, to build the answer and to count the items of each pass. It must stay
// the real number of rows, or the matches per second come out wrong. The labels in main repeat
// both numbers as text.
constexpr size_t LiveRows = 500;
constexpr size_t DayMatches = 1000;

// Numbers come partly as strings and partly as JSON numbers, so the models have to convert both
// kinds. For i = 3, "hrf" is "0.5,1" and "hdx" is the number 2.5 + 0.25 * 3 = 3.25.
json liveOdds(size_t i)
{
    return { { "hrf", i % 2 ? "0.5,1" : "-0.25" }, { "hrfsp", "0.92" }, { "grfsp", 0.98 }, { "hdx", 2.5 + 0.25 * double(i % 4) },
        { "hdxsp", "0.88" }, { "gdxsp", "1.00" }, { "hcb", "10.5" }, { "hcbsp", "0.9" }, { "gcbsp", "0.9" } };
}

// A running or just finished match as the live feed sends it: long and short keys mixed.
json liveRow(size_t i)
{
    // Every 25th row carries a text status and the others a minute from 1 to 90: row 0 gets the
    // text, row 1 gets 2, row 90 gets 1. "is_faved" is null in every row, which gives the null
    // removal work on each match.
    return {
        { "id", std::to_string(5120000 + i) },
        { "status", i % 25 == 0 ? json("全") : json(1 + i % 90) },
        { "ss", i % 2 ? "S" : "F" },
        { "race_time", 1436036400 + 60 * i },
        { "heh", 1 },
        { "f", i % 4 },
        { "important", i % 9 == 0 },
        { "is_faved", nullptr },
        { "host", benchsupport::team(2 * i, true) },
        { "guest", benchsupport::team(2 * i + 1, true) },
        { "league", { { "i", "36" }, { "fn", benchsupport::leagueName(0) }, { "n", benchsupport::leagueShortName(0) }, { "jc", 1 }, { "zc", 0 }, { "bd", 1 }, { "f", 0 } } },
        { "rd", { { "hg", i % 4 }, { "gg", i % 3 }, { "hc", i % 11 }, { "gc", i % 7 }, { "hy", 1 }, { "gy", 2 }, { "hr", 0 }, { "gr", i % 2 } } },
        { "ld", { { "f", liveOdds(i) }, { "h", liveOdds(i + 1) } } },
        { "sd", { { "f", liveOdds(i + 2) }, { "h", liveOdds(i + 3) } } },
        { "plus", { { "ha", 88 }, { "hd", 41 }, { "hso", 6 }, { "hsf", 4 }, { "ga", 70 }, { "gd", 33 }, { "gso", 3 }, { "gsf", 5 } } },
        { "events", json::array({ { { "status", 23 }, { "c", benchsupport::playerName(0) }, { "t", "host_goal" } }, { { "status", 51 }, { "c", benchsupport::playerName(1) }, { "t", "guest_goal" } } }) },
    };
}

const std::string& liveAnswer()
{
    // Built on the first call and kept for the whole run, so later calls cost only the check of
    // the static and can stand inside a timed loop.
    static const std::string text = [] {
        json rows = json::array();
        for (size_t i = 0; i < LiveRows; ++i)
            rows.push_back(liveRow(i));
        return json { { "result", "ok" }, { "mt", "1436041234" }, { "rs", std::move(rows) } }.dump();
    }();
    return text;
}

const std::string& dayAnswer()
{
    static const std::string text = benchsupport::dayAnswer(DayMatches);
    return text;
}

void bareParse(benchmark::State& state, const std::string& text, size_t matches)
{
    for (auto _ : state) {
        // The last argument turns exceptions off: malformed text would give a discarded value. The
        // parsed tree is also freed within the pass, so its release counts in the time.
        auto parsed = json::parse(text.begin(), text.end(), nullptr, false);
        benchmark::DoNotOptimize(parsed);
    }
    // Counting matches instead of passes makes items_per_second a rate of matches: 100 passes over
    // 500 rows are 50,000 items.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(matches));
}

void simdjsonWalk(benchmark::State& state, const std::string& text, size_t matches)
{
    // Kept across the passes so its buffers are reused. An element points into the parser's memory
    // and is valid only until the next parse.
    simdjson::dom::parser parser;
    for (auto _ : state) {
        // simdjson reads past the end of its input and needs the padding. The copy is made in each
        // pass and is part of the measured time.
        simdjson::padded_string padded(text);
        simdjson::dom::element root;
        if (parser.parse(padded).get(root)) {
            state.SkipWithError("not JSON");
            // SkipWithError only marks the run as failed; the loop has to be left explicitly.
            break;
        }
        benchmark::DoNotOptimize(benchsupport::walkEveryValue(root));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(matches));
}

template<typename Model>
void bytesToModels(benchmark::State& state, const std::string& text, size_t matches)
{
    kit::HttpResponse response;
    response.statusCode = 200;
    response.headers.set("Content-Type", std::string("application/json"));
    // Copied once before the loop, so the timed part starts from bytes already in memory.
    kit::Bytes body(text.begin(), text.end());
    // The decoding a model operation runs on the decoding queue: bytes to the answer object to the model.
    auto request = std::make_shared<ModelRequestion<BaseGetRequestion, Model>>();
    for (auto _ : state) {
        auto result = request->modelForResponse(response, body);
        // The value is read only from a successful result; a failure and an empty model both end
        // up as null and stop the run below.
        auto model = result.ok() ? result.value() : nullptr;
        if (!model) {
            state.SkipWithError("the answer did not build");
            break;
        }
        benchmark::DoNotOptimize(model);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(matches));
}

void BM_LiveFeedBareParse(benchmark::State& state)
{
    bareParse(state, liveAnswer(), LiveRows);
}
void BM_LiveFeedSimdjsonWalk(benchmark::State& state)
{
    simdjsonWalk(state, liveAnswer(), LiveRows);
}
void BM_DayListSimdjsonWalk(benchmark::State& state)
{
    simdjsonWalk(state, dayAnswer(), DayMatches);
}
// The answer read into the document the models are built from, without building them.
void BM_LiveFeedDocument(benchmark::State& state)
{
    for (auto _ : state) {
        auto document = kit::JsonDocument::parse(liveAnswer());
        if (!document.ok()) {
            state.SkipWithError("not JSON");
            break;
        }
        benchmark::DoNotOptimize(document);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(LiveRows));
}
void BM_LiveFeedModels(benchmark::State& state)
{
    bytesToModels<ResLiveBroadcastData>(state, liveAnswer(), LiveRows);
}
void BM_DayListBareParse(benchmark::State& state)
{
    bareParse(state, dayAnswer(), DayMatches);
}
void BM_DayListModels(benchmark::State& state)
{
    bytesToModels<ResDiaryData>(state, dayAnswer(), DayMatches);
}

// Each benchmark runs for at least two seconds to steady its rate. The function names registered
// here are the ones main asks the reporter for, so a renaming has to be made in both places.
BENCHMARK(BM_LiveFeedBareParse)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveFeedSimdjsonWalk)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayListSimdjsonWalk)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveFeedDocument)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveFeedModels)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayListBareParse)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayListModels)->MinTime(2.0)->Unit(benchmark::kMillisecond);

void printRates(const RateReporter& rates, const char* what, const std::string& parse, const std::string& walked, const std::string& models)
{
    double bare = rates.rate(parse), simd = rates.rate(walked), built = rates.rate(models);
    std::printf("%-28s bare parse %10.0f matches/s, simdjson walk %10.0f matches/s, bytes to models %10.0f matches/s", what, bare, simd, built);
    // Time is the inverse of rate, so the models' rate is the divisor: 10,000 matches/s parsed
    // against 4,000 built gives 2.50x. Without a positive rate for the models the line ends
    // without ratios.
    if (built > 0)
        std::printf(", models take %.2fx the bare parse, %.2fx the simdjson walk\n", bare / built, simd / built);
    else
        std::printf("\n");
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    kit::Localization::shared().setPreferredLanguages({ "zh-Hans" });
    // Asking for the sizes builds both answers here, before any benchmark starts, so generating
    // them falls into no measurement.
    std::printf("live answer: %zu bytes, %zu rows; day list: %zu bytes, %zu matches\n", liveAnswer().size(), LiveRows, dayAnswer().size(), DayMatches);
    RateReporter reporter("items_per_second");
    // Returns when all selected benchmarks have finished; the rates can be read from the reporter
    // only after that.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    printRates(reporter, "live score (500 rows):", "BM_LiveFeedBareParse", "BM_LiveFeedSimdjsonWalk", "BM_LiveFeedModels");
    printRates(reporter, "day list (1,000 matches):", "BM_DayListBareParse", "BM_DayListSimdjsonWalk", "BM_DayListModels");
    benchmark::Shutdown();
    return 0;
}
