#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace standin {

// The deadlines of the HTTP front's connections, and their last moments, on one thread of its own
// that sleeps until the next deadline (an idle stand-in makes no wake-ups). The HTTP library reads
// and writes the connections; what it has no timer for is kept here:
// - A whole request, head and body, must arrive within the request deadline of the moment its
//   connection was ready for it (opened, or its answer before sent); the library's own timeout
//   only notices silence, and a client sending a byte a second is never silent. A connection that
//   misses it is answered "408 Request Timeout" when it had begun a request, else let go without
//   a word, and ended.
// - A client must take an answer within the write deadline of its being queued, or is cut off.
// - A connection the library closes while the client still sends (a refusal it answered before
//   reading what came with it) is closed in stages, as RFC 9112 9.6 asks: the answer and the end of
//   sending go out, what the client still sends is read and dropped for a short while (at most
//   lingerFor and lingerBytes, at most `lingering` connections at once, else closed at once), then
//   it is closed; so the client reads its answer instead of a reset.
// Ending a connection from this thread is a shutdown of its socket, which wakes the library's
// thread to close it; a connection is forgotten (ConnectionWatch::closed) before its socket is
// closed, under the same lock, so a socket number reused by a later connection is never touched.
class ConnectionWatch {
public:
    struct Options {
        double requestDeadline = 5.0; // seconds
        double writeDeadline = 5.0; // seconds
        double lingerFor = 1.0; // seconds
        std::size_t lingerBytes = 16 * 1024 * 1024;
        std::size_t lingering = 64;
    };
    // Where a connection is with its current request.
    enum class Phase {
        Idle, // between requests, or before the first one began (the request deadline runs)
        Reading, // its request has begun to arrive (the request deadline runs; missed: 408)
        Answering, // the stand-in makes its answer (no deadline)
        Sending, // its answer is queued (the write deadline runs)
    };
    class Connection;

    // `refusal(status)` is the whole answer (head and body) this thread writes itself when a
    // request misses its deadline (408), and the front when the library can queue no answer.
    ConnectionWatch(Options options, std::function<std::string(int status)> refusal);
    // Ends the thread and closes the lingering connections at once.
    ~ConnectionWatch();
    ConnectionWatch(const ConnectionWatch&) = delete;
    ConnectionWatch& operator=(const ConnectionWatch&) = delete;

    // A connection the library accepted on socket `fd`; watched until closed().
    Connection* opened(int fd);
    // The library is about to close the connection's socket: forgotten, or kept to linger.
    void closed(Connection* connection);
    // The connection enters `phase` (its deadline begins anew unless it is in that phase already);
    // false when this thread has ended it meanwhile, and the caller gives it up.
    bool enter(Connection* connection, Phase phase);
    // Writes the refusal of `status` on the connection (an answer the library cannot queue, as in
    // the middle of a body) and ends it: the caller then tells the library to close it. The library's
    // thread of the connection only.
    void refuse(Connection* connection, int status);
    // The connections open now (lingering ones not counted).
    std::size_t count() const;

private:
    struct Lingering {
        int fd = -1;
        double until = 0;
        std::size_t bytesLeft = 0;
    };
    static constexpr double Never = std::numeric_limits<double>::infinity();

    void run();
    // Ends the connections past their deadlines; the earliest deadline still to come.
    double endOverdue(double now);
    // Reads and drops what the lingering connections have sent; closes those done or past their time.
    void drain(const std::vector<int>& readable, double now);
    void wake();
    static double now();

    const Options m_options;
    const std::function<std::string(int)> m_refusal;
    int m_wakeFd = -1;
    mutable std::mutex m_mutex;
    std::unordered_set<Connection*> m_connections; // guarded by m_mutex
    std::vector<Lingering> m_lingering; // guarded by m_mutex
    bool m_ending = false; // guarded by m_mutex
    // When the thread will next look at the deadlines; lowered (and the thread woken) by a
    // connection whose deadline comes before it.
    std::atomic<double> m_nextLook = Never;
    std::thread m_thread;
};

} // namespace standin
