#pragma once

#include <memory>
#include <string>

namespace standin {

class Server;

// The HTTP front end: libmicrohttpd reads and writes the connections on a pool of threads, each
// waiting on many connections at once (epoll), so no thread waits for a slow client; it reads
// request heads and bodies (chunked ones too, and after "100 Continue") and writes answers as the
// clients take them. This class is the one adapter from the library's callbacks to Server::dispatch,
// with what the library leaves to its user:
// - The refusals that are the stand-in's, before any body is read (so a body that will be refused
//   is never asked for with "100 Continue"): a method other than GET, HEAD and POST (405 with
//   "Allow" on an address that is served, 501 for a method HTTP does not know), a missing, repeated
//   or malformed "Host" (400), framing the library would take on trust (both "Content-Length" and
//   "Transfer-Encoding", codings other than one "chunked", two lengths: 400 or 501), a field whose
//   name is not a token or whose value holds a NUL or a CR (400), and a declared body over
//   PayloadLimit (413). Each closes the connection. Malformed heads, chunks and lengths the library
//   refuses itself (400; a request line too long 414, a head too long 431; an HTTP version it does
//   not speak 505), and closes.
// - A call is "/v<N>/<path>" with its parameters in the GET query, a form POST body or a multipart
//   body; other addresses are the resources (pictures, pages). A target in absolute form
//   ("http://host/v3/score") is served as its path. No call is made of part of a body: one cut
//   short is answered 400. A GET or HEAD that declares a body is answered without reading it, and
//   its connection closes (what it sent would otherwise be read as the next request).
// - Deadlines and the staged close of connections the library closes while the client still
//   sends: ConnectionWatch (408 for a head not whole within ServerOptions::requestDeadline or a
//   body slower than ServerOptions::minimumRate; a client not taking its answer is reset). Each
//   connection's send buffer is fixed (SendBuffer), so the bytes of an answer not taken stay in
//   the budget below rather than in the system.
// - One budget (ByteBudget, ServerOptions::heldBytes) for the bytes held for bodies being read and
//   answers not yet taken: a body or an answer that does not fit is answered 503 and its connection
//   closed, never held. An answer whose bytes are kept for many calls (the live feed, pictures kept
//   drawn) is shared, not copied, and counts only while no one else keeps it.
// - The number of connections: at most ServerOptions::maximumConnections, and fewer where the open-file limit
//   (raised to its hard limit at the start) leaves less room; past it, new connections wait in the
//   listening socket's queue until some end, nothing is refused and nothing spins, and it is said
//   once on the console. While some wait there, an answer closes its connection after it, so busy
//   kept-alive connections take turns with the waiting ones.
// Every answer carries "Date"; one after which the connection closes says "Connection: close", one
// after which it stays open "Keep-Alive". A changing call holds its thread of the pool while its
// change waits for its group commit, and no longer.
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
    // Takes no connection after it, lets the answers being made be made (their changes committed)
    // and gives those made a moment to go out, then closes every connection. Any thread.
    void stop();

private:
    // The library's daemon, its callbacks and the connections' state.
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace standin
