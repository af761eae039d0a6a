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

// The deadlines of the HTTP front's connections, and their last moments, on one thread of its own
// that sleeps until the next deadline (an idle stand-in makes no wake-ups). The HTTP library
// (libmicrohttpd 0.9.75) reads and writes the connections; what it lacks is kept here: its only
// timer notices silence (a client sending a byte a second is never silent), it has none for a
// whole head, none for a body's or an answer's rate; it closes a connection at once, never in
// stages; and it closes gracefully only, leaving an answer nobody takes queued in the system.
//
// A connection is ended only for what its client did, never for the stand-in's slowness:
// - Head: a request's head must have arrived within requestDeadline of the moment the connection
//   was ready for it (opened, or its answer before sent). Missed: "408 Request Timeout" when the
//   request had begun, else let go without a word.
// - Body: after a grace of requestDeadline from the head's end, a body must keep at least
//   minimumRate bytes a second: each byte received earns 1/minimumRate seconds, earned time
//   reaching at most rateWindow ahead (so a client silent for rateWindow is cut however fast it
//   was before). Missed: 408. A byte-a-second sender is cut at the grace; a 4 MB upload at
//   200 KB/s or a 60 MB one at 2 MB/s goes through.
// - Answer: the client must take it (bytes acknowledged by its system) at the same rate after a
//   grace of writeDeadline. Missed, it is cut abortively (SO_LINGER 0: the system drops what it
//   holds for it, no orphan stays in FIN-WAIT-1 holding its bytes).
// - The stand-in's part is never counted against a client. Before cutting for a head or a body,
//   the socket is asked for bytes not yet read (FIONREAD): while there are some, the stand-in is
//   the slow side and the connection gets another look after `relook`; a request taken late from
//   the socket has its head's time run from then. Before cutting for an answer, the socket is
//   asked whether bytes wait in its send queue (SIOCOUTQ): none, and the stand-in has not written.
//   A look the thread itself made late (the process was stopped, or the machine starved it) moves
//   every deadline by its lateness.
// - A connection the library closes while the client may still send is closed in stages, as
//   RFC 9112 9.6 asks: the answer and the end of sending go out, what the client still sends is
//   read and dropped for a short while (at most lingerFor and lingerBytes, at most `lingering`
//   connections at once, else closed at once), then it is closed; so the client reads its answer
//   instead of a reset. That is a connection whose bytes wait unread at the close, or one refused
//   before its request was read whole (closing(), refuse()) whose client has not ended its stream:
//   its next bytes may still be on the way although none wait at the close, as when the library
//   read all there was in one go (HttpFrontTest.ARefusalReachesAClientStillSending).
//
// This thread writes on the library's sockets (a 408, SO_LINGER, shutdown) behind its back: ending
// a connection is a shutdown of its socket, which wakes the library's thread to close it. A
// connection is forgotten (ConnectionWatch::closed) before its socket is closed, under the same
// lock, so a socket number reused by a later connection is never touched. Should the library gain
// these timers, or close differently after a shutdown, the rows that show it are
// HttpFrontTest.AHeadThatTakesTooLongIsCutOff, SlowClientsTest.ALargeBodyThatTakesTooLongIsCutOff,
// SlowClientsTest.ABodyOrAnAnswerIsHeldToAMinimumRate,
// StoppedStandInTest.AStoppedStandInAnswersWhatCameMeanwhile and
// HttpFrontTest.AClientThatSendsWithoutEndIsCutOff.
class ConnectionWatch {
public:
    struct Options {
        // Seconds for a head from the connection's being ready; a body's grace before its rate
        // counts (it covers "100 Continue" going out and the sender's start).
        double requestDeadline = 5.0;
        // Seconds an answer's client has before its rate counts.
        double writeDeadline = 5.0;
        // Bytes a second a body or an answer must keep, and the most seconds earned ahead (the
        // longest silence): see ServerOptions for the choice.
        double minimumRate = 32 * 1024;
        double rateWindow = 5.0;
        // Seconds until another look at a connection whose lateness was the stand-in's.
        double relook = 0.5;
        double lingerFor = 1.0; // seconds
        std::size_t lingerBytes = 16 * 1024 * 1024;
        std::size_t lingering = 64;
    };
    // Where a connection is with its current request.
    enum class Phase {
        Idle, // between requests, or before the first one began (the head's deadline runs)
        Head, // its request line has come (the head's deadline runs on; missed: 408)
        Body, // its head is whole and a body follows (the body's rate; missed: 408)
        Answering, // the stand-in makes its answer (no deadline)
        Sending, // its answer is queued (the client's rate of taking it)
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
    // `bytes` of the body have been taken: the time they earn is added. False when this thread has
    // ended the connection meanwhile.
    bool received(Connection* connection, std::size_t bytes);
    // Writes the refusal of `status` on the connection (an answer the library cannot queue, as in
    // the middle of a body) and ends it: the caller then tells the library to close it. The library's
    // thread of the connection only.
    void refuse(Connection* connection, int status);
    // The connection is closed after its answer, which is queued before its request was read whole
    // (a refusal): it is closed in stages unless its client has ended its stream.
    void closing(Connection* connection);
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
    // still to come.
    double endOverdue(double now);
    // Whether the client of a connection past its deadline is the late side; when it is not, the
    // connection's deadline is moved on. The connection's mutex is held.
    bool clientIsLate(Connection& connection, double now);
    // Every deadline moved on by `seconds` (this thread looked that late).
    void postpone(double seconds);
    // Reads and drops what the lingering connections have sent; closes those done or past their time.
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
    std::vector<Lingering> m_lingering; // guarded by m_mutex
    bool m_ending = false; // guarded by m_mutex
    std::atomic<std::size_t> m_open = 0; // the size of m_connections, written under m_mutex
    // When the thread will next look at the deadlines; lowered (and the thread woken) by a
    // connection whose deadline comes before it.
    std::atomic<double> m_nextLook = Never;
    std::thread m_thread;
};

} // namespace standin
