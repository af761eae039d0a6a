#pragma once

#include "kit/base/Bytes.h"
#include "kit/base/Result.h"
#include "kit/net/HttpRequest.h"
#include "kit/net/HttpResponse.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace kit {

// What a transport hands back for a call that got an answer: its head and its whole body.
struct HttpAnswer {
    HttpResponse response;
    Bytes body;
};

// One call running on a transport.
class TransportTask {
public:
    virtual ~TransportTask() = default;
    // Stops the call. The completion then reports URL error -999 unless it had already run.
    // Callable from any thread, any number of times.
    virtual void cancel() = 0;
};

// Moves requests to a server and answers back. The HTTP client runs every call through one; the
// app uses the libcurl transport, tests of the layers above may use the scripted one.
class HttpTransport {
public:
    struct Callbacks {
        // Bytes of the body received so far and the length the server announced (-1 when unknown).
        // Called on the transport's own thread (the main thread for the libcurl transport), any
        // number of times, before the completion.
        std::function<void(int64_t received, int64_t expected)> progress;
        // The answer, or a URL-loading error (domain URLErrorDomain). Called exactly once, on the
        // transport's own thread (the main thread for the libcurl transport), never from inside
        // start().
        std::function<void(Result<HttpAnswer>)> completion;
    };

    virtual ~HttpTransport() = default;
    // Starts the call at once; calls run independently of each other.
    virtual std::shared_ptr<TransportTask> start(HttpRequest request, Callbacks callbacks) = 0;
};

}
