// Normal clients against the stand-in over loopback while slow clients misbehave beside them: 40
// that send a request's body a byte a second (a POST whose head declares 64 KB) and 40 that send
// requests (the day's matches, 16 at once) and never read the answers (a 4 KB receive buffer),
// each slow client opened again once the stand-in has let it go (at its deadlines), so that there
// are as many all the run long. 50 normal clients (cpp-httplib, keep-alive, every call bounded by
// a 10 s timeout) call back to back: the live feed and the day's matches. Prints the calls, the
// errors (no answer, a timeout, any status but 200), the median, p99 and max latency of the normal
// calls, and whether the goal is met.
//
// Measured (release preset, the defaults, 8 cores busy with other builds: load average 29-42):
// two runs, 925462 and 748357 calls, 0 errors, median 0.7 / 0.8 ms, p99 5.8 / 7.6 ms, max 128 /
// 101 ms, 120 senders cut off at their deadline in each; goal met.
//
// Usage:
//   bench_standin_slow [--seconds S] [--callers N] [--senders N] [--non-readers N]
//       a stand-in made in-process (memory only, the answer cache on, its clock at an evening with
//       matches being played); 20 s, 50 callers, 40 slow senders and 40 non-readers by default.
#include "standin/Clock.h"
#include "standin/Server.h"
#include "standin/Services.h"

#include "bench/SideBySide.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using Steady = std::chrono::steady_clock;

// 2026-12-12 21:00 in the service's time zone (UTC+8): the evening's matches are being played.
constexpr double Evening = 1797080400 + 13 * 3600;

struct Options {
    double seconds = 20;
    int callers = 50;
    int senders = 40;
    int nonReaders = 40;
};

// A raw loopback connection that misbehaves: sends what it likes, reads only when asked.
class RawConnection {
public:
    RawConnection(int port, int receiveBuffer)
        : m_opened(Steady::now())
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd < 0)
            return;
        if (receiveBuffer > 0)
            ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~RawConnection()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // Sends what the connection takes at once; false when it is broken.
    bool send(std::string_view bytes)
    {
        return m_fd >= 0 && (::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT) >= 0 || errno == EAGAIN);
    }
    // Whether the server has answered or closed (read, for a sender; a non-reader never asks).
    bool answered() const
    {
        pollfd watched { m_fd, POLLIN, 0 };
        return m_fd < 0 || ::poll(&watched, 1, 0) != 0;
    }
    double age() const { return std::chrono::duration<double>(Steady::now() - m_opened).count(); }
    // Counted as opened that long ago, so that the connections' renewals are spread over time.
    void backdate(double seconds) { m_opened -= std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(seconds)); }

private:
    int m_fd = -1;
    Steady::time_point m_opened;
};

// The slow clients, kept up on one thread until destroyed: each second a byte to every sender; a
// sender the server answered or closed, and a non-reader older than `life`, made again.
class SlowCrowd {
public:
    SlowCrowd(int port, int senders, int nonReaders, double life)
        : m_port(port)
        , m_life(life)
    {
        for (int i = 0; i < senders; ++i) {
            m_senders.push_back(openSender());
            m_senders.back()->backdate(life * i / senders);
        }
        for (int i = 0; i < nonReaders; ++i) {
            m_nonReaders.push_back(openNonReader());
            m_nonReaders.back()->backdate(life * i / nonReaders);
        }
        m_thread = std::thread([this] { drive(); });
    }
    ~SlowCrowd()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_stopped.notify_all();
        m_thread.join();
    }
    long opened() const { return m_opened; }
    long cutOff() const { return m_cutOff; }

private:
    std::unique_ptr<RawConnection> openSender()
    {
        ++m_opened;
        auto connection = std::make_unique<RawConnection>(m_port, 0);
        connection->send("POST /v1/user/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                         "Content-Length: 65536\r\n\r\nuser=");
        return connection;
    }
    std::unique_ptr<RawConnection> openNonReader()
    {
        ++m_opened;
        auto connection = std::make_unique<RawConnection>(m_port, 4096);
        std::string asks;
        // The day's matches, some 70 KB an answer: far more than the sockets between hold.
        for (int i = 0; i < 16; ++i)
            asks += "GET /v3/diary?request_time=1797126000.25&per_page=50&page=1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        connection->send(asks);
        return connection;
    }
    void drive()
    {
        std::unique_lock lock(m_mutex);
        while (!m_stopped.wait_for(lock, std::chrono::seconds(1), [this] { return m_stop; })) {
            for (auto& sender : m_senders) {
                bool answered = sender->answered();
                m_cutOff += answered;
                if (answered || sender->age() > m_life || !sender->send("a"))
                    sender = openSender();
            }
            for (auto& nonReader : m_nonReaders) {
                if (nonReader->age() > m_life)
                    nonReader = openNonReader();
            }
        }
    }

    int m_port;
    double m_life;
    std::vector<std::unique_ptr<RawConnection>> m_senders;
    std::vector<std::unique_ptr<RawConnection>> m_nonReaders;
    std::atomic<long> m_opened = 0;
    std::atomic<long> m_cutOff = 0; // senders the server answered (408) or closed
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stop = false;
    std::thread m_thread;
};

