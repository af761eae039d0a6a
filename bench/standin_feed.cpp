// The stand-in under load: 8 clients on keep-alive connections call the live feed (about 500
// matches being played, the full list) and the day list as fast as they can over loopback, once
// asking for the bytes as they are and once, as the app's client does, accepting gzip. The
// baseline is a plain cpp-httplib server answering a fixed body of the same size (the same
// compressed bytes in the gzip runs) on the same thread pool. Prints calls per second of both and
// their ratio.
// Usage: bench_standin_feed [seconds per run, default 3]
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
    std::atomic<long> calls = 0;
    std::atomic<int> failures = 0;
    std::atomic<std::size_t> bytes = 0;
    std::atomic<bool> stop = false;
    std::vector<std::thread> threads;
    for (int i = 0; i < Clients; ++i) {
        threads.emplace_back([&] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            // As libcurl, the app's client, does by default.
            client.set_tcp_nodelay(true);
            client.set_decompress(false);
            httplib::Headers headers = { { "Accept-Encoding", encoding } };
            while (!stop) {
                auto reply = client.Get(target, headers);
                if (!reply || reply->status != 200) {
                    ++failures;
                    continue;
                }
                bytes = reply->body.size();
                ++calls;
            }
        });
    }
    auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop = true;
    for (auto& thread : threads)
        thread.join();
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return { static_cast<double>(calls) / elapsed, bytes, failures };
}

// A plain cpp-httplib server answering `body` to every GET, set up as the stand-in's server is;
// with `encoding` "gzip" the body is already compressed and goes out as it is.
Figures baseline(const std::string& body, double seconds, const std::string& encoding)
{
    httplib::Server server;
    server.new_task_queue = [] { return new httplib::ThreadPool(32); };
    server.set_keep_alive_max_count(100000);
    server.set_tcp_nodelay(true);
    server.Get(".*", [&](const httplib::Request&, httplib::Response& response) {
        if (encoding == "gzip")
            response.set_header("Content-Encoding", "gzip");
        response.set_content(body, "application/json; charset=utf-8");
    });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::yield();
    auto figures = hammer(port, "/fixed", seconds, encoding);
    server.stop();
    thread.join();
    return figures;
}

// The bytes of one answer as they travel.
std::string fetch(int port, const std::string& target, const std::string& encoding)
{
    httplib::Client client("127.0.0.1", port);
    client.set_decompress(false);
    auto reply = client.Get(target, { { "Accept-Encoding", encoding } });
    return reply ? reply->body : std::string();
}

void report(const char* name, const Figures& standin, const Figures& plain)
{
    double ratio = plain.callsPerSecond > 0 ? standin.callsPerSecond / plain.callsPerSecond : 0;
    std::printf("%-18s stand-in %8.0f calls/s   plain cpp-httplib %8.0f calls/s   ratio %.2f   body %zu bytes%s\n",
        name, standin.callsPerSecond, plain.callsPerSecond, ratio, standin.bodyBytes,
        standin.failures + plain.failures ? "   (with failed calls)" : "");
}

}

int main(int argc, char** argv)
{
    double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    if (seconds <= 0)
        seconds = 3.0;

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
    std::printf("live feed: %zu matches, %zu bytes; %d clients, %.1f s a run\n", live, feedBody.size(), Clients, seconds);

    struct Run {
        const char* name;
        std::string target;
        std::string encoding;
        Figures standin;
        std::string body;
    };
    std::vector<Run> runs = { { "live feed", feed, "identity", {}, {} }, { "live feed", feed, "gzip", {}, {} },
        { "day list", day, "identity", {}, {} }, { "day list", day, "gzip", {}, {} } };
    for (auto& run : runs) {
        run.body = fetch(port, run.target, run.encoding);
        run.standin = hammer(port, run.target, seconds, run.encoding);
    }
    server.stop();

    bool met = true;
    for (auto& run : runs) {
        std::string name = std::string(run.name) + (run.encoding == "gzip" ? " (gzip)" : "");
        report(name.c_str(), run.standin, baseline(run.body, seconds, run.encoding));
        met = met && run.standin.callsPerSecond >= 5000;
    }
    std::printf("%s\n", met ? "every run at or above 5,000 calls/s" : "some run BELOW 5,000 calls/s");
    return 0;
}
