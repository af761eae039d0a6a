#pragma once

#include <memory>
#include <string>

namespace standin {

class Server;

// The HTTP front end: libmicrohttpd (0.9.75) reads and writes the connections on a pool of
// threads, each polling many connections, so no thread waits for a slow client. This class is the
// one adapter from the library's callbacks to Server::dispatch, with what the library leaves to its
// user: the refusals that are the stand-in's (a request line, head, framing or method HTTP does not
// allow, a body over the limit, a call refused by its target before its body is read), each
// before any body is read and each closing its connection; the deadlines of heads, bodies and
// answers (ConnectionWatch); one budget of the bytes held for bodies and answers (ByteBudget,
// ServerOptions::heldBytes); the number of connections (ServerOptions::maximumConnections and the
// open-file limit, connections past it waiting in the listening queue while busy ones take turns
// with them); and a stop that answers every change made. A call is "/v<N>/<path>" with its
// parameters in the GET query, a form POST body or a multipart body; other addresses are the
// resources (pictures, pages). Every answer carries "Date"; one after which the connection closes
// says "Connection: close", one after which it stays open "Keep-Alive". What each callback does,
// and what the front relies on in the library (with the test rows that show it): the map above the
// callbacks in HttpFront.cpp.
// A call is made on the library's thread of its connection: a changing call holds that thread while
// its change waits for its group commit, and with it every other connection the thread polls (their
// bytes wait in their sockets meanwhile), and no longer.
class HttpFront {
public:
    // Serves the calls of `server`, which outlives the front.
    explicit HttpFront(Server& server);
    // Stops serving first.
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Binds the listening socket; the port (the one chosen for port 0), or 0 when binding failed.
    int bind(const std::string& host, int port);
    // Serves on the library's threads; returns once they serve. False when they could not start.
    bool startThread();
    // Serves until stop(), the calling thread waiting; false when serving could not start.
    bool listenHere();
    // Takes no connection after it (one tried is refused) and refuses every request that comes
    // after it (503, "Connection: close"); lets the calls begun before it be made and answered; past
    // about a second the server refuses the changes not yet made (Server::refuseChanges), and the
    // changes made are waited for, however long their commits take. Then the answers made get a
    // moment to go out, a request begun or waiting unread is answered 503, and every connection is
    // closed. So every change made is answered with its outcome, and the stop is bounded by the
    // commits of the changes made. Any thread.
    void stop();

private:
    friend class ServerProbe;

    // The calls made from whole requests whose answers are not yet queued (a stop waits for them).
    int callsBeingMade() const;

    // The library's daemon, its callbacks and the connections' state.
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace standin
