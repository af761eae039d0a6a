// The stand-in with a data folder, as scripts/run runs it (its database on disk, the answer cache
// on), side by side with baselines, in interleaved runs (the order of the sides turns from round
// to round, so a machine whose load changes weighs on both alike; each figure is the median over
// the rounds, with the lowest and highest round):
// - purchases of priced tips (every call a real purchase: a charge, a credit, two ledger rows and
//   the purchase, committed before the answer) against the bare single-writer server of the same
//   stack (BareWriterServer.h: the duplicate check, the ledger kept in memory and an answer of the
//   stand-in's shape written for each call, beside the commit; both sides' answers are checked
//   for "result":"ok"), on 2 and on 6 processors (the whole process bound to them): 8
//   clients calling back to back (purchases a second), and one client buying every 1 ms and every
//   20 ms (the servers' processor time a purchase: the process's, less the clients' threads');
// - the live feed (about 500 matches being played) against a bare libmicrohttpd server set up as
//   the stand-in's front is, answering its bytes (BareServer);
// - the stand-in idle: its processor time over two seconds with no calls.
// Usage: bench_standin_purchase [rounds, default 5] [seconds per run, default 1.5]. Under `taskset`
// the two- and six-processor runs take the first processors it was given.
//
// Measured 2026-12-18 against these baselines (release preset, 8 cores, the front with the library's
// 32 KB a connection, TCP_INFO read only at a look, a change's answer never refused), four runs of 5
// rounds of 1.5 s at load 1-9 after other builds: purchases, 8 clients, 0.90x / 0.99x / 0.92x /
// 0.91x of the fair bare writer on 2 processors and 0.96x / 0.94x / 1.02x / 0.97x on 6 (goal 0.9x
// met); processor time a purchase at one every 1 ms 1.27x / 1.28x / 1.40x / 1.41x and 1.28x / 1.22x /
// 1.30x / 1.29x, every 20 ms 1.19x / 1.28x / 1.31x / 1.42x and 1.17x / 1.14x / 1.28x / 1.22x (goal
// 1.2x NOT MET); the live feed 1.02x / 0.98x / 0.98x / 0.97x (rounds 0.79-1.50; bench_standin_feed
// alone, the same hour: 0.98x, 1.00x, 1.02x). A profile of a whole run shows both sides in the
// kernel's loopback and poll calls; no function of the stand-in's own stands out (the largest, the
// purchase's lookup in its set, 0.47 % against the bare writer's purchase at 0.55 %).
//
// The figures below were measured against the baselines as they were until 2026-12-18: the bare
// writer answered a fixed body, made no duplicate check and kept the balances alone in memory, and
// neither bare server fixed the send buffer or deferred the accept as the front does.
//
// Measured 2026-12-17 (release preset; 8 cores shared with other engineers' builds), two runs of 7
// rounds of 2 s (load average 22-27, then 8-18): purchases, 8 clients, 0.65x / 0.70x of the bare
// writer on 2 processors (5,365 / 8,757 a second against 8,128 / 12,216) and 0.71x / 0.76x on 6
// (5,565 / 9,404 against 7,958 / 12,218): the goal of 0.9x NOT MET. Processor time a purchase at
// one every 1 ms 1.52x / 1.28x and 1.43x / 1.31x, every 20 ms 1.37x / 1.21x and 1.06x / 1.22x; the
// live feed 0.72x / 0.91x (rounds 0.62-2.30). The gap is the stand-in's purchase itself, not its
// front: the stand-in as it was with its cpp-httplib front, against this bare writer alternately
// with the stand-in of now, made 0.77x and 0.76x (8 clients; now 0.61x and 0.81x) and 0.62x and
// 0.62x (one client; now 0.61x and 0.56x). Against the bare writer on cpp-httplib, as before, the
// stand-in had made 0.98x and 0.91x: that front was the slower part of both sides.
//
// Measured 2026-12-18 (same preset and machine, load average 59-82), the heap's settings side by
// side: runs of 4 rounds of 1 s, the settings in alternating order, ratios to the bare writer on 2 /
// 6 processors (the settings are the process's, so the bare writer runs under the same), and the
// page faults a purchase of the 8 clients' runs, stand-in against bare writer, on 2 processors:
//   glibc as it is (5 runs)   purchases 0.67 0.48 0.66 0.92 0.70 / 0.58 0.54 0.57 0.60 0.64;
//                             faults 0.166-0.187 against 0.020-0.039; live feed 0.66-1.23x
//   HeapPolicy (5 runs)       purchases 0.60 0.53 0.51 0.60 0.56 / 0.42 0.53 0.44 0.55 0.59;
//                             faults 0.171-0.195 against 0.028-0.034; live feed 0.74-1.10x
//   M_ARENA_MAX 2 (1 run)     purchases 0.64 / 0.60; faults 0.011 against 0.003; live feed 1.00x
// and the run of 5 rounds of 1.5 s with HeapPolicy as it is now: purchases 0.59x / 0.61x, faults
// 0.156 / 0.144 against 0.007 / 0.003, processor time a purchase 1.62x / 1.40x (every 1 ms) and
// 1.58x / 1.03x (every 20 ms), the live feed 1.03x. The policy adds no call to the kernel a
// purchase (strace -c over a round: 376 mmap and 4,344 mprotect with it, 390 and 4,336 without),
// and its page faults are those of glibc as it is. The faults are not the purchase gap either:
// two arenas took them from 0.17 to 0.011 a purchase with the ratio unchanged (0.64x against
// 0.67x in the same series).
//
// Measured 2026-12-18 on a quiet machine (load 4-6), 5 rounds of 1.5 s: purchases 0.73x / 0.80x
// (10,002 / 13,589 a second against 14,110 / 17,769), processor time a purchase 1.46x / 1.55x
// (every 1 ms) and 1.40x / 1.35x (every 20 ms), page faults 0.175 / 0.158 against 0.005 / 0.002,
// the live feed 0.99x.
#include "standin/HeapPolicy.h"
#include "standin/Server.h"
#include "standin/community/CommunityModule.h"
#include "standin/core/Accounts.h"
#include "standin/matches/MatchesModule.h"
#include "standin/storage/Storage.h"

