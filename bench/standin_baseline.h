#pragma once

// What the stand-in's benchmarks share: the baseline, a plain cpp-httplib server answering fixed
// bytes, set up as the stand-in's front is, and the clients both sides are called from.

#include <httplib.h>

#include <string>
#include <thread>
#include <utility>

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

// A client of one side on a keep-alive connection over loopback, as the app's client (libcurl)
// calls: no delay, the bytes as they travel.
inline void setUpClient(httplib::Client& client)
{
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    client.set_decompress(false);
    client.set_read_timeout(10, 0);
}

} // namespace benchsupport
