#pragma once

// Runs pieces of work side by side in interleaved rounds, so that a machine whose load changes
// while the benchmark runs (other builds on a shared machine) weighs on every side alike. The first
// piece added is the baseline. Each round runs every piece as a batch of units, in an order that
// turns from round to round; a piece's time per unit is its batch time divided by its units, and a
// piece's ratio in a round is its time per unit over the baseline's in the same round. Reported:
// the median over the rounds, and the spread (the lowest and highest round). Time is the calling
// thread's CPU time for single-threaded work, or wall time for work that waits on other threads.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace benchsupport {

enum class Timing {
    ThreadCpu,
    Wall,
};

struct Spread {
    double median = 0;
    double low = 0;
    double high = 0;
};

inline Spread spreadOf(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return { median, values.front(), values.back() };
}

// The value at or below which a share `p` (0..1) of `values` lies (nearest rank); 0 for none.
inline double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    auto index = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}

// The machine's load averages over 1, 5 and 15 minutes, as uptime prints them.
inline std::string loadAverage()
{
    std::ifstream file("/proc/loadavg");
    double one = 0, five = 0, fifteen = 0;
    file >> one >> five >> fifteen;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", one, five, fifteen);
    return text;
}

// The calling thread's processor time so far, in seconds.
inline double threadCpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The process's resident memory now and at its peak, in MB.
inline std::pair<double, double> residentMemory()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    double now = 0, peak = 0;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            now = std::stod(line.substr(6)) / 1024;
        else if (line.rfind("VmHWM:", 0) == 0)
            peak = std::stod(line.substr(6)) / 1024;
    }
    return { now, peak };
}

class SideBySide {
public:
    SideBySide(std::string title, Timing timing, int rounds = 15, double secondsPerBatch = 0.2)
        : m_title(std::move(title))
        , m_timing(timing)
        , m_rounds(std::max(rounds, 1))
        , m_secondsPerBatch(secondsPerBatch)
    {
    }

    // One unit of the piece's work. `unitsPerBatch` fixes the batch size (0: sized so a batch takes
    // about the configured time, from a first trial run).
    void add(std::string name, std::function<void()> unit, int unitsPerBatch = 0)
    {
        m_pieces.push_back({ std::move(name), std::move(unit), unitsPerBatch, {}, {} });
    }

    void run()
    {
        std::printf("%s\n  load before: %s\n", m_title.c_str(), loadAverage().c_str());
        for (auto& piece : m_pieces) {
            if (piece.units > 0)
                continue;
            // A trial: one unit to warm up, then as many as fit in a tenth of the batch time.
            piece.unit();
            int units = 0;
            double start = now();
            do {
                piece.unit();
                ++units;
            } while (now() - start < m_secondsPerBatch / 10 && units < 1000000);
            double each = (now() - start) / units;
            piece.units = std::max(1, static_cast<int>(m_secondsPerBatch / std::max(each, 1e-9)));
        }
        for (int round = 0; round < m_rounds; ++round) {
            for (size_t k = 0; k < m_pieces.size(); ++k) {
                auto& piece = m_pieces[(k + static_cast<size_t>(round)) % m_pieces.size()];
                double start = now();
                for (int i = 0; i < piece.units; ++i)
                    piece.unit();
                piece.times.push_back((now() - start) / piece.units);
            }
        }
        for (auto& piece : m_pieces) {
            for (int round = 0; round < m_rounds; ++round)
                piece.ratios.push_back(piece.times[round] / m_pieces.front().times[round]);
        }
        std::printf("  load after:  %s\n", loadAverage().c_str());
        std::printf("  %d rounds, %s time; median [lowest-highest round]\n", m_rounds, m_timing == Timing::ThreadCpu ? "thread CPU" : "wall");
        for (auto& piece : m_pieces) {
            Spread t = spreadOf(piece.times);
            std::printf("  %-44s %10.1f us [%.1f-%.1f]  x%d", piece.name.c_str(), t.median * 1e6, t.low * 1e6, t.high * 1e6, piece.units);
            if (&piece != &m_pieces.front()) {
                Spread r = spreadOf(piece.ratios);
                std::printf("  ratio %.2f [%.2f-%.2f]", r.median, r.low, r.high);
            }
            std::printf("\n");
        }
    }

    // The piece's time per unit in seconds, and its ratio to the baseline, over the rounds.
    Spread time(const std::string& name) const { return spreadOf(find(name).times); }
    Spread ratio(const std::string& name) const { return spreadOf(find(name).ratios); }

    // Prints "what: ratio [spread] (goal: at most N)".
    void printGoal(const std::string& what, const std::string& name, double goal) const
    {
        Spread r = ratio(name);
        std::printf("%s: %.2fx [%.2f-%.2f] (goal: at most %gx)%s\n", what.c_str(), r.median, r.low, r.high, goal, r.median <= goal ? "" : "  NOT MET");
    }

private:
    struct Piece {
        std::string name;
        std::function<void()> unit;
        int units = 0;
        std::vector<double> times;
        std::vector<double> ratios;
    };

    const Piece& find(const std::string& name) const
    {
        for (const auto& piece : m_pieces) {
            if (piece.name == name)
                return piece;
        }
        return m_pieces.front();
    }

    double now() const
    {
        if (m_timing == Timing::Wall)
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        return threadCpuSeconds();
    }

    std::string m_title;
    Timing m_timing;
    int m_rounds;
    double m_secondsPerBatch;
    std::vector<Piece> m_pieces;
};

}