#include "bench/BareWriterServer.h"
#include "bench/SideBySide.h"
#include "bench/standin_baseline.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

constexpr int Clients = 8;
// Buyers per client: each client buys every tip once with each of its buyers, never a pair twice.
constexpr int BuyersPerClient = 16;
constexpr int Tips = 6000;
// 2026-12-12 21:00 in the service's time zone (UTC+8): the evening's matches are being played.
constexpr double Evening = 1797080400 + 13 * 3600;

using Run = benchsupport::ClientRun;

// `Clients` threads, each on its own keep-alive connection, calling the target `next(client)` gives
// for `seconds`; a call counts when its answer is 200 and, when `ok` is given, passes it.
Run hammer(int port, double seconds, const std::function<std::string(int client)>& next, const std::function<bool(const std::string&)>& ok)
{
    return benchsupport::callFor(port, Clients, seconds, [&](int client, httplib::Client& connection) {
        auto reply = connection.Get(next(client));
        return reply && reply->status == 200 && (!ok || ok(reply->body));
    });
}

struct Sides {
    std::vector<double> standin, bare, ratio;
    long failures = 0;
};

void report(const char* name, const Sides& sides, const char* baseline, double goal)
{
    auto s = benchsupport::spreadOf(sides.standin);
    auto p = benchsupport::spreadOf(sides.bare);
    auto r = benchsupport::spreadOf(sides.ratio);
    std::printf("%-22s stand-in %7.0f calls/s [%.0f-%.0f]   %s %7.0f calls/s [%.0f-%.0f]   ratio %.2fx [%.2f-%.2f] (goal: at least %gx)%s%s\n", name,
        s.median, s.low, s.high, baseline, p.median, p.low, p.high, r.median, r.low, r.high, goal, r.median >= goal ? "" : "  NOT MET",
        sides.failures ? "  (with failed calls)" : "");
}

// The process's processor time so far, in seconds (every thread's, user and system).
double processCpu()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// The process's page faults so far that needed no reading (minor faults: pages touched for the
// first time, or again after being given back), every thread's.
long processFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The processors this process was started on (all of the machine's, or those `taskset` gave it).
const cpu_set_t& startingCores()
{
    static const cpu_set_t allowed = [] {
        cpu_set_t set;
        CPU_ZERO(&set);
        sched_getaffinity(0, sizeof set, &set);
        return set;
    }();
    return allowed;
}

// Binds every thread of the process, and those it makes later, to the first `cores` processors it
// was started on.
void bindToCores(int cores)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int c = 0, taken = 0; c < CPU_SETSIZE && taken < cores; ++c) {
        if (CPU_ISSET(c, &startingCores())) {
            CPU_SET(c, &set);
            ++taken;
        }
    }
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        sched_setaffinity(std::atoi(task.path().filename().c_str()), sizeof set, &set);
}

