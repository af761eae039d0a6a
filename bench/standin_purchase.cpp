// The stand-in with a data folder, as scripts/run runs it (its database on disk, the answer cache
// on), against plain cpp-httplib answering the same bytes, side by side: 8 clients on keep-alive
// connections over loopback buy priced tips (every call a real purchase: a charge, a credit, two
// ledger rows and the purchase, committed before the answer) and, in other runs, load the live
// feed (about 500 matches being played). The baseline answers every call with the bytes of one of
// the stand-in's answers, on a pool of 32 threads. Runs alternate between the two sides, round
// after round, so a machine whose load changes weighs on both alike; each figure is the median
// over the rounds with the lowest and highest round.
// Usage: bench_standin_purchase [rounds, default 7] [seconds per run, default 1.5]
#include "standin/Server.h"
#include "standin/community/CommunityModule.h"
#include "standin/core/Accounts.h"
#include "standin/matches/MatchesModule.h"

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
#include <string>
#include <thread>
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
    std::vector<double> standin, plain, ratio;
    long failures = 0;
};

void report(const char* name, const Sides& sides, double goal)
{
    auto s = benchsupport::spreadOf(sides.standin);
    auto p = benchsupport::spreadOf(sides.plain);
    auto r = benchsupport::spreadOf(sides.ratio);
    std::printf("%-10s stand-in %7.0f calls/s [%.0f-%.0f]   plain cpp-httplib %7.0f calls/s [%.0f-%.0f]   ratio %.2fx [%.2f-%.2f] (goal: at least %gx)%s%s\n", name,
        s.median, s.low, s.high, p.median, p.low, p.high, r.median, r.low, r.high, goal, r.median >= goal ? "" : "  NOT MET",
        sides.failures ? "  (with failed calls)" : "");
}

}

int main(int argc, char** argv)
{
    int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
    double seconds = argc > 2 ? std::atof(argv[2]) : 1.5;
    if (rounds <= 0)
        rounds = 7;
    if (seconds <= 0)
        seconds = 1.5;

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
    std::vector<long> walkedPlain(Clients, 0);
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
    auto plainTarget = purchases(walkedPlain);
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

    benchsupport::PlainServer plainPurchase(one->body);
    benchsupport::PlainServer plainFeed(feedAnswer->body);
    Sides bought, feeds;
    for (int round = 0; round < rounds; ++round) {
        // The order of the sides turns from round to round.
        auto measure = [&](Sides& sides, const std::function<std::string(int)>& target, const std::function<std::string(int)>& targetPlain, int plainPort) {
            Run ours, theirs;
            if (round % 2 == 0) {
                ours = hammer(port, seconds, target, ok);
                theirs = hammer(plainPort, seconds, targetPlain, {});
            } else {
                theirs = hammer(plainPort, seconds, targetPlain, {});
                ours = hammer(port, seconds, target, ok);
            }
            sides.standin.push_back(ours.callsPerSecond);
            sides.plain.push_back(theirs.callsPerSecond);
            sides.ratio.push_back(theirs.callsPerSecond > 0 ? ours.callsPerSecond / theirs.callsPerSecond : 0);
            sides.failures += ours.failures + theirs.failures;
        };
        measure(bought, purchase, plainTarget, plainPurchase.port());
        auto feedTarget = [&](int) { return feed; };
        measure(feeds, feedTarget, feedTarget, plainFeed.port());
    }
    std::printf("load after: %s\n", benchsupport::loadAverage().c_str());
    report("purchase", bought, 0.3);
    report("live feed", feeds, 1.0);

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
