// The loopback server the HTTP benchmarks call: a fixed 20 KB JSON answer.
#pragma once

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <cstdlib>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace benchsupport {

// Dumps the whole list again on each pass to measure it, so the size test counts UTF-8 bytes as
// sent. Each entry takes 91 bytes plus a comma, so the loop stops at 223 entries (20,517 bytes),
// and the outer object brings the body to 20,540.
inline std::string twentyKilobytesOfJson()
{
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; list.dump().size() < 20 * 1024; ++i)
        list.push_back({ { "race_id", 100000 + i }, { "host", "主队名称" }, { "guest", "客队名称" }, { "status", "-1" }, { "score", "2:1" } });
    return nlohmann::json { { "result", "ok" }, { "list", list } }.dump();
}

// The loopback server: a fixed 20 KB answer, one blocking thread per connection, each request
// answered as soon as its head has arrived; the connection closes after `callsPerConnection` calls.
// (cpp-httplib, the tests' server, checks an idle keep-alive connection only once a millisecond,
// which would time the server's polling rather than the clients.)
class LoopbackServer {
public:
    explicit LoopbackServer(size_t callsPerConnection)
        : m_callsPerConnection(callsPerConnection)
    {
        std::string body = twentyKilobytesOfJson();
        m_answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int yes = 1;
        setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        // The port stays 0 from the zeroed struct, so the kernel picks a free one; getsockname
        // below reads it back for url().
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_listener, 128) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            std::abort();
        m_port = ntohs(address.sin_port);
        // Started last, because the thread and its workers read the listener and the answer
        // without a lock.
        m_acceptor = std::thread([this] {
            for (;;) {
                // Blocks until a client connects; the destructor's shutdown of the listener makes
                // it fail, which ends the thread.
                int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
                if (connection < 0)
                    return;
                std::lock_guard lock(m_mutex);
                m_connections.push_back(connection);
                m_workers.emplace_back([this, connection] { serve(connection); });
            }
        });
    }
    // The order matters: the acceptor is joined before the mutex is taken, as it may need that
    // mutex to finish its last connection, and afterwards no worker can be added. Shutting the
    // connections down then wakes workers blocked in read, so their joins return.
    ~LoopbackServer()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_acceptor.join();
        std::lock_guard lock(m_mutex);
        for (int connection : m_connections)
            ::shutdown(connection, SHUT_RDWR);
        for (auto& worker : m_workers)
            worker.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/v3/score"; }

private:
    // Looks only for the blank line that ends a head, so method and path are ignored and requests
    // must carry no body.
    void serve(int connection)
    {
        int yes = 1;
        setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        std::string pending;
        char buffer[4096];
        for (size_t served = 1;; ++served) {
            size_t headEnd;
            while ((headEnd = pending.find("\r\n\r\n")) == std::string::npos) {
                ssize_t n = ::read(connection, buffer, sizeof buffer);
                if (n <= 0) {
                    ::close(connection);
                    return;
                }
                pending.append(buffer, static_cast<size_t>(n));
            }
            // Keeps bytes that came after this head, so a pipelined request is answered without
            // another read.
            pending.erase(0, headEnd + 4);
            // With 3 calls per connection, served runs 1, 2, 3 and the third answer is the last; 0
            // acts like 1.
            bool last = served >= m_callsPerConnection;
            std::string answer = m_answer;
            // Goes in right after the status line, leaving the body and its Content-Length
            // unchanged.
            if (last)
                answer.insert(answer.find("\r\n") + 2, "Connection: close\r\n");
            // A write may take only part of the answer, so it resumes from the count sent.
            for (size_t sent = 0; sent < answer.size();) {
                ssize_t n = ::write(connection, answer.data() + sent, answer.size() - sent);
                if (n <= 0)
                    break;
                sent += static_cast<size_t>(n);
            }
            if (last) {
                ::shutdown(connection, SHUT_WR);
                // Drain until the client closes, so the socket is not reset under it.
                while (::read(connection, buffer, sizeof buffer) > 0) { }
                ::close(connection);
                return;
            }
        }
    }

    size_t m_callsPerConnection;
    std::string m_answer;
    int m_listener = -1;
    int m_port = 0;
    std::thread m_acceptor;
    // Guards the two vectors below.
    std::mutex m_mutex;
    std::vector<int> m_connections;
    std::vector<std::thread> m_workers;
};

}
