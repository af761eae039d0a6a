#pragma once

#include "kit/net/HttpTransport.h"

#include <memory>

namespace kit {

// The transport over libcurl: one multi handle, so every call of the transport shares its
// connections, DNS cache and TLS sessions. It has no thread of its own: the multi handle is a source
// of the main run loop (RunLoopSource), so the main thread's waits (the window host's among them)
// watch its sockets and timers with everything else, and the callbacks run on the main thread as
// the answer arrives. A call started on the main thread goes out from the next wait; one started
// on another thread is handed to the main thread first.
//
// Certificates are verified (libcurl's defaults, never turned off). The transport follows redirects
// (301, 302, 303, 307, 308) itself, at most 16 (-1007), and only within the call's origin (scheme,
// host and port): one to another origin fails with -1011 (otherOriginRedirectError) before anything
// is sent there, one to a scheme other than http and https with -1002. A call that carries nothing
// of the caller's (HttpRequest::followsRedirectsToOtherOrigins, a GET or HEAD without a body) also
// follows one to another https origin (plain http only from loopback to loopback, else -1022), and
// takes none of its header fields but the generic ones there. A redirect keeps the method
// and the body, so a POST stays a POST; only a 303 asks for its target with a GET without the body.
// A call fails with a time-out (-1001) when the connection stays silent for the request's time-out
// interval, and with -1103 when the body, as decoded, would pass the request's maximum length. An
// answer that is not HTTP (a garbage status line, a status past 999) or whose head passes 500 lines
// or 256 KB fails with -1011. libcurl's other errors become URL-loading errors (URLErrors.h).
// Only the content encodings "gzip" and "deflate" are offered, and line breaks in a header value
// are sent as spaces, so a value cannot start a field of its own. The multi handle keeps its
// connections, and a few easy handles, for the next calls.
class CurlTransport final : public HttpTransport {
public:
    // The process's transport, made on first use and never destroyed.
    static std::shared_ptr<CurlTransport> shared();
    static std::shared_ptr<CurlTransport> create();
    // Calls still running complete with -999 (on the main thread).
    ~CurlTransport() override;

    std::shared_ptr<TransportTask> start(HttpRequest request, Callbacks callbacks) override;

    class Engine;

private:
    CurlTransport();

    // Shared with the main run loop, which holds it as a source until it has stopped.
    std::shared_ptr<Engine> m_engine;
};

}
