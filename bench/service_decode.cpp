// Decoding a 1 MB answer of 2,000 flat objects through the request base (JSON reading, the envelope
// check and the removal of nulls) against a bare nlohmann parse of the same bytes. Prints MB/s of
// both and the request layer's cost over the bare parse; the goal is at most 25%.
#include "bench/RateReporter.h"
#include "bench/SampleNames.h"
#include "kit/net/HttpResponse.h"
#include "service/BaseGetRequestion.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>

namespace {

constexpr size_t Objects = 2000;
constexpr size_t TargetBytes = 1024 * 1024;

// A "list" answer of flat objects of about 520 bytes each: texts, numbers and a few nulls.
const std::string& answer()
{
    static const std::string text = [] {
        nlohmann::json list = nlohmann::json::array();
        for (size_t i = 0; i < Objects; ++i) {
            list.push_back({
                { "race_id", std::to_string(1000000 + i) },
                { "league_name", benchsupport::leagueName(i) },
                { "host_name", benchsupport::teamName(2 * i) },
                { "guest_name", benchsupport::teamName(2 * i + 1) },
                { "race_time", 1700000000 + 600 * i },
                { "status", i % 3 ? "-1" : "2" },
                { "host_goal", i % 5 },
                { "guest_goal", i % 4 },
                { "host_half_goal", nullptr },
                { "guest_half_goal", nullptr },
                { "rangqiu", "0.5/1" },
                { "daxiao", "2.5" },
                { "odds", 1.925 },
                { "is_fav", i % 2 },
                { "comment", nullptr },
                { "memo", "" },
            });
        }
        nlohmann::json root { { "result", "ok" }, { "total", Objects }, { "page", 1 }, { "list", std::move(list) } };
        std::string out = root.dump();
        // Padding in a text field brings the answer to 1 MB.
        if (out.size() < TargetBytes) {
            root["memo"] = std::string(TargetBytes - out.size() - 10, 'x');
            out = root.dump();
        }
        return out;
    }();
    return text;
}

kit::HttpResponse jsonResponse()
{
    kit::HttpResponse response;
    response.statusCode = 200;
    response.headers.set("Content-Type", std::string("application/json; charset=utf-8"));
    return response;
}

void BM_BareParse(benchmark::State& state)
{
    const std::string& text = answer();
    for (auto _ : state) {
        auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_RequestDecode(benchmark::State& state)
{
    const std::string& text = answer();
    kit::Bytes body(text.begin(), text.end());
    auto response = jsonResponse();
    auto request = std::make_shared<BaseGetRequestion>();
    for (auto _ : state) {
        auto result = request->responseObjectForResponse(response, body);
        if (!result.ok()) {
            state.SkipWithError("the answer did not decode");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(body.size()));
}

BENCHMARK(BM_BareParse)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RequestDecode)->MinTime(2.0)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::printf("answer: %zu bytes, %zu objects\n", answer().size(), Objects);
    RateReporter reporter("bytes_per_second");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double bare = reporter.rate("BM_BareParse") / 1e6;
    double decode = reporter.rate("BM_RequestDecode") / 1e6;
    std::printf("\nbare nlohmann parse:           %8.1f MB/s\n", bare);
    std::printf("request base (envelope, nulls): %8.1f MB/s\n", decode);
    if (decode > 0)
        std::printf("request layer cost over the bare parse: %+.1f%% (goal: at most +25%%)\n", (bare / decode - 1) * 100);
    benchmark::Shutdown();
    return 0;
}
