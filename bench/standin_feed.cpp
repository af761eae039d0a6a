// The stand-in under load: 8 clients on keep-alive connections call the live feed (about 500
// matches being played, the full list) and the day list as fast as they can over loopback, once
// asking for the bytes as they are and once, as the app's client does, accepting gzip. The
// baseline is a bare libmicrohttpd server set up as the stand-in's front is (BareServer),
// answering the same bytes (the same compressed bytes in the gzip runs) with the same headers.
// Both servers run side by side and are called in interleaved rounds (the order turning from
// round to round), so that a machine whose load changes weighs on both alike. Prints calls per
// second of both and their ratio, as the median and the spread (lowest and highest round) of the
// rounds, and the process's processor time a call on either side (the clients' share is the same
// on both; on a machine shared with other work it varies less than the calls a second do). Goals:
// every run at or above 5,000 calls/s; the live feed at least as fast as the bare server (1x).
//
// The figures below were measured against the bare server as it was until 2026-12-18, which fixed
// no send buffer and deferred no accept (it now takes the front's settings, DaemonSettings.h).
//
// Measured 2026-12-17 (release preset; 8 cores shared with other engineers' builds), two runs of 15
// rounds of 1.33 s a side (load average 20-26, then 18-25), ratio to the bare server: the live
// feed 0.93 [0.67-2.16] / 0.99 [0.58-1.20], with gzip 1.01 [0.46-1.59] / 1.08 [0.87-1.32]; the day
// list 0.84 / 0.93, with gzip 0.90 / 0.92. Processor time a call, the live feed: 819 us against
// 842, 852 against 833; with gzip 131 against 122, 128 against 127. The rounds spread far wider
// than the two sides differ: at parity within the noise, the goal of 1x met in two of the four.
//
// Measured 2026-12-18 with HeapPolicy (the default 5 rounds of 0.6 s, load average 76-83): the live
// feed 1.54 [0.05-2.15], with gzip 0.85 [0.74-1.15]; the day list 1.16, with gzip 0.94. Processor
// time a call, the live feed: 1,030 us against 1,029; with gzip 136 against 131; the day list 163
// against 150, with gzip 69 against 55. bench_standin_purchase's feed beside it, five runs each in
// alternating order: 0.74-1.10x with the policy, 0.66-1.23x without.
//
// Usage: bench_standin_feed [seconds per run and side, default 3] [rounds, default 5]
#include "bench/SideBySide.h"
#include "bench/standin_baseline.h"
#include "standin/HeapPolicy.h"
#include "standin/Server.h"
#include "standin/community/CommunityModule.h"
#include "standin/core/Accounts.h"
#include "standin/matches/MatchesModule.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

constexpr int Clients = 8;
// 2026-12-12 21:00 in the service's time zone (UTC+8): the evening's matches are being played.
constexpr double Evening = 1797080400 + 13 * 3600;

struct Figures {
    double callsPerSecond = 0;
    std::size_t bodyBytes = 0;
    int failures = 0;
    double processorPerCall = 0; // seconds of the process's processor time (servers and clients)
};

// The process's processor time so far, in seconds (every thread's, user and system).
double processCpu()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// `Clients` threads, each on its own keep-alive connection, calling `target` for `seconds`.
Figures hammer(int port, const std::string& target, double seconds, const std::string& encoding)
{
    double cpuBefore = processCpu();
    std::atomic<std::size_t> bytes = 0;
    const httplib::Headers headers = { { "Accept-Encoding", encoding } };
    auto run = benchsupport::callFor(port, Clients, seconds, [&](int, httplib::Client& connection) {
        auto reply = connection.Get(target, headers);
        if (!reply || reply->status != 200)
            return false;
        bytes = reply->body.size();
        return true;
    });
    double cpu = processCpu() - cpuBefore;
    return { run.callsPerSecond, bytes, static_cast<int>(run.failures), run.calls > 0 ? cpu / static_cast<double>(run.calls) : 0 };
}

// The bytes of one answer as they travel.
std::string fetch(int port, const std::string& target, const std::string& encoding)
{
    httplib::Client client("127.0.0.1", port);
    client.set_decompress(false);
    auto reply = client.Get(target, { { "Accept-Encoding", encoding } });
    return reply ? reply->body : std::string();
}

// The rounds of one run: calls per second of both sides in each round.
struct Rounds {
    std::vector<double> standin;
    std::vector<double> bare;
    std::vector<double> ratios;
    // Processor time a call (us), of the whole process: the same clients call either side.
    std::vector<double> standinCpu;
    std::vector<double> bareCpu;
    std::size_t bodyBytes = 0;
    int failures = 0;
};

