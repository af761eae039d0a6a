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
// comes; only a connection whose request head has arrived in full (and its body too, when the head
// declares a small one) is handed to one of the workers, which answers that one request. So a
// client that sends its request slowly holds no worker: however many such clients there are, every
// other call is answered at once.
//
// A worker that answered a request waits a moment (keepServingFor) for the next one on the same
// connection and answers it too when it arrives in full by then; otherwise, or at once when other
// connections wait for a worker, it gives the connection back to the room.
//
// The workers are batch threads (SCHED_BATCH): one woken by a request does not preempt the thread
// running on its processor, which keeps a call's threads together on one processor.
//
// A connection must bring its whole head within the head deadline of entering the room (accepted,
// or given back after an answer); one that does not is closed, with "408 Request Timeout" when it
// had sent part of a head. A head longer than headLimit is answered "431" and closed. When the room
// is full, the connection that has waited longest is closed to make space.
//
// A connection closed after an answer (a refusal, or one that ends the connection) goes to the
// ConnectionCloser, which shuts its sending side and reads what the client still sends for a
// short while before it closes the socket, so that the client gets the answer rather than a reset;
// no worker and not the room's thread waits for that.
class HttpConnections {
public:
    struct Options {
        double headDeadline = 5.0; // seconds
        int workers = 32;
        std::size_t maximumConnections = 512; // waiting and being answered
        std::size_t headLimit = 16 * 1024;
        // How long a worker that answered waits for the connection's next request before it gives
        // the connection back to the room: a client calling again at once (keep-alive) is served
        // without two hand-overs, a slow one holds the worker no longer than this.
        double keepServingFor = 0.02; // seconds
        // A body of at most this many bytes is waited for in the room too; a longer one is read
        // by the worker.
        std::size_t bodyLimit = 16 * 1024;
    };
    // One open connection and what was read from it that no request has taken yet.
    struct Connection {
        int fd = -1;
        std::string received;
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
    // finish the requests they are answering. Any thread.
    void stop();

    // The length of the first complete request in `bytes`: its head, plus its body when the head
    // declares a "Content-Length" of at most `bodyLimit` and no "Expect" or "Transfer-Encoding"
    // (and `withBody`); 0 while more is to come; -1 for a head longer than `headLimit`.
    static long completeRequestLength(std::string_view bytes, std::size_t headLimit, std::size_t bodyLimit, bool withBody = true);

private:
    struct Waiting {
        Connection connection;
        double deadline = 0; // steady-clock seconds
    };

    void workerLoop();
    void wake();
    // Reads what has come without waiting; false when the connection ended.
    bool readAvailable(Connection&) const;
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
    std::vector<Connection> m_returned; // answered connections going back to the room
    std::size_t m_busy = 0; // connections queued for or held by a worker
    bool m_workersEnd = false;
    std::vector<std::thread> m_workers;
    ConnectionCloser m_closer;
};

} // namespace standin
