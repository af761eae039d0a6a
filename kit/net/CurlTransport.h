#pragma once

#include "kit/net/HttpTransport.h"

#include <memory>
#include <thread>

namespace kit {

// The transport over libcurl: one multi handle driven by one network thread, so every call of the
// transport shares its connections, DNS cache and TLS sessions. Callbacks run on that thread.
//
// Certificates are verified (libcurl's defaults, never turned off). Redirects are followed to https,
// and to plain http only from one loopback address to another (-1022 for other plain http, -1002
// for other schemes). A call fails with a time-out (-1001) when the connection stays silent for the
// request's time-out interval, and with -1103 when the body, as decoded, would pass the request's
// maximum length. An answer that is not HTTP (a garbage status line, a status past 999) or whose
// head passes 500 lines or 256 KB fails with -1011. libcurl's other errors become URL-loading
// errors (URLErrors.h).
class CurlTransport final : public HttpTransport {
public:
    // The process's transport, made on first use and never destroyed.
    static std::shared_ptr<CurlTransport> shared();
    static std::shared_ptr<CurlTransport> create();
    // Stops the network thread; calls still running complete with -999.
    ~CurlTransport() override;

    std::shared_ptr<TransportTask> start(HttpRequest request, Callbacks callbacks) override;

    class Engine;

private:
    CurlTransport();

    // Shared with the network thread, which may outlive this object by the time it takes to stop.
    std::shared_ptr<Engine> m_engine;
    std::thread m_thread;
};

}
