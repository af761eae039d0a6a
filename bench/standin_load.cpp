// Many clients at once against the stand-in over loopback, each on its own keep-alive connection,
// calling back to back (every call bounded by a 10 s timeout): the live feed, a match's comments,
// posting a comment, buying a priced tip, the daily check-in. Prints calls, errors (no answer,
// a timeout, HTTP 5xx) and latency percentiles, overall and per ten-second window (their lowest and
// highest), then checks the coin ledger: for every user, the ledger's rows add up to the coins and
// each row's balance is the sum so far.
//
// Goal: no errors and the 99th percentile under 1 s; beside busy programs (--busy), under 2 s.
// Measured 2026-12-17 (release preset; 8 cores shared with other engineers' builds), --busy 6, the
// defaults, two runs (load average 20 rising to 35, then 12 to 27): 89,636 and 172,891 calls, 0
// errors, p99 671 and 327 ms (its ten-second windows 362-2,689 and 193-1,545 ms), max 4.1 and 4.5
// s; the ledger whole. Goal met.
// Measured 2026-12-18 with deadlines that judge only the client (release objects; the machine at a
// load average of 62-92 from other engineers' builds besides the six), side by side with the
// front before: 57,623 and 53,332 calls, 0 and 0 errors, p99 1,265 and 1,311 ms, max 5.2 and 3.8 s;
// the front before, at the same load: 49,000 calls, 5 errors (reads cut 5.0-5.5 s after they
// began: the request deadline ran out while the request waited for the starved stand-in), p99
// 1,610 ms. Goal met; the ledger whole.
//
// Usage:
//   bench_standin_load [--clients N] [--seconds S] [--density F] [--busy N]
//       a stand-in made in-process on a new data folder (as scripts/run runs it: its database on
//       disk, the answer cache on), its clock at an evening with matches being played; 200 clients
//       for 60 s by default. Its users and priced tips are made for the run. With --busy, N
//       programs beside it keep a processor busy each for the run, as other builds on a shared
//       machine do.
//   bench_standin_load --root http://127.0.0.1:PORT/ --journal FILE [--clients N] [--seconds S]
//       against a running kaxolin-standin (its sample users sign in); every change the stand-in
//       acknowledged (a comment, a purchase, a follow, a check-in) is appended to FILE.
//   bench_standin_load --verify FILE --data DIR
//       checks, in DIR's database (the stand-in stopped), that everything FILE names is there and
//       that the ledger adds up.
#include "standin/Clock.h"
#include "standin/Server.h"
#include "standin/ServiceConfig.h"
#include "standin/community/CommunityModule.h"
#include "standin/community/CommunityStore.h"
#include "standin/core/Accounts.h"
#include "standin/core/PasswordCipher.h"
#include "standin/matches/MatchesModule.h"
#include "standin/storage/SqlConnection.h"

#include "bench/SideBySide.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using nlohmann::json;
using Steady = std::chrono::steady_clock;

// 2026-12-12 21:00 in the service's time zone (UTC+8): the evening's matches are being played.
constexpr double Evening = 1797080400 + 13 * 3600;
constexpr int Window = 10; // seconds of a latency window

struct Options {
    int clients = 200;
    double seconds = 60;
    double density = 40;
    std::string root; // a running stand-in
    std::string journal;
    std::string verify;
    std::string data;
    int busy = 0;
};

