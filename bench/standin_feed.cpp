// The stand-in under load: 8 clients on keep-alive connections call the live feed (about 500
// matches being played, the full list) and the day list as fast as they can over loopback, once
// asking for the bytes as they are and once, as the app's client does, accepting gzip. The
// baseline is a plain cpp-httplib server answering a fixed body of the same size (the same
// compressed bytes in the gzip runs) on the same thread pool. Both servers run side by side and are
// called in interleaved rounds (the order turning from round to round), so that a machine whose
// load changes weighs on both alike. Prints calls per second of both and their ratio, as the median
// and the spread (lowest and highest round) of the rounds.
// Usage: bench_standin_feed [seconds per run and side, default 3]
#include "bench/SideBySide.h"
#include "bench/standin_baseline.h"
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
};

// `Clients` threads, each on its own keep-alive connection, calling `target` for `seconds`.
Figures hammer(int port, const std::string& target, double seconds, const std::string& encoding)
{
    std::atomic<std::size_t> bytes = 0;
    const httplib::Headers headers = { { "Accept-Encoding", encoding } };
    auto run = benchsupport::callFor(port, Clients, seconds, [&](int, httplib::Client& connection) {
        auto reply = connection.Get(target, headers);
        if (!reply || reply->status != 200)
            return false;
        bytes = reply->body.size();
        return true;
    });
    return { run.callsPerSecond, bytes, static_cast<int>(run.failures) };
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
    std::vector<double> plain;
    std::vector<double> ratios;
    std::size_t bodyBytes = 0;
    int failures = 0;
};

void report(const std::string& name, const Rounds& rounds)
{
    auto s = benchsupport::spreadOf(rounds.standin);
    auto p = benchsupport::spreadOf(rounds.plain);
    auto r = benchsupport::spreadOf(rounds.ratios);
    std::printf("%-18s stand-in %8.0f calls/s [%.0f-%.0f]   plain cpp-httplib %8.0f calls/s [%.0f-%.0f]   ratio %.2f [%.2f-%.2f]   body %zu bytes%s\n",
        name.c_str(), s.median, s.low, s.high, p.median, p.low, p.high, r.median, r.low, r.high, rounds.bodyBytes,
        rounds.failures ? "   (with failed calls)" : "");
}

}

int main(int argc, char** argv)
{
    double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    if (seconds <= 0)
        seconds = 3.0;
    constexpr int RoundCount = 5;
    const double perRound = seconds / RoundCount;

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
    for (const auto& run : runs) {
        benchsupport::PlainServer plain(fetch(port, run.target, run.encoding), run.encoding);
        Rounds rounds;
        for (int round = 0; round < RoundCount; ++round) {
            Figures standinFigures, plainFigures;
            // The side that goes first turns from round to round.
            if (round % 2 == 0) {
                standinFigures = hammer(port, run.target, perRound, run.encoding);
                plainFigures = hammer(plain.port(), "/fixed", perRound, run.encoding);
            } else {
                plainFigures = hammer(plain.port(), "/fixed", perRound, run.encoding);
                standinFigures = hammer(port, run.target, perRound, run.encoding);
            }
            rounds.standin.push_back(standinFigures.callsPerSecond);
            rounds.plain.push_back(plainFigures.callsPerSecond);
            rounds.ratios.push_back(plainFigures.callsPerSecond > 0 ? standinFigures.callsPerSecond / plainFigures.callsPerSecond : 0);
            rounds.bodyBytes = standinFigures.bodyBytes;
            rounds.failures += standinFigures.failures + plainFigures.failures;
        }
        report(std::string(run.name) + (run.encoding == "gzip" ? " (gzip)" : ""), rounds);
        met = met && benchsupport::spreadOf(rounds.standin).median >= 5000;
    }
    server.stop();
    std::printf("load after: %s\n", benchsupport::loadAverage().c_str());
    std::printf("%s\n", met ? "every run at or above 5,000 calls/s" : "some run BELOW 5,000 calls/s");
    return 0;
}
