#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

// The console reporter that also keeps one rate counter ("items_per_second", "bytes_per_second")
// of every benchmark, by the benchmark's name without its arguments, for the summary a benchmark
// prints after its runs.
class RateReporter : public benchmark::ConsoleReporter {
public:
    explicit RateReporter(std::string counter)
        : m_counter(std::move(counter))
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (auto& run : runs) {
            auto it = run.counters.find(m_counter);
            if (it != run.counters.end())
                m_rates[run.benchmark_name().substr(0, run.benchmark_name().find('/'))] = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // 0 for a benchmark that did not run or had no such counter.
    double rate(const std::string& benchmark) const
    {
        auto it = m_rates.find(benchmark);
        return it == m_rates.end() ? 0 : it->second;
    }

private:
    std::string m_counter;
    std::map<std::string, double> m_rates;
};