// Programs that keep a processor busy each, as other builds on a shared machine do: child processes
// made before any thread of this one, each spinning until ended, and at most `limit` seconds. Ended
// when destroyed.
class BusyPrograms {
public:
    BusyPrograms(int count, double limit)
    {
        for (int i = 0; i < count; ++i) {
            pid_t pid = ::fork();
            if (pid == 0) {
                ::alarm(static_cast<unsigned>(limit));
                volatile std::uint64_t turns = 0;
                while (true)
                    turns = turns + 1;
            }
            if (pid > 0)
                m_pids.push_back(pid);
        }
    }
    ~BusyPrograms()
    {
        for (pid_t pid : m_pids) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    BusyPrograms(const BusyPrograms&) = delete;
    BusyPrograms& operator=(const BusyPrograms&) = delete;

private:
    std::vector<pid_t> m_pids;
};

// Who a client is and what it may do.
struct Client {
    std::string token;
    std::int64_t userId = 0;
};

// What the clients saw, merged.
struct Tally {
    std::mutex mutex;
    std::map<std::string, long> calls; // by kind
    long errors = 0;
    long refused = 0; // business answers: too few coins and the like
    std::vector<std::vector<double>> windows; // latencies (ms) by window
    std::map<std::string, std::vector<double>> byKind; // latencies (ms) by kind
    std::map<std::string, std::string> firstError;
    std::vector<double> errorLatencies; // ms from the call to its failure
};

// A line appended to the journal, whole, once the stand-in acknowledged the change.
class Journal {
public:
    explicit Journal(const std::string& file)
    {
        if (!file.empty())
            m_out.open(file, std::ios::app);
    }
    void add(const std::string& line)
    {
        if (!m_out.is_open())
            return;
        std::lock_guard lock(m_mutex);
        m_out << line << '\n';
        m_out.flush();
    }

private:
    std::mutex m_mutex;
    std::ofstream m_out;
};

// The request targets of the mix, built from what the stand-in holds.
struct World {
    std::vector<std::int64_t> races; // matches to comment on
    std::vector<std::pair<std::int64_t, std::int64_t>> tips; // priced tips to buy, and their tipsters
};

std::string form(const std::map<std::string, std::string>& params)
{
    std::string body;
    for (const auto& [key, value] : params) {
        if (!body.empty())
            body += '&';
        body += httplib::detail::encode_query_param(key) + "=" + httplib::detail::encode_query_param(value);
    }
    return body;
}

void runClients(const std::string& host, int port, const std::vector<Client>& clients, const World& world, double seconds, Tally& tally, Journal& journal)
{
    tally.windows.assign(static_cast<std::size_t>(std::ceil(seconds / Window)) + 1, {});
    std::atomic<bool> stop = false;
    auto start = Steady::now();
    std::vector<std::thread> threads;
    for (std::size_t c = 0; c < clients.size(); ++c) {
        threads.emplace_back([&, c] {
            const Client& me = clients[c];
            httplib::Client http(host, port);
            http.set_keep_alive(true);
            http.set_tcp_nodelay(true);
            http.set_decompress(false);
            http.set_connection_timeout(10, 0);
            http.set_read_timeout(10, 0);
            http.set_write_timeout(10, 0);
            std::mt19937_64 random(c * 7919 + 1);
            std::map<std::string, long> calls;
            long errors = 0, refused = 0;
            std::vector<std::vector<double>> windows(tally.windows.size());
            std::map<std::string, std::vector<double>> byKind;
            std::map<std::string, std::string> firstError;
            std::vector<double> errorLatencies;
            // Tips this client buys, each once: its own stride through the list.
            std::size_t nextTip = c;
            int commentNumber = 0;
            while (!stop) {
                auto pick = std::uniform_int_distribution<int>(0, 99)(random);
                auto race = std::to_string(world.races[std::uniform_int_distribution<std::size_t>(0, world.races.size() - 1)(random)]);
                std::string kind;
                std::string text;
                std::string tip;
                auto began = Steady::now();
                const httplib::Headers gzip = { { "Accept-Encoding", "gzip" } };
                auto send = [&]() -> httplib::Result {
                    if (pick < 40) {
                        kind = "live feed";
                        return http.Get("/v3/score?mt=0&request_time=1797126000.25", gzip);
                    }
                    if (pick < 65) {
                        kind = "comments";
                        return http.Get("/v1/race/comment?race_id=" + race + "&page=1&per_page=30&request_time=1797126000.25&token=" + me.token, gzip);
                    }
                    if (pick < 75) {
                        kind = "comment";
                        text = "第" + std::to_string(++commentNumber) + "条：客户" + std::to_string(c) + "看好主队";
                        return http.Post("/v1/race/comment", form({ { "comment", text }, { "race_id", race }, { "request_time", "1797126000.25" }, { "token", me.token } }),
                            "application/x-www-form-urlencoded");
                    }
                    if (pick < 90) {
                        kind = "purchase";
                        // Not one's own (that is no purchase).
                        for (std::size_t tries = 0; tries < world.tips.size() && world.tips[nextTip % world.tips.size()].second == me.userId; ++tries)
                            nextTip += clients.size();
                        tip = std::to_string(world.tips[nextTip % world.tips.size()].first);
                        nextTip += clients.size();
                        return http.Get("/v1/jingcai/buy?jingcai_id=" + tip + "&request_time=1797126000.25&token=" + me.token, gzip);
                    }
                    kind = "check-in";
                    return http.Get("/v1/user/qiandao?request_time=1797126000.25&token=" + me.token, gzip);
                };
                auto reply = send();
                double elapsed = std::chrono::duration<double, std::milli>(Steady::now() - began).count();
                auto window = static_cast<std::size_t>(std::chrono::duration<double>(began - start).count() / Window);
                ++calls[kind];
                if (!reply || reply->status >= 500) {
                    ++errors;
                    if (!firstError.count(kind))
                        firstError[kind] = (reply ? std::to_string(reply->status) + " " + reply->body.substr(0, 120) : httplib::to_string(reply.error()))
                            + " after " + std::to_string(static_cast<long>(elapsed)) + " ms";
                    errorLatencies.push_back(elapsed);
                    // A connection the server dropped is made again on the next call, after a
                    // pause, as an app tries again: at once, 200 clients spend some four
                    // processors on refused connections while a stopped stand-in ends.
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    continue;
                }
                windows[std::min(window, windows.size() - 1)].push_back(elapsed);
                byKind[kind].push_back(elapsed);
                bool ok = reply->body.find("\"result\":\"ok\"") != std::string::npos || reply->get_header_value("Content-Encoding") == "gzip";
                if (!ok) {
                    ++refused;
                    continue;
                }
                if (kind == "comment") {
                    auto answer = json::parse(reply->body, nullptr, false);
                    if (answer.is_object() && answer.contains("comment"))
                        journal.add("comment " + answer["comment"].value("id", "") + " " + std::to_string(me.userId) + " " + race + " " + text);
                } else if (kind == "purchase") {
                    journal.add("purchase " + std::to_string(me.userId) + " " + tip);
                } else if (kind == "check-in") {
                    journal.add("check-in " + std::to_string(me.userId));
                }
            }
            std::lock_guard lock(tally.mutex);
            for (const auto& [kind, count] : calls)
                tally.calls[kind] += count;
            tally.errors += errors;
            tally.refused += refused;
            tally.errorLatencies.insert(tally.errorLatencies.end(), errorLatencies.begin(), errorLatencies.end());
            for (std::size_t w = 0; w < windows.size(); ++w)
                tally.windows[w].insert(tally.windows[w].end(), windows[w].begin(), windows[w].end());
            for (const auto& [kind, error] : firstError)
                tally.firstError.try_emplace(kind, error);
            for (auto& [kind, latencies] : byKind)
                tally.byKind[kind].insert(tally.byKind[kind].end(), latencies.begin(), latencies.end());
        });
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop = true;
    for (auto& thread : threads)
        thread.join();
}

bool report(const Tally& tally, double seconds, int clients, double p99Goal = 1000)
{
    long total = 0;
    for (const auto& [kind, count] : tally.calls)
        total += count;
    std::vector<double> all;
    std::vector<double> p99s, p50s;
    for (const auto& window : tally.windows) {
        all.insert(all.end(), window.begin(), window.end());
        // A window of the run's last, partial second or less is left out of the spread.
        if (window.size() > 100) {
            p99s.push_back(benchsupport::percentile(window, 0.99));
            p50s.push_back(benchsupport::percentile(window, 0.50));
        }
    }
    auto p99 = benchsupport::spreadOf(p99s);
    auto p50 = benchsupport::spreadOf(p50s);
    std::printf("%d clients, %.0f s: %ld calls (%.0f/s)", clients, seconds, total, static_cast<double>(total) / seconds);
    for (const auto& [kind, count] : tally.calls)
        std::printf(", %s %ld", kind.c_str(), count);
    std::printf("\nerrors (no answer, timeout, 5xx): %ld; refused by the service (too few coins...): %ld\n", tally.errors, tally.refused);
    for (const auto& [kind, error] : tally.firstError)
        std::printf("  first error of %s: %s\n", kind.c_str(), error.c_str());
    if (!tally.errorLatencies.empty())
        std::printf("  errors came after: median %.1f  min %.1f  max %.1f ms\n", benchsupport::percentile(tally.errorLatencies, 0.5),
            *std::min_element(tally.errorLatencies.begin(), tally.errorLatencies.end()), *std::max_element(tally.errorLatencies.begin(), tally.errorLatencies.end()));
    std::printf("latency ms: median %.1f [windows %.1f-%.1f]  p90 %.1f  p99 %.1f [windows %.1f-%.1f]  max %.1f\n", benchsupport::percentile(all, 0.5), p50.low, p50.high,
        benchsupport::percentile(all, 0.9), benchsupport::percentile(all, 0.99), p99.low, p99.high, all.empty() ? 0 : *std::max_element(all.begin(), all.end()));
    for (const auto& [kind, latencies] : tally.byKind)
        std::printf("  %-10s median %.1f  p99 %.1f  max %.1f ms\n", kind.c_str(), benchsupport::percentile(latencies, 0.5), benchsupport::percentile(latencies, 0.99),
            latencies.empty() ? 0 : *std::max_element(latencies.begin(), latencies.end()));
    bool met = tally.errors == 0 && benchsupport::percentile(all, 0.99) < p99Goal;
    std::printf("goal (no errors, 99th percentile under %g s): %s\n", p99Goal / 1000, met ? "met" : "NOT MET");
    return met;
}

// The ledger of every user in the database: rows add up to the coins, balances run. Prints what
// does not; true when all do.
bool checkLedger(standin::SqlConnection& connection)
{
    std::map<std::int64_t, std::int64_t> coins, sums;
    std::set<std::int64_t> broken;
    auto users = connection.prepare("SELECT id, coins FROM users");
    while (users.step())
        coins[users.integer(0)] = users.integer(1);
    auto rows = connection.prepare("SELECT user_id, type, amount, balance FROM coin_transactions ORDER BY id");
    long count = 0;
    while (rows.step()) {
        auto& sum = sums[rows.integer(0)];
        sum += standin::CommunityStore::isCredit(rows.text(1)) ? rows.integer(2) : -rows.integer(2);
        if (rows.integer(3) != sum)
            broken.insert(rows.integer(0));
        ++count;
    }
    for (const auto& [user, balance] : coins) {
        if (sums[user] != balance)
            broken.insert(user);
    }
    std::printf("ledger: %ld rows for %zu users; %zu users whose rows do not add up to their coins%s\n", count, coins.size(), broken.size(),
        broken.empty() ? "" : " (NOT CONSISTENT)");
    for (auto user : broken)
        std::printf("  user %lld: rows %lld, coins %lld\n", static_cast<long long>(user), static_cast<long long>(sums[user]), static_cast<long long>(coins[user]));
    return broken.empty();
}

int inProcess(const Options& options)
{
    std::random_device device;
    auto folder = std::filesystem::temp_directory_path() / ("kaxolin-bench-load-" + std::to_string(device()));
    standin::ServerOptions serverOptions;
    serverOptions.quiet = true;
    serverOptions.answerCache = true;
    serverOptions.dataDir = folder;
    serverOptions.keepAlive = true;
    auto clock = standin::Clock::real();
    clock.set(Evening);
    auto server = std::make_unique<standin::Server>(serverOptions, clock);
    server->addModule(std::make_unique<standin::core::Accounts>(*server));
    standin::MatchesModule::Options matchOptions;
    matchOptions.density = options.density;
    auto& matches = server->addModule(std::make_unique<standin::MatchesModule>(server->context(), matchOptions));
    auto& community = server->addModule(std::make_unique<standin::CommunityModule>(server->context(), matches));
    int port = server->start();
    if (port <= 0) {
        std::fprintf(stderr, "the stand-in did not start: %s\n", server->failure().c_str());
        return 1;
    }
    // One user a client, with coins and a bound mobile number, and priced tips of twenty tipsters.
    std::vector<Client> clients;
    World world;
    server->withWorld([&] {
        double now = server->clock().now();
        for (int c = 0; c < options.clients; ++c) {
            standin::User user;
            user.userName = "球迷" + std::to_string(c);
            user.mobile = "1380000" + std::to_string(1000 + c);
            user.coins = 100000;
            user.photoPath = "/images/avatar/default.jpg";
            user.createdAt = now;
            auto& added = server->users().add(user);
            community.recordCoinChange(added.id, "get_free_coin", added.coins, now, 0);
            clients.push_back({ server->sessions().issue(added.id, now).token, added.id });
        }
        auto races = matches.world().matchesAround(now, [now](const standin::Match& match) { return std::abs(match.kickoff() - now) < 4 * 3600; });
        for (const auto* race : races)
            world.races.push_back(race->id());
        for (int t = 0; t < 4000; ++t) {
            standin::CommunityStore::Tip tip;
            tip.userId = 1 + t % 20;
            tip.raceId = world.races[static_cast<std::size_t>(t) % world.races.size()];
            tip.type = "win_lose";
            tip.yazhu = "gt";
            tip.peilv = "1.90";
            tip.allPeilv = "1.90,3.20,4.10";
            tip.stake = 100;
            tip.price = 10 + 10 * (t % 5);
            tip.addTime = now - 3600;
            auto tipster = tip.userId;
            world.tips.emplace_back(community.store().addTip(std::move(tip)).id, tipster);
        }
    });
    std::printf("in-process stand-in on %s, %zu matches to comment on, %zu priced tips; load before: %s\n", folder.c_str(), world.races.size(),
        world.tips.size(), benchsupport::loadAverage().c_str());
    Tally tally;
    Journal none("");
    runClients("127.0.0.1", port, clients, world, options.seconds, tally, none);
    std::printf("load after: %s\n", benchsupport::loadAverage().c_str());
    bool met = report(tally, options.seconds, options.clients, options.busy > 0 ? 2000 : 1000);
    // The balances the world holds are the database's, once the stand-in has ended.
    std::map<std::int64_t, std::int64_t> held = server->withWorld([&] {
        std::map<std::int64_t, std::int64_t> coins;
        for (const auto* user : server->users().all())
            coins[user->id] = user->coins;
        return coins;
    });
    server.reset();
    bool consistent = false;
    {
        standin::SqlConnection connection(folder / "standin.db", standin::SqlConnection::Opening::Existing);
        consistent = checkLedger(connection);
        auto users = connection.prepare("SELECT id, coins FROM users");
        long differ = 0;
        while (users.step())
            differ += held[users.integer(0)] != users.integer(1);
        std::printf("balances of the world and of the database differ for %ld users\n", differ);
        consistent = consistent && differ == 0;
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return met && consistent ? 0 : 1;
}

// Against a running stand-in: its sample users with a bound mobile number sign in.
int against(const Options& options)
{
    // "http://127.0.0.1:PORT/", as the stand-in prints it.
    auto at = options.root.find("://");
    auto hostPort = at == std::string::npos ? options.root : options.root.substr(at + 3);
    hostPort = hostPort.substr(0, hostPort.find('/'));
    auto colon = hostPort.rfind(':');
    if (colon == std::string::npos) {
        std::fprintf(stderr, "no port in %s\n", options.root.c_str());
        return 2;
    }
    const std::string host = hostPort.substr(0, colon);
    const int port = std::atoi(hostPort.substr(colon + 1).c_str());
    httplib::Client probe(host, port);
    probe.set_read_timeout(10, 0);
    auto config = standin::ServiceConfig::load(standin::ServiceConfig::defaultFile()).value_or(standin::ServiceConfig {});
    std::vector<Client> writers;
    for (std::int64_t id = 1; id <= 60 && writers.size() < static_cast<std::size_t>(options.clients); ++id) {
        auto info = probe.Get("/v1/user/info?user_id=" + std::to_string(id) + "&request_time=1");
        if (!info || info->status != 200)
            continue;
        auto user = json::parse(info->body, nullptr, false);
        if (!user.is_object() || user.value("result", "") != "ok")
            continue;
        auto now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        auto nonce = static_cast<long long>(std::ceil(now));
        auto login = probe.Post("/v1/user/login", form({ { "nonce", std::to_string(nonce) }, { "pass", standin::core::PasswordCipher::loginDigest("secret" + std::to_string(id), config.loginSalt, nonce) }, { "request_time", std::to_string(now) }, { "user", user.value("username", "") } }),
            "application/x-www-form-urlencoded");
        auto session = login ? json::parse(login->body, nullptr, false) : json();
        if (!session.is_object() || session.value("result", "") != "ok" || !session["mobile"].is_string() || session["mobile"].get<std::string>().empty())
            continue;
        writers.push_back({ session["access"]["token"], id });
    }
    if (writers.empty()) {
        std::fprintf(stderr, "no sample user could sign in at %s\n", options.root.c_str());
        return 1;
    }
    // The clients share the users who may write; what they buy are the sample world's priced tips.
    std::vector<Client> clients;
    for (int c = 0; c < options.clients; ++c)
        clients.push_back(writers[static_cast<std::size_t>(c) % writers.size()]);
    World world;
    auto feed = probe.Get("/v3/diary?request_time=1&per_page=50&page=1");
    auto races = feed ? json::parse(feed->body, nullptr, false) : json();
    if (races.is_object() && races.contains("races")) {
        for (const auto& race : races["races"])
            world.races.push_back(std::stoll(race.value("id", "0")));
    }
    for (const auto& writer : writers) {
        auto tips = probe.Get("/v1/user/jingcai?per_page=100&request_time=1&user_id=" + std::to_string(writer.userId));
        auto list = tips ? json::parse(tips->body, nullptr, false) : json();
        if (list.is_object() && list.contains("jingcai")) {
            for (const auto& tip : list["jingcai"]) {
                if (tip.value("shoufei_coin", "0") != "0")
                    world.tips.emplace_back(std::stoll(tip.value("id", "0")), writer.userId);
            }
        }
    }
    if (world.races.empty() || world.tips.empty()) {
        std::fprintf(stderr, "the stand-in at %s offered no matches or no priced tips\n", options.root.c_str());
        return 1;
    }
    Tally tally;
    Journal journal(options.journal);
    for (const auto& writer : writers)
        journal.add("user " + std::to_string(writer.userId));
    runClients(host, port, clients, world, options.seconds, tally, journal);
    report(tally, options.seconds, options.clients);
    return 0;
}

// Everything the journal names is in the database, and the ledger adds up.
int verify(const Options& options)
{
    standin::SqlConnection connection(std::filesystem::path(options.data) / "standin.db", standin::SqlConnection::Opening::Existing);
    std::ifstream in(options.verify);
    std::string line;
    long checked = 0, missing = 0;
    auto comment = connection.prepare("SELECT count(*) FROM comments WHERE id = ? AND user_id = ? AND owner_id = ? AND text = ? AND on_race = 1");
    auto purchase = connection.prepare("SELECT count(*) FROM purchases WHERE buyer = ? AND tip_id = ?");
    auto checkIn = connection.prepare("SELECT check_in_day FROM users WHERE id = ?");
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        bool found = true;
        if (kind == "comment") {
            std::string id, user, race, text;
            words >> id >> user >> race;
            std::getline(words, text);
            text.erase(0, 1);
            comment.reset();
            comment.bind(1, std::stoll(id)).bind(2, std::stoll(user)).bind(3, std::stoll(race)).bind(4, text);
            found = comment.step() && comment.integer(0) == 1;
        } else if (kind == "purchase") {
            std::string user, tip;
            words >> user >> tip;
            purchase.reset();
            purchase.bind(1, std::stoll(user)).bind(2, std::stoll(tip));
            found = purchase.step() && purchase.integer(0) == 1;
        } else if (kind == "check-in") {
            std::string user;
            words >> user;
            checkIn.reset();
            checkIn.bind(1, std::stoll(user));
            found = checkIn.step() && checkIn.integer(0) > 0;
        } else {
            continue;
        }
        ++checked;
        if (!found) {
            ++missing;
            if (missing <= 10)
                std::printf("  missing: %s\n", line.c_str());
        }
    }
    std::printf("acknowledged changes: %ld checked, %ld missing\n", checked, missing);
    bool consistent = checkLedger(connection);
    return missing == 0 && consistent && checked > 0 ? 0 : 1;
}

}

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--clients")
            options.clients = std::max(1, std::atoi(value().c_str()));
        else if (arg == "--seconds")
            options.seconds = std::max(1.0, std::atof(value().c_str()));
        else if (arg == "--density")
            options.density = std::max(0.1, std::atof(value().c_str()));
        else if (arg == "--root")
            options.root = value();
        else if (arg == "--journal")
            options.journal = value();
        else if (arg == "--verify")
            options.verify = value();
        else if (arg == "--data")
            options.data = value();
        else if (arg == "--busy")
            options.busy = std::clamp(std::atoi(value().c_str()), 0, 64);
        else {
            std::fprintf(stderr, "unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    if (!options.verify.empty())
        return verify(options);
    if (!options.root.empty())
        return against(options);
    BusyPrograms busy(options.busy, options.seconds + 600);
    if (options.busy > 0)
        std::printf("%d busy programs beside the stand-in\n", options.busy);
    return inProcess(options);
}
