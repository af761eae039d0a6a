#pragma once

// What the stand-in's benchmarks share: the baseline, a bare libmicrohttpd server set up as the
// stand-in's front is, answering fixed bytes, and the clients both sides are called from.

#include "standin/DaemonSettings.h"

#include <httplib.h>
#include <microhttpd.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace benchsupport {

// A bare libmicrohttpd server with the stand-in's front's set-up and nothing of its own: the same
// flags, no timeout of the library's, and the daemon's settings the front reads
// (standin/DaemonSettings.h): the pool of Threads polling threads, ConnectionMemory a connection,
// SendBuffer set as each connection starts, and a listening socket of its own that defers the
// accept for DeferAccept seconds, handed to the library as the front hands its own. Each GET is
// answered with the bytes `answer` gives for it, which outlive the server, or with bytes written
// for the call alone, and the same headers as the stand-in's answers ("Date" is the library's).
// Other methods are answered 405.
class BareServer {
public:
    struct Reply {
        unsigned status = 200;
        const std::string* body = nullptr; // none: an empty body (or `written`)
        bool gzip = false; // the body is compressed: "Content-Encoding: gzip"
        // Bytes written for this call, which the library frees once they are sent, as the front
        // holds an answer's bytes; taken instead of `body` when given.
        std::unique_ptr<std::string> written = nullptr;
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
        using standin::DaemonSettings;
        int listener = listenOnLoopback();
        m_daemon = MHD_start_daemon(MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_POLL | MHD_USE_ITC, 0, nullptr, nullptr, &BareServer::access, this,
            MHD_OPTION_LISTEN_SOCKET, listener, MHD_OPTION_THREAD_POOL_SIZE, DaemonSettings::Threads, MHD_OPTION_CONNECTION_LIMIT, 10000u,
            MHD_OPTION_CONNECTION_MEMORY_LIMIT, DaemonSettings::ConnectionMemory, MHD_OPTION_CONNECTION_TIMEOUT, 0u, MHD_OPTION_NOTIFY_CONNECTION,
            &BareServer::connectionChanged, this, MHD_OPTION_END);
        if (!m_daemon) {
            ::close(listener);
            throw std::runtime_error("the bare libmicrohttpd server did not start");
        }
    }

    // A listening socket on a free loopback port, set up as the front's (the library owns it once
    // started); the port in m_port.
    int listenOnLoopback()
    {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            throw std::runtime_error("the bare libmicrohttpd server has no socket");
        int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        ::setsockopt(fd, IPPROTO_TCP, TCP_DEFER_ACCEPT, &standin::DaemonSettings::DeferAccept, sizeof standin::DaemonSettings::DeferAccept);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = 0;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, SOMAXCONN) != 0
            || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ::close(fd);
            throw std::runtime_error("the bare libmicrohttpd server cannot listen on loopback");
        }
        m_port = ntohs(address.sin_port);
        return fd;
    }

    static void connectionChanged(void*, MHD_Connection* connection, void**, MHD_ConnectionNotificationCode code)
    {
        if (code != MHD_CONNECTION_NOTIFY_STARTED)
            return;
        const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        ::setsockopt(info->connect_fd, SOL_SOCKET, SO_SNDBUF, &standin::DaemonSettings::SendBuffer, sizeof standin::DaemonSettings::SendBuffer);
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
        MHD_Response* response = nullptr;
        if (reply.written) {
            std::string* bytes = reply.written.release();
            response = MHD_create_response_from_buffer_with_free_callback_cls(
                bytes->size(), bytes->data(), [](void* held) { delete static_cast<std::string*>(held); }, bytes);
            if (!response) {
                delete bytes;
                return MHD_NO;
            }
        } else {
            const std::string& body = reply.body ? *reply.body : empty;
            response = MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_PERSISTENT);
        }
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