// What the normal clients saw, merged.
struct Tally {
    std::mutex mutex;
    long calls = 0;
    long errors = 0;
    std::string firstError;
    std::vector<double> latencies; // ms, of the answered calls
};

void runCallers(int port, int callers, double seconds, Tally& tally)
{
    std::atomic<bool> stop = false;
    std::vector<std::thread> threads;
    for (int c = 0; c < callers; ++c) {
        threads.emplace_back([&, c] {
            httplib::Client http("127.0.0.1", port);
            http.set_keep_alive(true);
            http.set_tcp_nodelay(true);
            http.set_connection_timeout(10, 0);
            http.set_read_timeout(10, 0);
            http.set_write_timeout(10, 0);
            long calls = 0, errors = 0;
            std::string firstError;
            std::vector<double> latencies;
            for (int n = 0; !stop; ++n) {
                auto began = Steady::now();
                auto reply = (c + n) % 2 ? http.Get("/v3/score?mt=0&request_time=1797126000.25") : http.Get("/v3/diary?request_time=1797126000.25&per_page=50&page=1");
                double elapsed = std::chrono::duration<double, std::milli>(Steady::now() - began).count();
                ++calls;
                if (!reply || reply->status != 200) {
                    ++errors;
                    if (firstError.empty())
                        firstError = (reply ? std::to_string(reply->status) : httplib::to_string(reply.error())) + " after " + std::to_string(static_cast<long>(elapsed)) + " ms";
                    continue;
                }
                latencies.push_back(elapsed);
            }
            std::lock_guard lock(tally.mutex);
            tally.calls += calls;
            tally.errors += errors;
            if (tally.firstError.empty())
                tally.firstError = firstError;
            tally.latencies.insert(tally.latencies.end(), latencies.begin(), latencies.end());
        });
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop = true;
    for (auto& thread : threads)
        thread.join();
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> int { return i + 1 < argc ? std::atoi(argv[++i]) : 0; };
        if (arg == "--seconds")
            options.seconds = std::clamp(value(), 1, 600);
        else if (arg == "--callers")
            options.callers = std::clamp(value(), 1, 500);
        else if (arg == "--senders")
            options.senders = std::clamp(value(), 0, 500);
        else if (arg == "--non-readers")
            options.nonReaders = std::clamp(value(), 0, 500);
        else {
            std::fprintf(stderr, "unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    standin::ServerOptions serverOptions;
    serverOptions.quiet = true;
    serverOptions.answerCache = true;
    auto clock = standin::Clock::real();
    clock.set(Evening);
    standin::Server server(serverOptions, clock);
    standin::Services::addAll(server);
    int port = server.start();
    if (port <= 0) {
        std::fprintf(stderr, "the stand-in did not start: %s\n", server.failure().c_str());
        return 1;
    }
    std::printf("in-process stand-in on port %d (deadlines: request %.0f s, write %.0f s); load before: %s\n", port, serverOptions.requestDeadline,
        serverOptions.writeDeadline, benchsupport::loadAverage().c_str());
    Tally tally;
    long slowOpened = 0, sendersCutOff = 0;
    {
        // A slow client is let go at its deadline at the latest; a second later it is back.
        SlowCrowd crowd(port, options.senders, options.nonReaders, std::max(serverOptions.requestDeadline, serverOptions.writeDeadline) + 1);
        runCallers(port, options.callers, options.seconds, tally);
        slowOpened = crowd.opened();
        sendersCutOff = crowd.cutOff();
    }
    server.stop();
    std::printf("load after: %s\n", benchsupport::loadAverage().c_str());
    std::printf("%d slow senders (a byte a second) and %d non-readers: %ld slow connections opened in all, %ld senders cut off by the stand-in\n",
        options.senders, options.nonReaders, slowOpened, sendersCutOff);
    std::printf("%d normal clients, %.0f s: %ld calls (%.0f/s), errors (no answer, timeout, not 200): %ld\n", options.callers, options.seconds, tally.calls,
        static_cast<double>(tally.calls) / options.seconds, tally.errors);
    if (!tally.firstError.empty())
        std::printf("  first error: %s\n", tally.firstError.c_str());
    const auto& all = tally.latencies;
    std::printf("latency ms: median %.1f  p99 %.1f  max %.1f\n", benchsupport::percentile(all, 0.5), benchsupport::percentile(all, 0.99), all.empty() ? 0 : *std::max_element(all.begin(), all.end()));
    bool met = tally.errors == 0 && tally.calls > 0 && benchsupport::percentile(all, 0.99) < 1000;
    std::printf("goal: p99 under 1 s, 0 errors: %s\n", met ? "met" : "not met");
    return met ? 0 : 1;
}
