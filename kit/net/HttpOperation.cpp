#include "kit/net/HttpOperation.h"

#include "kit/base/DispatchQueue.h"
#include "kit/base/RunLoop.h"
#include "kit/net/HttpResponseDecoder.h"
#include "kit/net/URL.h"
#include "kit/net/URLErrors.h"

namespace kit {

namespace {

std::atomic<uint64_t> nextIdentifier { 1 };

// The client's rule for addresses: http or https only, and plain http only to this machine.
std::optional<Error> refusal(const std::string& text)
{
    auto url = URL::parse(text);
    if (!url)
        return urlError(URLError::BadURL);
    if (url->scheme() == "https")
        return std::nullopt;
    if (url->scheme() != "http")
        return urlError(URLError::UnsupportedURL);
    if (!url->isLoopback())
        return urlError(URLError::SecureConnectionRequired);
    return std::nullopt;
}

}

std::shared_ptr<HttpOperation> HttpOperation::create(HttpRequest request, std::shared_ptr<HttpTransport> transport,
    std::shared_ptr<HttpResponseDecoder> decoder, std::shared_ptr<DispatchQueue> decodingQueue)
{
    return std::shared_ptr<HttpOperation>(new HttpOperation(std::move(request), std::move(transport), std::move(decoder), std::move(decodingQueue)));
}

HttpOperation::HttpOperation(HttpRequest request, std::shared_ptr<HttpTransport> transport,
    std::shared_ptr<HttpResponseDecoder> decoder, std::shared_ptr<DispatchQueue> decodingQueue)
    : m_identifier(nextIdentifier.fetch_add(1))
    , m_request(std::move(request))
    , m_transport(std::move(transport))
    , m_decodingQueue(std::move(decodingQueue))
    , m_decoder(decoder ? std::move(decoder) : std::make_shared<HttpResponseDecoder>())
{
}

HttpOperation::~HttpOperation() = default;

void HttpOperation::setCompletion(SuccessHandler success, FailureHandler failure)
{
    m_success = std::move(success);
    m_failure = std::move(failure);
}

void HttpOperation::setDownloadProgress(ProgressHandler progress)
{
    m_progress = std::move(progress);
}

void HttpOperation::start()
{
    State expected = State::Ready;
    if (!m_state.compare_exchange_strong(expected, State::Executing))
        return;
    if (m_cancelled) {
        postFinish(std::nullopt, urlError(URLError::Cancelled));
        return;
    }
    if (auto error = refusal(m_request.url)) {
        postFinish(std::nullopt, std::move(error));
        return;
    }
    std::weak_ptr<HttpOperation> weakSelf = weak_from_this();
    auto self = shared_from_this();
    HttpTransport::Callbacks callbacks;
    // The completion keeps the operation alive until the call has ended; progress does not.
    if (m_progress) {
        callbacks.progress = [weakSelf](int64_t received, int64_t announced) {
            if (auto op = weakSelf.lock())
                op->transportDidProgress(received, announced);
        };
    }
    callbacks.completion = [self](Result<HttpAnswer> result) { self->transportDidComplete(std::move(result)); };
    auto task = m_transport->start(m_request, std::move(callbacks));
    bool cancelledMeanwhile = false;
    {
        std::lock_guard lock(m_mutex);
        m_task = task;
        cancelledMeanwhile = m_cancelled;
    }
    if (cancelledMeanwhile && task)
        task->cancel();
}

void HttpOperation::cancel()
{
    if (m_cancelled.exchange(true))
        return;
    std::shared_ptr<TransportTask> task;
    {
        std::lock_guard lock(m_mutex);
        task = m_task;
    }
    if (task)
        task->cancel();
    if (m_state.load() != State::Finished)
        postFinish(std::nullopt, urlError(URLError::Cancelled));
}

std::optional<HttpResponse> HttpOperation::response() const
{
    std::lock_guard lock(m_mutex);
    return m_response;
}

Bytes HttpOperation::responseData() const
{
    std::lock_guard lock(m_mutex);
    return m_body ? *m_body : Bytes {};
}

void HttpOperation::transportDidProgress(int64_t received, int64_t expected)
{
    m_expected.store(expected);
    m_received.store(received);
    if (!m_progressPosted.exchange(true)) {
        auto self = shared_from_this();
        RunLoop::main().post([self] { self->deliverProgress(); });
    }
}

void HttpOperation::deliverProgress()
{
    // Cleared before reading, so progress reported after this point posts again.
    m_progressPosted.store(false);
    int64_t received = m_received.load();
    int64_t expected = m_expected.load();
    if (!m_progress || isFinished() || isCancelled() || received == m_deliveredReceived)
        return;
    m_deliveredReceived = received;
    m_progress(received, expected);
}

void HttpOperation::transportDidComplete(Result<HttpAnswer> result)
{
    if (!result.ok()) {
        postFinish(std::nullopt, result.error());
        return;
    }
    auto body = std::make_shared<const Bytes>(std::move(result.value().body));
    auto response = std::move(result.value().response);
    std::shared_ptr<HttpResponseDecoder> decoder;
    {
        std::lock_guard lock(m_mutex);
        m_response = response;
        m_body = body;
        decoder = m_decoder;
    }
    if (isCancelled() || !decoder) {
        postFinish(std::nullopt, urlError(URLError::Cancelled));
        return;
    }
    // A small answer is read here, where it arrived (the main thread, for the libcurl transport and
    // the test transports): its reading takes far less than a frame, and less than the hand-overs
    // to the decoding queue and back would. A larger one goes to the decoding queue.
    const bool small = body->size() <= decoder->inlineDecodingLimit();
    // The decoder is handed back to the main thread with the outcome, so that it (often the request
    // object of the call) is never released away from it.
    auto decode = [self = shared_from_this(), decoder = std::move(decoder), response = std::move(response), body]() mutable {
        if (self->isCancelled()) {
            self->postFinish(std::nullopt, urlError(URLError::Cancelled), std::move(decoder));
            return;
        }
        auto decoded = decoder->responseObjectForResponse(response, *body);
        if (decoded.ok())
            self->postFinish(std::move(decoded.value()), std::nullopt, std::move(decoder));
        else
            self->postFinish(std::nullopt, decoded.error(), std::move(decoder));
    };
    if (small) {
        m_smallAnswer = true;
        decode();
        return;
    }
    m_decodingQueue->async(std::move(decode));
}

void HttpOperation::postFinish(std::optional<std::any> object, std::optional<Error> error, std::shared_ptr<void> releaseOnMain)
{
    auto self = shared_from_this();
    RunLoop::main().post([self, object = std::move(object), error = std::move(error), releaseOnMain = std::move(releaseOnMain)]() mutable {
        self->finish(std::move(object), std::move(error));
        releaseOnMain.reset();
    });
}

void HttpOperation::finish(std::optional<std::any> object, std::optional<Error> error)
{
    if (m_state.exchange(State::Finished) == State::Finished)
        return;
    auto self = shared_from_this();
    auto success = std::move(m_success);
    auto failure = std::move(m_failure);
    m_success = nullptr;
    m_failure = nullptr;
    m_progress = nullptr;
    std::shared_ptr<HttpResponseDecoder> decoder;
    std::shared_ptr<TransportTask> task;
    {
        std::lock_guard lock(m_mutex);
        decoder = std::move(m_decoder);
        task = std::move(m_task);
    }
    if (isCancelled()) {
        if (failure)
            failure(self, urlError(URLError::Cancelled));
        return;
    }
    if (error) {
        if (failure)
            failure(self, *error);
    } else if (success) {
        std::any result = object ? std::move(*object) : std::any();
        success(self, result);
        // A decoded answer can be a large tree; what the handler did not keep is freed on the
        // decoding queue rather than on the main thread (a small one right here).
        if (result.has_value() && !m_smallAnswer)
            m_decodingQueue->async([result = std::move(result)] {});
    }
}

}
