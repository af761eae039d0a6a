#pragma once

// What the stand-in's benchmarks share: the baseline, a plain cpp-httplib server answering fixed
// bytes, set up as the stand-in's front is, and the clients both sides are called from.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace benchsupport {

// A plain cpp-httplib server answering `body` to every GET on a pool of 32 threads; with
// `encoding` "gzip" the body is already compressed and goes out as it is.
class PlainServer {
public:
    explicit PlainServer(std::string body, std::string encoding = "identity")
        : m_body(std::move(body))
        , m_encoding(std::move(encoding))
    {
        m_server.new_task_queue = [] { return new httplib::ThreadPool(32); };
        m_server.set_keep_alive_max_count(100000);
        m_server.set_tcp_nodelay(true);
        m_server.Get(".*", [this](const httplib::Request&, httplib::Response& response) {
            if (m_encoding == "gzip")
                response.set_header("Content-Encoding", "gzip");
            response.set_content(m_body, "application/json; charset=utf-8");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::yield();
    }
    ~PlainServer()
    {
        m_server.stop();
        m_thread.join();
    }
    PlainServer(const PlainServer&) = delete;
    PlainServer& operator=(const PlainServer&) = delete;
    int port() const { return m_port; }

private:
    std::string m_body;
    std::string m_encoding;
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

struct ClientRun {
    double callsPerSecond = 0;
    long failures = 0;
};

// `clients` threads, each on its own keep-alive connection to `port` over loopback, set up as the
// app's client (libcurl) calls (no delay, the bytes as they travel), making calls back to back for
// `seconds`: `call(client, connection)` makes one and tells whether it succeeded.
inline ClientRun callFor(int port, int clients, double seconds, const std::function<bool(int client, httplib::Client& connection)>& call)
{
    std::atomic<long> calls = 0;
    std::atomic<long> failures = 0;
    std::atomic<bool> stop = false;
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            httplib::Client connection("127.0.0.1", port);
            connection.set_keep_alive(true);
            connection.set_tcp_nodelay(true);
            connection.set_decompress(false);
            connection.set_read_timeout(10, 0);
            while (!stop) {
                if (call(c, connection))
                    ++calls;
                else
                    ++failures;
            }
        });
    }
    auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop = true;
    for (auto& thread : threads)
        thread.join();
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return { static_cast<double>(calls) / elapsed, failures };
}

} // namespace benchsupport