// One client buying every `interval` seconds for `seconds`: the servers' processor time a purchase
// (the process's, less this client's thread).
double paced(int port, double interval, double seconds, const std::function<std::string(int)>& next, const std::function<bool(const std::string&)>& ok)
{
    double cpuBefore = processCpu();
    double clientCpu = 0;
    long made = 0;
    std::thread client([&] {
        double start = benchsupport::threadCpuSeconds();
        httplib::Client connection("127.0.0.1", port);
        connection.set_keep_alive(true);
        connection.set_tcp_nodelay(true);
        connection.set_decompress(false);
        auto begin = std::chrono::steady_clock::now();
        auto count = static_cast<long>(seconds / interval);
        for (long k = 0; k < count; ++k) {
            std::this_thread::sleep_until(begin + std::chrono::duration<double>(interval * static_cast<double>(k)));
            auto reply = connection.Get(next(0));
            if (reply && reply->status == 200 && (!ok || ok(reply->body)))
                ++made;
        }
        clientCpu = benchsupport::threadCpuSeconds() - start;
    });
    client.join();
    double servers = processCpu() - cpuBefore - clientCpu;
    return made > 0 ? servers / static_cast<double>(made) : 0;
}
}

int main(int argc, char** argv)
{
    int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    double seconds = argc > 2 ? std::atof(argv[2]) : 1.5;
    if (rounds <= 0)
        rounds = 5;
    if (seconds <= 0)
        seconds = 1.5;

    // The heap as the executable sets it (the bare writer shares the process, and so the policy).
    standin::HeapPolicy::apply();
    std::random_device device;
    auto folder = std::filesystem::temp_directory_path() / ("kaxolin-bench-purchase-" + std::to_string(device()));
    standin::ServerOptions options;
    options.quiet = true;
    options.answerCache = true; // as the executable runs
    options.dataDir = folder;
    standin::Server server(options, standin::Clock::stepped(Evening));
    server.addModule(std::make_unique<standin::core::Accounts>(server));
    standin::MatchesModule::Options crowded;
    crowded.density = 40;
    auto& matches = server.addModule(std::make_unique<standin::MatchesModule>(server.context(), crowded));
    auto& community = server.addModule(std::make_unique<standin::CommunityModule>(server.context(), matches));
    int port = server.start();
    if (port <= 0) {
        std::fprintf(stderr, "the stand-in did not start: %s\n", server.failure().c_str());
        return 1;
    }

    // Buyers with coins for every purchase, and priced tips of other users on the evening's
    // matches, made as changes (in the database too).
    std::vector<std::vector<std::string>> tokens(Clients);
    std::vector<std::int64_t> tips;
    server.withWorld([&] {
        auto& users = server.users();
        for (int c = 0; c < Clients; ++c) {
            for (int b = 0; b < BuyersPerClient; ++b) {
                standin::User buyer;
                buyer.userName = "买家" + std::to_string(c) + "_" + std::to_string(b);
                buyer.mobile = "1390000" + std::to_string(1000 + c * BuyersPerClient + b);
                buyer.coins = 1'000'000'000;
                buyer.photoPath = "/images/avatar/default.jpg";
                auto& added = users.add(buyer);
                community.recordCoinChange(added.id, "get_free_coin", added.coins, Evening, 0);
                tokens[static_cast<std::size_t>(c)].push_back(server.sessions().issue(added.id, Evening).token);
            }
        }
        auto races = matches.world().matchesAround(Evening, [](const standin::Match&) { return true; });
        for (int t = 0; t < Tips; ++t) {
            standin::CommunityStore::Tip tip;
            // Of the fifty sample users in turn, as a busy community's tipsters.
            tip.userId = 1 + t % 50;
            tip.raceId = races[static_cast<std::size_t>(t) % races.size()]->id();
            tip.type = "win_lose";
            tip.yazhu = "gt";
            tip.peilv = "1.90";
            tip.allPeilv = "1.90,3.20,4.10";
            tip.stake = 100;
            tip.price = 10;
            tip.reason = "主场状态正好";
            tip.addTime = Evening - 3600;
            tips.push_back(community.store().addTip(std::move(tip)).id);
        }
    });

    // Each client walks its own (buyer, tip) pairs; the baseline is sent the same kind of targets.
    std::vector<long> walked(Clients, 0);
    std::vector<long> walkedBare(Clients, 0);
    auto purchases = [&](std::vector<long>& counts) {
        return [&](int c) {
            long n = counts[static_cast<std::size_t>(c)]++;
            const auto& mine = tokens[static_cast<std::size_t>(c)];
            auto buyer = static_cast<std::size_t>(n % BuyersPerClient);
            auto tip = static_cast<std::size_t>(n / BuyersPerClient) % tips.size();
            return "/v1/jingcai/buy?jingcai_id=" + std::to_string(tips[tip]) + "&request_time=1797126000.25&token=" + mine[buyer];
        };
    };
    auto purchase = purchases(walked);
    auto bareTarget = purchases(walkedBare);
    const std::string feed = "/v3/score?mt=0&request_time=1797126000.25";
    auto ok = [](const std::string& body) { return body.find("\"result\":\"ok\"") != std::string::npos; };

    httplib::Client probe("127.0.0.1", port);
    auto one = probe.Get(purchase(0));
    auto feedAnswer = probe.Get(feed);
    if (!one || !ok(one->body) || !feedAnswer) {
        std::fprintf(stderr, "the stand-in did not answer a purchase: %s\n", one ? one->body.c_str() : "no answer");
        return 1;
    }
    std::printf("%d clients, %d rounds of %.1f s a side; a purchase's answer %zu bytes, the live feed's %zu bytes; data folder %s\n", Clients,
        rounds, seconds, one->body.size(), feedAnswer->body.size(), folder.c_str());
    std::printf("load before: %s\n", benchsupport::loadAverage().c_str());

    // The baseline knows the same buyers and tips.
    std::unordered_map<std::string, std::int64_t> buyers;
    server.withWorld([&] {
        for (const auto& mine : tokens) {
            for (const auto& token : mine) {
                std::int64_t id = 0;
                server.sessions().check(token, Evening, &id);
                buyers[token] = id;
            }
        }
    });
    std::unordered_map<std::string, std::int64_t> sellers;
    for (std::size_t t = 0; t < tips.size(); ++t)
        sellers[std::to_string(tips[t])] = 1 + static_cast<std::int64_t>(t % 50);
    benchsupport::BareWriterServer bare(
        one->body, buyers, sellers, 50 + Clients * BuyersPerClient + 60, (folder / "bare.db").string(), standin::Storage::Options().checkpointFrames);
    benchsupport::BareServer bareFeed(feedAnswer->body);
    // Its first purchase, as the stand-in's was (each side's walk then goes on from the second).
    httplib::Client bareProbe("127.0.0.1", bare.port());
    auto bareOne = bareProbe.Get(bareTarget(0));
    if (!bareOne || !ok(bareOne->body)) {
        std::fprintf(stderr, "the bare writer did not answer a purchase: %s\n", bareOne ? bareOne->body.c_str() : "no answer");
        return 1;
    }
    std::printf("the bare writer's answer to a purchase %zu bytes, written for each call\n", bareOne->body.size());

    const int allCores = CPU_COUNT(&startingCores());
    for (int cores : { 2, 6 }) {
        if (cores > allCores)
            continue;
        bindToCores(cores);
        Sides bought, faults;
        Sides cpu1, cpu20;
        for (int round = 0; round < rounds; ++round) {
            // The stand-in's figure over the baseline's.
            auto both = [&](const std::function<double(bool ours)>& measure, Sides& sides) {
                double ours = 0, theirs = 0;
                if (round % 2 == 0) {
                    ours = measure(true);
                    theirs = measure(false);
                } else {
                    theirs = measure(false);
                    ours = measure(true);
                }
                sides.standin.push_back(ours);
                sides.bare.push_back(theirs);
                sides.ratio.push_back(theirs > 0 ? ours / theirs : 0);
            };
            // The page faults a purchase of each side's run, kept beside the calls a second.
            double faultsOurs = 0, faultsTheirs = 0;
            both(
                [&](bool ours) {
                    long faultsBefore = processFaults();
                    Run run = ours ? hammer(port, seconds, purchase, ok) : hammer(bare.port(), seconds, bareTarget, ok);
                    double each = run.calls > 0 ? static_cast<double>(processFaults() - faultsBefore) / static_cast<double>(run.calls) : 0;
                    (ours ? faultsOurs : faultsTheirs) = each;
                    bought.failures += run.failures;
                    return run.callsPerSecond;
                },
                bought);
            faults.standin.push_back(faultsOurs);
            faults.bare.push_back(faultsTheirs);
            for (auto [interval, sides] : { std::pair(0.001, &cpu1), std::pair(0.020, &cpu20) }) {
                both(
                    [&, interval = interval](bool ours) {
                        double span = interval < 0.01 ? seconds : std::max(seconds, 2.0);
                        double each = ours ? paced(port, interval, span, purchase, ok) : paced(bare.port(), interval, span, bareTarget, ok);
                        return each * 1e6;
                    },
                    *sides);
            }
        }
        std::printf("on %d processors (load now %s):\n", cores, benchsupport::loadAverage().c_str());
        report("  purchases, 8 clients", bought, "bare writer", 0.9);
        auto faultsOurs = benchsupport::spreadOf(faults.standin);
        auto faultsTheirs = benchsupport::spreadOf(faults.bare);
        std::printf("  page faults a purchase, 8 clients (the process's, clients' threads too): stand-in %.3f [%.3f-%.3f]   bare writer %.3f [%.3f-%.3f]\n",
            faultsOurs.median, faultsOurs.low, faultsOurs.high, faultsTheirs.median, faultsTheirs.low, faultsTheirs.high);
        for (auto [name, sides] : { std::pair("every 1 ms", &cpu1), std::pair("every 20 ms", &cpu20) }) {
            auto s = benchsupport::spreadOf(sides->standin);
            auto b = benchsupport::spreadOf(sides->bare);
            auto r = benchsupport::spreadOf(sides->ratio);
            std::printf("  processor time a purchase, %-11s stand-in %6.0f us [%.0f-%.0f]   bare writer %6.0f us [%.0f-%.0f]   ratio %.2fx [%.2f-%.2f] (goal: at most 1.2x)%s\n",
                name, s.median, s.low, s.high, b.median, b.low, b.high, r.median, r.low, r.high, r.median <= 1.2 ? "" : "  NOT MET");
        }
    }
    bindToCores(allCores);

    Sides feeds;
    for (int round = 0; round < rounds; ++round) {
        Run ours, theirs;
        auto feedTarget = [&](int) { return feed; };
        if (round % 2 == 0) {
            ours = hammer(port, seconds, feedTarget, ok);
            theirs = hammer(bareFeed.port(), seconds, feedTarget, {});
        } else {
            theirs = hammer(bareFeed.port(), seconds, feedTarget, {});
            ours = hammer(port, seconds, feedTarget, ok);
        }
        feeds.standin.push_back(ours.callsPerSecond);
        feeds.bare.push_back(theirs.callsPerSecond);
        feeds.ratio.push_back(theirs.callsPerSecond > 0 ? ours.callsPerSecond / theirs.callsPerSecond : 0);
        feeds.failures += ours.failures + theirs.failures;
    }
    report("live feed", feeds, "bare libmicrohttpd", 1.0);

    // Idle: past the stand-in's idle checkpoint, nothing but the servers' threads asleep.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    double idleBefore = processCpu();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    std::printf("idle: %.2f %% of a processor over 2 s (both servers)\n", (processCpu() - idleBefore) / 2 * 100);
    std::printf("load after: %s\n", benchsupport::loadAverage().c_str());

    long made = 0;
    for (auto n : walked)
        made += n;
    server.stop();
    std::error_code error;
    auto bytes = std::filesystem::file_size(folder / "standin.db", error);
    bytes += std::filesystem::exists(folder / "standin.db-wal") ? std::filesystem::file_size(folder / "standin.db-wal", error) : 0;
    std::printf("%ld purchases asked for; database %.1f MB\n", made, static_cast<double>(bytes) / 1e6);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
