#pragma once

#include <memory>
#include <string>

namespace standin {

class Server;

// The HTTP front end: connections wait for their request heads in HttpConnections' waiting room;
// a worker then checks the head (RequestHead: what HTTP asks to refuse and the library lets
// through) and runs cpp-httplib's request processing on the connection, whose one catch-all route
// per method decodes the call and hands it to Server::dispatch. A call is "/v<N>/<path>" with its
// parameters in the GET query, a form POST body or a multipart body of at most PayloadLimit (in
// the .cpp): a larger declared body is answered 413 before any "100 Continue", a "Content-Length"
// that is not one plain number or a body cut short 400, and no call is made of part of a body.
// Other addresses are the resources (pictures, pages). GET, HEAD and POST are served;
// another method known to HTTP answers 405 (with "Allow") on an address that is served, an unknown
// one 501. Every answer carries "Date"; one after which the connection closes says "Connection:
// close" and no "Keep-Alive".
//
// It is the one part of the stand-in that uses cpp-httplib (with its helper ConnectionStream):
// the library's types stay in HttpFront.cpp.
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
    // Serves on a thread of its own until stop(); returns once that thread serves.
    void startThread();
    // Serves on the calling thread until stop(); false when not bound.
    bool listenHere();
    // Takes no connection after it and lets the requests being answered end; waits for the thread
    // of startThread(). Any thread.
    void stop();

private:
    // The connections, cpp-httplib's request processing and the serving thread.
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace standin
