#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace standin {

// The deadlines of the HTTP front's connections and their staged closes, kept on one thread of its
// own that sleeps until the next deadline (an idle stand-in makes no wake-ups). What each deadline
// is, why, and which library gap it fills: the map above the library's callbacks in HttpFront.cpp.
// Here is how they are kept:
// - A connection is in one Phase at a time; entering one sets its deadline. Idle and Head share one
//   deadline (the whole head's); Body and Sending judge a rate: the bytes moved since the phase
//   began must keep up with minimumRate counted from the end of the phase's grace (its average
//   rate), and after each step of bytes the client may be silent only for what that step earned at
//   the minimum rate plus rateWindow.
// - Before ending a connection past its deadline, the thread asks the socket whether the stand-in
//   is the slow side (bytes unread, or an answer not yet written) and then looks again later; a look
//   the thread makes late moves every deadline on by its lateness.
// - Ending a connection is writing its refusal (408 for a request begun) and a shutdown of its
//   socket, which wakes the library's thread to close it; a client not taking its answer is reset.
// - A connection the library closes while its client may still send is kept a while (closed()):
//   its end of sending goes out and what the client sends is read and dropped, by this thread and
//   without the lock the library's threads take, a bounded read each pass.
// A connection is forgotten (closed()) before its socket is closed, under the same lock as every
// look at it, so a socket number reused by a later connection is never touched.
class ConnectionWatch {
public:
    struct Options {
        // Seconds for a head from the connection's being ready; a body's grace before its rate
        // counts (it covers "100 Continue" going out and the sender's start).
        double requestDeadline = 5.0;
        // Seconds an answer's client has before its rate counts.
        double writeDeadline = 5.0;
        // Bytes a second a body or an answer must keep on average, and the most seconds a client may
        // be silent beyond what its last step of bytes earned: see ServerOptions for the choice.
        double minimumRate = 32 * 1024;
        double rateWindow = 5.0;
        // Seconds until another look at a connection whose lateness was the stand-in's.
        double relook = 0.5;
        double lingerFor = 1.0; // seconds
        std::size_t lingerBytes = 16 * 1024 * 1024;
        std::size_t lingering = 64;
        // The answers whose bytes the system cannot take at once: the bytes acknowledged when one
        // begins are read then, so that what the client takes early counts; a smaller answer's are
        // first read when the thread looks at it.
        std::size_t largeAnswer = 256 * 1024;
    };
    // Where a connection is with its current request.
    enum class Phase {
        Idle, // between requests, or before the first one began (the head's deadline runs)
        Head, // its request line has come (the head's deadline runs on; missed: 408)
        Body, // its head is whole and a body follows (the body's rate; missed: 408)
        Answering, // the stand-in makes its answer (no deadline)
        Sending, // its answer is queued (the client's rate of taking it; missed: reset)
    };
    class Connection;

    // `refusal(status)` is the whole answer (head and body) this thread writes itself when a
    // request misses its deadline (408).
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
    // false when this thread has ended it meanwhile, and the caller gives it up. Sending is entered
    // with sending().
    bool enter(Connection* connection, Phase phase);
    // The connection's answer of `bytes` is queued: it enters Sending.
    void sending(Connection* connection, std::size_t bytes);
    // `bytes` of the body have been taken: the time they earn is added. False when this thread has
    // ended the connection meanwhile.
    bool received(Connection* connection, std::size_t bytes);
    // Writes `answer` (a whole refusal, head and body) on the connection and ends it, when the
    // library cannot queue it (in the middle of a body, or a head the library's memory may not leave
    // room to answer): the caller then tells the library to close it, and the connection is closed
    // in stages. The library's thread of the connection only.
    void refuse(Connection* connection, const std::string& answer);
    // The connection is closed after its answer, which is queued before its request was read whole
    // (a refusal): it is closed in stages unless its client has ended its stream.
    void closing(Connection* connection);
    // At a stop, before the library closes every connection: each whose request has begun and is not
    // yet answered, or whose next request waits unread in its socket, is written `answer` (and closed
    // in stages); the library's callbacks then give it up. Any thread.
    void refuseWaiting(const std::string& answer);
    // Waits, at most `seconds`, for the connections kept to linger to end.
    void awaitLingering(double seconds);
    // The connections open now (lingering ones not counted); takes no lock, as every answer asks.
    std::size_t count() const;

private:
    struct Lingering {
        int fd = -1;
        double until = 0;
        std::size_t bytesLeft = 0;
    };
    static constexpr double Never = std::numeric_limits<double>::infinity();

    void run();
    // Ends the connections past their deadlines whose clients are at fault; the earliest deadline
    // still to come. m_mutex is held.
    double endOverdue(double now);
    // Whether the client of a connection past its deadline is the late side; when it is not, the
    // connection's deadline is moved on. The connection's mutex is held.
    bool clientIsLate(Connection& connection, double now);
    // Every deadline moved on by `seconds` (this thread looked that late). m_mutex is held.
    void postpone(double seconds);
    // Reads and drops a bounded part of what the lingering connections in `readable` have sent;
    // closes those done or past their time. This thread only, no lock held.
    void drain(const std::vector<int>& readable, double now);
    // Lowers the thread's next look to `deadline` when it comes sooner, waking the thread.
    void lookBy(double deadline);
    void wake();
    static double now();
    // Whether the client of socket `fd`, about to be closed, may still send: bytes of it wait
    // unread, or it was `refused` and has not ended its stream.
    static bool maySend(int fd, bool refused);
    // The bytes of answers the client's system has acknowledged on socket `fd` so far.
    static std::uint64_t bytesTaken(int fd);

    const Options m_options;
    const std::function<std::string(int)> m_refusal;
    int m_wakeFd = -1;
    mutable std::mutex m_mutex;
    std::unordered_set<Connection*> m_connections; // guarded by m_mutex
    std::vector<Lingering> m_toLinger; // handed to the thread, guarded by m_mutex
    bool m_ending = false; // guarded by m_mutex
    std::vector<Lingering> m_lingering; // the thread's own
    std::atomic<std::size_t> m_lingerCount = 0; // lingering or handed over, not yet closed
    std::atomic<std::size_t> m_open = 0; // the size of m_connections, written under m_mutex
    // When the thread will next look at the deadlines; lowered (and the thread woken) by a
    // connection whose deadline comes before it.
    std::atomic<double> m_nextLook = Never;
    std::thread m_thread;
};

} // namespace standin
