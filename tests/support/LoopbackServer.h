#pragma once

#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace testsupport {

// A cpp-httplib server on 127.0.0.1 at a port the system picks. Register routes on server(), then
// start(); the destructor stops it. Handlers run on the server's own threads.
//
// A connection that has waited a second for its next request, its first one included, is closed
// (cpp-httplib's keep-alive timeout): stop() waits for the connections a client keeps idle, so the
// wait is short. A client in another process that may send its first request later (a program
// starting on a loaded machine) needs a longer one: server().set_keep_alive_timeout() before
// start(), and the client ended before the server stops.
class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& server() { return m_server; }
    void start();
    void stop();

    int port() const { return m_port; }
    // The connections the server has taken in so far (any thread).
    int connections() const { return m_connections->load(); }
    // "http://127.0.0.1:PORT" followed by the path.
    std::string url(const std::string& path = "/") const;

private:
    // Shared with the server's task queue, which may outlive this object's stop().
    std::shared_ptr<std::atomic<int>> m_connections = std::make_shared<std::atomic<int>>(0);
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_listenEnded = false;
};

// A port on 127.0.0.1 on which nothing listens (bound once, then closed).
int unusedLoopbackPort();

}
