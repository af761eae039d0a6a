// The live feed's age under load, on a fast clock: readers on keep-alive connections ask for the
// live feed back to back as the app does (the marker of each answer sent with the next call,
// starting from "0"; one reader in four always asks for the whole list), while writers change the
// world (a favourite set and taken back, so changes hold the world lock alone) over loopback. The
// stand-in runs in-process on a data folder of its own with its clock F times faster than real
// time, at an evening with matches being played; once with its kept answers (as the executable
// runs) and once without (--no-answer-cache). An answer's age is the stand-in's time when its
// request was sent minus its marker (the instant it shows), so that the time a crowded machine
// takes to carry it is not counted; the age when it arrives is printed beside it. Prints, for each
// run, the answers, the ages' percentiles and maximum, the answers more than 2 s older than their
// request, and the markers that went back (an answer showing an earlier instant than the answer
// its reader had before). Goal: none older than 2 s, none back.
//
// Usage: bench_standin_feed_age [--readers N (200)] [--writers N (20)] [--seconds S (20)]
//        [--factor F (20)]
#include "standin/Clock.h"
#include "standin/Server.h"
#include "standin/matches/MatchesModule.h"

#include "bench/SideBySide.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// 2026-12-12 21:00 in the service's time zone (UTC+8): the evening's matches are being played.
constexpr double Evening = 1797080400 + 13 * 3600;

struct Options {
    int readers = 200;
    int writers = 20;
    double seconds = 20;
    double factor = 20;
};

struct Tally {
    std::mutex mutex;
    std::vector<double> ages; // seconds of the stand-in's time, from the request's sending
    std::vector<double> arrivedAges; // the same, from the answer's arrival
    long long wentBack = 0;
    long long failures = 0;
    long long changes = 0;
};

// The marker of a feed's answer, in milliseconds; -1 when there is none.
long long markerOf(const std::string& body)
{
    auto at = body.find("\"mt\":\"");
    return at == std::string::npos ? -1 : std::atoll(body.c_str() + at + 6);
}

double percentile(std::vector<double>& values, double share)
{
    if (values.empty())
        return 0;
    auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}

void run(const Options& options, bool answerCache)
{
    std::random_device device;
    auto folder = std::filesystem::temp_directory_path() / ("kaxolin-bench-feed-age-" + std::to_string(device()));
    standin::ServerOptions serverOptions;
    serverOptions.quiet = true;
    serverOptions.answerCache = answerCache;
    serverOptions.dataDir = folder;
    serverOptions.userCount = options.writers;
    auto clock = standin::Clock::real(options.factor);
    clock.set(Evening);
    auto server = std::make_unique<standin::Server>(serverOptions, clock);
    auto& matches = server->addModule(std::make_unique<standin::MatchesModule>(server->context()));
    const int port = server->start();
    if (port <= 0) {
        std::fprintf(stderr, "the stand-in did not start: %s\n", server->failure().c_str());
        std::exit(1);
    }
    std::vector<std::string> tokens;
    std::vector<std::string> races;
    server->withWorld([&] {
        double now = server->clock().now();
        for (int user = 1; user <= options.writers; ++user)
            tokens.push_back(server->sessions().issue(user, now).token);
        for (const auto* match : matches.world().matchesAround(now, [](const standin::Match&) { return true; })) {
            if (races.size() < 16)
                races.push_back(std::to_string(match->id()));
        }
    });

    Tally tally;
    std::atomic<bool> stop = false;
    std::vector<std::thread> threads;
    for (int r = 0; r < options.readers; ++r) {
        threads.emplace_back([&, r] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_read_timeout(10, 0);
            const bool whole = r % 4 == 0;
            std::string marker = "0";
            long long last = 0;
            std::vector<double> ages;
            std::vector<double> arrived;
            long long back = 0;
            long long failures = 0;
            while (!stop) {
                const double sent = server->clock().now();
                auto answer = client.Get("/v3/score?mt=" + (whole ? std::string("0") : marker) + "&request_time=1");
                const double came = server->clock().now();
                long long mt = answer && answer->status == 200 ? markerOf(answer->body) : -1;
                if (mt <= 0) {
                    ++failures;
                    continue;
                }
                ages.push_back(sent - static_cast<double>(mt) / 1000);
                arrived.push_back(came - static_cast<double>(mt) / 1000);
                if (mt < last)
                    ++back;
                last = std::max(last, mt);
                marker = std::to_string(mt);
            }
            std::lock_guard lock(tally.mutex);
            tally.ages.insert(tally.ages.end(), ages.begin(), ages.end());
            tally.arrivedAges.insert(tally.arrivedAges.end(), arrived.begin(), arrived.end());
            tally.wentBack += back;
            tally.failures += failures;
        });
    }
    for (int w = 0; w < options.writers; ++w) {
        threads.emplace_back([&, w] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_read_timeout(10, 0);
            long long changes = 0;
            for (int n = 0; !stop; ++n) {
                const std::string& race = races[static_cast<std::size_t>(n / 2) % races.size()];
                auto answer = client.Post(n % 2 ? "/v1/race/unfav" : "/v1/race/fav",
                    "token=" + tokens[static_cast<std::size_t>(w)] + "&race_id=" + race + "&request_time=1", "application/x-www-form-urlencoded");
                changes += answer && answer->status == 200;
            }
            std::lock_guard lock(tally.mutex);
            tally.changes += changes;
        });
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(options.seconds));
    stop = true;
    for (auto& thread : threads)
        thread.join();
    server.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);

    const auto older = std::count_if(tally.ages.begin(), tally.ages.end(), [](double age) { return age > 2; });
    const std::size_t answers = tally.ages.size();
    std::printf("%s: %zu answers, %lld changes, %lld failed; age from the request p50 %.3f p99 %.3f max %.3f s, older than 2 s: %ld; "
                "age on arrival p99 %.3f max %.3f s; markers back: %lld\n",
        answerCache ? "kept answers" : "no answer cache", answers, tally.changes, tally.failures, percentile(tally.ages, 0.5),
        percentile(tally.ages, 0.99), answers ? *std::max_element(tally.ages.begin(), tally.ages.end()) : 0.0, static_cast<long>(older),
        percentile(tally.arrivedAges, 0.99), tally.arrivedAges.empty() ? 0.0 : *std::max_element(tally.arrivedAges.begin(), tally.arrivedAges.end()),
        tally.wentBack);
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string name = argv[i];
        double value = std::atof(argv[i + 1]);
        if (name == "--readers")
            options.readers = std::max(1, static_cast<int>(value));
        else if (name == "--writers")
            options.writers = std::max(1, static_cast<int>(value));
        else if (name == "--seconds")
            options.seconds = std::max(1.0, value);
        else if (name == "--factor")
            options.factor = std::max(1.0, value);
    }
    std::printf("%d readers, %d writers, %.0f s a run, the clock %.0fx; load before: %s\n", options.readers, options.writers, options.seconds,
        options.factor, benchsupport::loadAverage().c_str());
    run(options, true);
    run(options, false);
    std::printf("load after: %s\n", benchsupport::loadAverage().c_str());
    return 0;
}
