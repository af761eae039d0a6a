#pragma once

#include "standin/ConnectionCloser.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace standin {

// The connections of the stand-in's HTTP front end. One thread accepts connections and keeps every
// connection that waits for its next request in a waiting room, watched with poll(), reading what
// comes; only a connection whose request has arrived in full, head and body (of any length up to
// bodyLimit), is handed to one of the workers, which answers that one request. So a client that
// sends its request slowly holds no worker: however many such clients there are, every other call
// is answered at once. Only a body the head announces otherwise ("Expect", "Transfer-Encoding")
// or one over bodyLimit (to be refused) is left to the worker.
//
// A worker never waits for a client to read either: what of an answer the connection does not take
// at once waits in the connection (`unsent`), and the room writes it as the client reads it.
//
// A worker that answered a request waits a moment (keepServingFor) for the next one on the same
// connection and answers it too when it arrives in full by then; otherwise, or at once when other
// connections wait for a worker, it gives the connection back to the room.
//
// The workers are normal threads. As batch threads (SCHED_BATCH: a woken one does not preempt), 200
// clients of bench_standin_load on four processors shared with six busy programs made 61 calls a
// second, median 4.0 s, against 244 and 123 ms as normal threads; and bench_standin_purchase's 8
// clients (on a machine busy with builds) bought at 0.26x and 0.21x the bare writer's rate on 2 and
// 6 processors, against 0.85x and 0.76x.
//
// A connection must bring its whole request within the request deadline of entering the room
// (accepted, or given back after an answer); one that does not is closed, with "408 Request
// Timeout" when it had sent part of one. A head longer than headLimit is answered "431" and closed.
// A client must take an answer left to the room within the write deadline, or is cut off. The room
// holds at most roomBytes of bodies and answers: past that it reads only heads until some go. When
// the room is full, the connection that has waited longest is closed to make space.
//
// stop() drops every connection whose request has not reached a worker (and cuts off a body a
// worker still reads), lets the workers finish the requests they are answering, and gives their
// answers stopGrace to go out: a stop never waits for a slow client.
//
// A connection closed after an answer (a refusal, or one that ends the connection) goes to the
// ConnectionCloser, which shuts its sending side and reads what the client still sends for a
// short while before it closes the socket, so that the client gets the answer rather than a reset;
// no worker and not the room's thread waits for that.
class HttpConnections {
public:
    struct Options {
        double requestDeadline = 5.0; // seconds
        double writeDeadline = 5.0; // seconds
        double stopGrace = 0.25; // seconds
        int workers = 32;
        std::size_t maximumConnections = 512; // waiting and being answered
        std::size_t headLimit = 16 * 1024;
        // How long a worker that answered waits for the connection's next request before it gives
        // the connection back to the room: a client calling again at once (keep-alive) is served
        // without two hand-overs, a slow one holds the worker no longer than this.
        double keepServingFor = 0.02; // seconds
        // A body of at most this many bytes is gathered in the room; a longer one is the worker's
        // to refuse.
        std::size_t bodyLimit = 64 * 1024 * 1024;
        // The most bytes of requests and answers the room holds.
        std::size_t roomBytes = 256 * 1024 * 1024;
    };
    // One open connection and what was read from it that no request has taken yet.
    struct Connection {
        int fd = -1;
        std::string received;
        // What of its answer the connection did not take at once; the room writes it.
        std::string unsent;
        // The two ends' addresses, asked of the system for the connection's first request only.
        struct Ends {
            std::string remoteIp, localIp;
            int remotePort, localPort;
        };
        std::optional<Ends> ends;
    };
    // Answers one request on the connection (its head is in `received`); true to keep the
    // connection open for the next one. Runs on a worker thread.
    using Serve = std::function<bool(Connection&)>;

    HttpConnections(Options options, Serve serve);
    ~HttpConnections();
    HttpConnections(const HttpConnections&) = delete;
    HttpConnections& operator=(const HttpConnections&) = delete;

    // Binds the listening socket; the port (the one chosen for port 0), or 0 when binding failed.
    int bind(const std::string& host, int port);
    // Accepts and waits for heads on the calling thread until stop(); false when not bound.
    bool run();
    // Whether run() has begun its loop (so that stop() ends it).
    bool isRunning() const { return m_running; }
    // Ends run(): closes the listening socket and every waiting connection, and lets the workers
    // finish the requests they are answering (see above). Any thread.
    void stop();

    // The length of the first complete request in `bytes`: its head, plus its body when the head
    // declares a "Content-Length" of at most `bodyLimit` and no "Expect" or "Transfer-Encoding"
    // (and `withBody`); 0 while more is to come; -1 for a head longer than `headLimit`.
    static long completeRequestLength(std::string_view bytes, std::size_t headLimit, std::size_t bodyLimit, bool withBody = true);

private:
    struct Waiting {
        Connection connection;
        double deadline = 0; // steady-clock seconds
        // Writing the connection's `unsent` (then closed, when `closeAfter`), else waiting for a request.
        bool writing = false;
        bool closeAfter = false;
    };
    // A connection a worker gives back; `keep` when it may take another request.
    struct Returned {
        Connection connection;
        bool keep = false;
    };

    void workerLoop();
    void wake();
    // Reads what has come without waiting, until `received` holds `upTo` bytes; false when the
    // connection ended.
    bool readAvailable(Connection&, std::size_t upTo) const;
    // Writes what the socket takes of `unsent`: 1 when all is written, 0 when some is left, -1
    // when the connection failed.
    static int flush(Connection&);
    // At a stop: lets the answers go out until `until` (steady-clock seconds), then closes them.
    void finish(std::vector<Waiting>& answers, double until);
    // After an answer: waits up to keepServingFor for the connection's next request to arrive in
    // full. 1 when it has, 0 when not yet (the connection goes back to the room), -1 when the
    // connection ended.
    int awaitNextRequest(Connection&) const;
    // Hands the connection to a worker, closes it, or keeps it waiting (false).
    bool settle(Waiting&, double now);
    void closeWith(Waiting&, const char* answer);

    Options m_options;
    Serve m_serve;
    int m_listener = -1;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    std::atomic<bool> m_stopping = false;
    std::atomic<bool> m_running = false;

    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<Connection> m_readyQueue; // complete heads, for the workers
    std::vector<Returned> m_returned; // answered connections going back to the room
    std::size_t m_busy = 0; // connections queued for or held by a worker
    std::vector<int> m_held; // the sockets of the connections the workers hold
    bool m_workersEnd = false;
    std::vector<std::thread> m_workers;
    ConnectionCloser m_closer;
};

} // namespace standin
