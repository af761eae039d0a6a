// Decoding HTML character references in texts made to be hard (ampersands with no semicolon in
// reach) against ordinary article text with a few references, byte for byte. Prints MB/s of both
// and their ratio; a decoder whose look-ahead is bounded by the longest reference keeps the hard
// text within a small factor of the ordinary one at any size.
#include "bench/RateReporter.h"
#include "kit/base/HtmlEntities.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

std::string ordinaryText(size_t bytes)
{
    std::string text;
    while (text.size() < bytes)
        text += "Full time at Harbour Park: Lanwan 2 &ndash; 1 Kaidan, a late goal &amp; a red card. ";
    return text;
}

void decode(benchmark::State& state, const std::string& text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(kit::decodeHtmlEntities(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Ordinary(benchmark::State& state)
{
    static const std::string text = ordinaryText(static_cast<size_t>(state.range(0)));
    decode(state, text);
}

void BM_AmpersandsOnly(benchmark::State& state)
{
    static const std::string text = std::string(static_cast<size_t>(state.range(0)), '&') + ";";
    decode(state, text);
}

BENCHMARK(BM_Ordinary)->Arg(1 << 20);
BENCHMARK(BM_AmpersandsOnly)->Arg(1 << 20);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RateReporter reporter("bytes_per_second");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double ordinary = reporter.rate("BM_Ordinary"), hard = reporter.rate("BM_AmpersandsOnly");
    if (ordinary > 0 && hard > 0)
        std::printf("ordinary %.1f MB/s, ampersands only %.1f MB/s: the hard text costs %.2fx per byte\n",
            ordinary / 1e6, hard / 1e6, ordinary / hard);
    benchmark::Shutdown();
    return 0;
}