void report(const std::string& name, const Rounds& rounds)
{
    auto s = benchsupport::spreadOf(rounds.standin);
    auto p = benchsupport::spreadOf(rounds.bare);
    auto r = benchsupport::spreadOf(rounds.ratios);
    std::printf("%-18s stand-in %8.0f calls/s [%.0f-%.0f]   bare libmicrohttpd %8.0f calls/s [%.0f-%.0f]   ratio %.2f [%.2f-%.2f]   body %zu bytes%s\n",
        name.c_str(), s.median, s.low, s.high, p.median, p.low, p.high, r.median, r.low, r.high, rounds.bodyBytes,
        rounds.failures ? "   (with failed calls)" : "");
    auto sc = benchsupport::spreadOf(rounds.standinCpu);
    auto bc = benchsupport::spreadOf(rounds.bareCpu);
    std::printf("%-18s processor time a call (the process's, clients included): stand-in %.0f us [%.0f-%.0f]   bare %.0f us [%.0f-%.0f]\n", "", sc.median,
        sc.low, sc.high, bc.median, bc.low, bc.high);
}

}

int main(int argc, char** argv)
{
    double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    if (seconds <= 0)
        seconds = 3.0;
    const int RoundCount = argc > 2 && std::atoi(argv[2]) > 0 ? std::atoi(argv[2]) : 5;
    const double perRound = seconds / RoundCount;

    // The heap as the executable sets it (the bare server shares the process, and so the policy).
    standin::HeapPolicy::apply();
    standin::ServerOptions options;
    options.quiet = true;
    options.answerCache = true; // as the executable runs
    standin::Server server(options, standin::Clock::stepped(Evening));
    server.addModule(std::make_unique<standin::core::Accounts>(server));
    standin::MatchesModule::Options crowded;
    crowded.density = 40;
    auto& matches = server.addModule(std::make_unique<standin::MatchesModule>(server.context(), crowded));
    server.addModule(std::make_unique<standin::CommunityModule>(server.context(), matches));
    int port = server.start();
    if (port <= 0) {
        std::fprintf(stderr, "the stand-in did not start\n");
        return 1;
    }

    const std::string feed = "/v3/score?mt=0&request_time=1797126000.25";
    const std::string day = "/v3/diary?day=20261212&per_page=30&page=1&request_time=1797126000.25";
    std::string feedBody = fetch(port, feed, "identity");
    auto parsed = nlohmann::json::parse(feedBody, nullptr, false);
    std::size_t live = parsed.is_object() && parsed.contains("rs") ? parsed["rs"].size() : 0;
    std::printf("live feed: %zu matches, %zu bytes; %d clients, %d interleaved rounds of %.2f s a side\n", live, feedBody.size(), Clients, RoundCount, perRound);
    std::printf("load before: %s\n", benchsupport::loadAverage().c_str());

    struct Run {
        const char* name;
        std::string target;
        std::string encoding;
    };
    const Run runs[] = { { "live feed", feed, "identity" }, { "live feed", feed, "gzip" }, { "day list", day, "identity" }, { "day list", day, "gzip" } };
    bool met = true;
    bool feedAsFast = true;
    for (const auto& run : runs) {
        benchsupport::BareServer bare(fetch(port, run.target, run.encoding), run.encoding);
        Rounds rounds;
        for (int round = 0; round < RoundCount; ++round) {
            Figures standinFigures, bareFigures;
            // The side that goes first turns from round to round.
            if (round % 2 == 0) {
                standinFigures = hammer(port, run.target, perRound, run.encoding);
                bareFigures = hammer(bare.port(), "/fixed", perRound, run.encoding);
            } else {
                bareFigures = hammer(bare.port(), "/fixed", perRound, run.encoding);
                standinFigures = hammer(port, run.target, perRound, run.encoding);
            }
            rounds.standin.push_back(standinFigures.callsPerSecond);
            rounds.bare.push_back(bareFigures.callsPerSecond);
            rounds.ratios.push_back(bareFigures.callsPerSecond > 0 ? standinFigures.callsPerSecond / bareFigures.callsPerSecond : 0);
            rounds.standinCpu.push_back(standinFigures.processorPerCall * 1e6);
            rounds.bareCpu.push_back(bareFigures.processorPerCall * 1e6);
            rounds.bodyBytes = standinFigures.bodyBytes;
            rounds.failures += standinFigures.failures + bareFigures.failures;
        }
        report(std::string(run.name) + (run.encoding == "gzip" ? " (gzip)" : ""), rounds);
        met = met && benchsupport::spreadOf(rounds.standin).median >= 5000;
        if (run.target == feed)
            feedAsFast = feedAsFast && benchsupport::spreadOf(rounds.ratios).median >= 1.0;
    }
    server.stop();
    std::printf("load after: %s\n", benchsupport::loadAverage().c_str());
    std::printf("%s\n", met ? "every run at or above 5,000 calls/s" : "some run BELOW 5,000 calls/s");
    std::printf("goal (the live feed at least 1x the bare server): %s\n", feedAsFast ? "met" : "NOT MET");
    return 0;
}
