#pragma once

// What the stand-in's benchmarks share: the baseline, a bare libmicrohttpd server set up as the
// stand-in's front is, answering fixed bytes, and the clients both sides are called from.

#include <httplib.h>
#include <microhttpd.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace benchsupport {

// A bare libmicrohttpd server with the stand-in's front's set-up (the same flags, a pool of 32
// polling threads, the same memory a connection, no timeout of the library's) and nothing of its
// own: each GET is answered with the bytes `answer` gives for it, which outlive the server, and
// the same headers as the stand-in's answers ("Date" is the library's). Other methods are
// answered 405.
class BareServer {
public:
    struct Reply {
        unsigned status = 200;
        const std::string* body = nullptr; // none: an empty body
        bool gzip = false; // the body is compressed: "Content-Encoding: gzip"
    };
    using Answer = std::function<Reply(MHD_Connection* connection, const char* url)>;

    explicit BareServer(Answer answer)
        : m_answer(std::move(answer))
    {
        start();
    }
    // Answers `body` to every GET; with `encoding` "gzip" the body is already compressed and goes
    // out as it is.
    explicit BareServer(std::string body, std::string encoding = "identity")
        : m_body(std::move(body))
        , m_gzip(encoding == "gzip")
    {
        m_answer = [this](MHD_Connection*, const char*) { return Reply { 200, &m_body, m_gzip }; };
        start();
    }
    ~BareServer() { MHD_stop_daemon(m_daemon); }
    BareServer(const BareServer&) = delete;
    BareServer& operator=(const BareServer&) = delete;
    int port() const { return m_port; }

private:
    void start()
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = 0;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_daemon = MHD_start_daemon(MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_POLL | MHD_USE_ITC, 0, nullptr, nullptr, &BareServer::access, this,
            MHD_OPTION_SOCK_ADDR, &address, MHD_OPTION_THREAD_POOL_SIZE, 32u, MHD_OPTION_CONNECTION_LIMIT, 10000u,
            MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<std::size_t>(32 * 1024), MHD_OPTION_CONNECTION_TIMEOUT, 0u, MHD_OPTION_END);
        const auto* info = m_daemon ? MHD_get_daemon_info(m_daemon, MHD_DAEMON_INFO_BIND_PORT) : nullptr;
        if (!info)
            throw std::runtime_error("the bare libmicrohttpd server did not start");
        m_port = info->port;
    }

    static MHD_Result access(void* self, MHD_Connection* connection, const char* url, const char* method, const char*, const char*, std::size_t*,
        void** requestContext)
    {
        // The first call comes with the head: an answer queued then would close the connection
        // (the library cannot yet tell that no body follows), so the answer waits for the second.
        static int seen = 0;
        if (!*requestContext) {
            *requestContext = &seen;
            return MHD_YES;
        }
        static const std::string empty;
        Reply reply { 405, &empty, false };
        if (std::string_view(method) == "GET")
            reply = static_cast<BareServer*>(self)->m_answer(connection, url);
        const std::string& body = reply.body ? *reply.body : empty;
        MHD_Response* response = MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_PERSISTENT);
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "application/json; charset=utf-8");
        if (reply.gzip) {
            MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_ENCODING, "gzip");
            MHD_add_response_header(response, MHD_HTTP_HEADER_VARY, MHD_HTTP_HEADER_ACCEPT_ENCODING);
        }
        MHD_add_response_header(response, "Keep-Alive", "timeout=5");
        MHD_Result queued = MHD_queue_response(connection, reply.status, response);
        MHD_destroy_response(response);
        return queued;
    }

    Answer m_answer;
    std::string m_body; // the fixed answer's
    bool m_gzip = false;
    MHD_Daemon* m_daemon = nullptr;
    int m_port = 0;
};

struct ClientRun {
    double callsPerSecond = 0;
    long failures = 0;
    long calls = 0;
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
    return { static_cast<double>(calls) / elapsed, failures, calls };
}

} // namespace benchsupport
