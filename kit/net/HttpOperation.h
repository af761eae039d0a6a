#pragma once

#include "kit/net/HttpTransport.h"

#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace kit {

class DispatchQueue;
class HttpResponseDecoder;

// One call of the HTTP client: made for one request, started once, finished once.
//
// Threads: start() and the handlers belong to the main thread; cancel() may come from any thread.
// The transport reports on its own thread (the main thread, for the libcurl transport), the
// decoder runs right there for an answer within its inlineDecodingLimit(), or on the client's
// concurrent decoding queue for a larger one, and the handlers are posted to the main run loop
// after whatever the decoder posted there.
// Exactly one of the success and failure handlers runs, once; they are released right after, so
// what they capture lives no longer than the call.
class HttpOperation : public std::enable_shared_from_this<HttpOperation> {
public:
    using SuccessHandler = std::function<void(const std::shared_ptr<HttpOperation>&, const std::any& responseObject)>;
    using FailureHandler = std::function<void(const std::shared_ptr<HttpOperation>&, const Error&)>;
    // Bytes of the body received so far and the announced length, -1 when the server did not say.
    using ProgressHandler = std::function<void(int64_t received, int64_t expected)>;

    static std::shared_ptr<HttpOperation> create(HttpRequest request, std::shared_ptr<HttpTransport> transport,
        std::shared_ptr<HttpResponseDecoder> decoder, std::shared_ptr<DispatchQueue> decodingQueue);
    ~HttpOperation();

    // Compared and kept by callers; unique in the process.
    uint64_t identifier() const { return m_identifier; }
    const HttpRequest& request() const { return m_request; }

    // Set before start().
    void setCompletion(SuccessHandler success, FailureHandler failure);
    void setDownloadProgress(ProgressHandler progress);

    // Sends the request. A second call does nothing.
    void start();
    // Stops the call. Unless its handlers have run already, the failure handler gets URL error
    // -999 (Cancelled) on the main thread; the owner decides what a cancellation means.
    void cancel();

    bool isCancelled() const { return m_cancelled.load(); }
    bool isExecuting() const { return m_state.load() == State::Executing; }
    // True once the handlers have run (or would have, for an operation without handlers).
    bool isFinished() const { return m_state.load() == State::Finished; }

    // The head of the answer once one has arrived, and its body.
    std::optional<HttpResponse> response() const;
    Bytes responseData() const;

private:
    enum class State { Ready,
        Executing,
        Finished };

    HttpOperation(HttpRequest, std::shared_ptr<HttpTransport>, std::shared_ptr<HttpResponseDecoder>, std::shared_ptr<DispatchQueue>);

    void transportDidProgress(int64_t received, int64_t expected);
    void transportDidComplete(Result<HttpAnswer> result);
    void deliverProgress();
    // Main thread: runs the handlers once, then drops them and the decoder.
    void finish(std::optional<std::any> object, std::optional<Error> error);
    void postFinish(std::optional<std::any> object, std::optional<Error> error, std::shared_ptr<void> releaseOnMain = nullptr);

    const uint64_t m_identifier;
    const HttpRequest m_request;
    const std::shared_ptr<HttpTransport> m_transport;
    const std::shared_ptr<DispatchQueue> m_decodingQueue;

    std::atomic<State> m_state = State::Ready;
    std::atomic<bool> m_cancelled = false;

    // Main thread.
    SuccessHandler m_success;
    FailureHandler m_failure;
    ProgressHandler m_progress;
    int64_t m_deliveredReceived = -1;

    // The answer was read where it arrived (set before the handlers are posted).
    std::atomic<bool> m_smallAnswer = false;

    std::atomic<int64_t> m_received = 0;
    std::atomic<int64_t> m_expected = -1;
    std::atomic<bool> m_progressPosted = false;

    mutable std::mutex m_mutex;
    std::shared_ptr<HttpResponseDecoder> m_decoder; // guarded; dropped once the call has ended
    std::shared_ptr<TransportTask> m_task; // guarded
    std::optional<HttpResponse> m_response; // guarded
    std::shared_ptr<const Bytes> m_body; // guarded
};

}
