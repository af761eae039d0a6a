#pragma once

#include <memory>
#include <string>

namespace standin {

class Server;

// The HTTP front end: libmicrohttpd (0.9.75) reads and writes the connections on a pool of
// threads, each waiting on many connections at once (poll(): the library's epoll misses an end of
// stream that comes with a request's last bytes, see startThread), so no thread waits for a slow
// client; it reads request heads and bodies (chunked ones too, and after "100 Continue") and writes
// answers as the clients take them. This class is the one adapter from the library's callbacks to
// Server::dispatch, with what the library leaves to its user:
// - The refusals that are the stand-in's, before any body is read (so a body that will be refused
//   is never asked for with "100 Continue"): a request line HTTP does not allow (a method that is
//   no token, a separator other than one space, a target with a byte that is not visible ASCII or
//   cut by a NUL, a version that is not "HTTP/x.y": 400), a head longer than 32 KB or of more than
//   100 fields (431; a request line that long 414), a method other than GET, HEAD and POST (405
//   with "Allow" on an address that is served, 501 for a method HTTP does not know), a missing,
//   repeated or malformed "Host" (400), framing the library would take on trust (both
//   "Content-Length" and "Transfer-Encoding", codings other than one "chunked", two lengths: 400 or
//   501), a field whose name is not a token or whose value holds a NUL or a CR (400), and a
//   declared body over PayloadLimit (413). Each closes the connection. Malformed heads, chunks and
//   lengths the library refuses itself (400; a head too long for its memory 431; an HTTP version
//   it does not speak 505), and closes; a chunk's line too long for its memory, which it would
//   answer 500, is answered 400. First bytes that cannot begin a request (a TLS handshake, a line
//   split by tabs) are answered 400 and closed as the connection is accepted: the listening socket
//   hands a connection over once its first bytes have come. What the library does that the front
//   cannot mend: the head of its 400 for a malformed "Content-Length" ("12abc", "+5", "-1", "0xb")
//   is written twice, whatever MHD_OPTION_STRICT_FOR_CLIENT says
//   (HttpFrontTest.ABodyNotReadInFullIsRefused's rows show the day it is written once).
// - A call is "/v<N>/<path>" with its parameters in the GET query, a form POST body or a multipart
//   body; other addresses are the resources (pictures, pages). A target in absolute form
//   ("http://host/v3/score") is served as its path. No call is made of part of a body: one cut
//   short is answered 400. A GET or HEAD that declares a body is answered without reading it, and
//   its connection closes (what it sent would otherwise be read as the next request).
// - Deadlines and the staged close of connections the library closes while the client may still
//   send: ConnectionWatch (408 for a head not whole within ServerOptions::requestDeadline or a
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
//   kept-alive connections take turns with the waiting ones. The library's other messages go to the
//   standard error.
// Every answer carries "Date"; one after which the connection closes says "Connection: close", one
// after which it stays open "Keep-Alive". A call is made on the library's thread of its connection:
// a changing call holds that thread while its change waits for its group commit, and with it every
// other connection the thread polls (their bytes wait in their sockets meanwhile), and no longer.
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
    // after it (503, "Connection: close"); lets the calls begun before it be made and answered,
    // their changes committed, within about a second, past which the server refuses the changes not
    // yet made (Server::refuseChanges); gives the answers made a moment to go out, then closes every
    // connection. So every change made is answered, and the stop is bounded by the commits of the
    // changes made. Any thread.
    void stop();
    // The calls made from whole requests whose answers are not yet queued (a stop waits for them).
    int callsBeingMade() const;

private:
    // The library's daemon, its callbacks and the connections' state.
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace standin
