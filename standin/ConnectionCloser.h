#pragma once

#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

namespace standin {

// Closes connections after the stand-in's last answer on them as HTTP/1.1 asks of a server that
// closes (RFC 9112 9.6): it shuts the sending side first, so that the answer is followed by the end
// of the stream, then reads and drops what the client still sends until the client closes too, or
// a bound of time or bytes is reached, and only then closes the socket. A socket closed with input
// unread makes the system reset the connection, and a client still sending the request that was
// refused (a head or a body too large) would see the reset instead of the answer.
//
// One thread of its own drains every connection handed over, so no worker waits on a client here,
// and the bounds keep one client from holding a connection long.
class ConnectionCloser {
public:
    struct Limits {
        double seconds = 1.0; // the longest a connection is drained
        std::size_t bytes = 16 * 1024 * 1024; // the most read from one connection
        std::size_t connections = 256; // drained at once; beyond, the one drained longest is closed
    };

    ConnectionCloser();
    explicit ConnectionCloser(Limits limits);
    // Closes every connection still being drained at once.
    ~ConnectionCloser();
    ConnectionCloser(const ConnectionCloser&) = delete;
    ConnectionCloser& operator=(const ConnectionCloser&) = delete;

    // Takes the connection's socket over: shuts its sending side and closes it once drained. Any
    // thread.
    void close(int fd);

private:
    struct Draining {
        int fd = -1;
        double deadline = 0; // steady-clock seconds
        std::size_t left = 0; // bytes still taken before it is closed
    };

    void drainLoop();
    // Reads what has come; false when the connection is to be closed (it ended, failed, or sent
    // its bound).
    static bool drain(Draining&);

    Limits m_limits;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    std::mutex m_mutex;
    std::vector<Draining> m_handed; // not yet taken by the thread
    bool m_ending = false;
    std::thread m_thread;
};

} // namespace standin
