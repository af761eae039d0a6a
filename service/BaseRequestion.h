#pragma once

#include "kit/base/Json.h"
#include "kit/net/JsonResponseDecoder.h"
#include "service/ParamDictionary.h"
#include "service/StandardRequestion.h"

#include <memory>
#include <optional>
#include <string>

namespace kit {
class HttpClient;
struct HttpRequest;
}

// The root of every server operation and the decoder of its own answer. An operation class names
// its path (method()), API version and parameters, and builds its result from the answer object in
// its responseObjectForResponse() override, after the base's.
//
// Lifetime: create with std::make_shared. While a call runs, the request's client copy holds the
// request as its decoder and the request holds the copy; the cycle ends when the answer or failure
// has arrived, so callers need not keep the request, only the returned operation if they may cancel.
//
// Threads: the request is built and sent on the main thread, where it reads the session. Decoding
// runs on the HTTP client's concurrent queue and reads no shared state; whatever must change
// (session, alerts) is posted to the main thread, where it runs before the call's handlers.
class BaseRequestion : public kit::JsonResponseDecoder, public std::enable_shared_from_this<BaseRequestion> {
public:
    using SuccessHandler = StandardRequestion::SuccessHandler;
    using FailureHandler = StandardRequestion::FailureHandler;

    BaseRequestion() = default;
    ~BaseRequestion() override;

    // The request's own copy of the network manager's client, with this request as its decoder;
    // made on first use, dropped when the call's outcome has arrived.
    const std::shared_ptr<kit::HttpClient>& http();
    // "v1/" unless the operation says otherwise.
    virtual std::string apiVersion() const { return "v1/"; }
    // The common parameters ("pretty", "token" while logged in, "request_time"); operations add
    // their own keys after the base's.
    virtual ParamDictionary parameters() const;
    // Checks the answer envelope and returns the answer object with its nulls removed (a kit::Json
    // in the std::any), or the service's error. An "INVALID_TOKEN" failure also ends the session.
    kit::Result<std::any> responseObjectForResponse(const kit::HttpResponse&, const kit::Bytes& data) override;
    // The error a caller is handed: network errors get the app's messages, business errors (999) the
    // localized text of the server's key.
    virtual kit::Error errorFilter(const kit::Error&) const;
    // The three outcome actions; each only queues its work on the main thread.
    virtual void sessionTerminate(const kit::Error&) const;
    virtual void showUpdateAlertView(const kit::Error&) const;
    virtual void showUnderMantanceAlertView(const kit::Error&) const;
    // The path below the API version ("user/login"); none in the base.
    virtual std::optional<std::string> method() const { return std::nullopt; }
    bool pretty() const { return m_pretty; }
    void setPretty(bool pretty) { m_pretty = pretty; }

    // Removes nulls in place from objects and arrays at every depth (arrays get shorter).
    static void clearDictionary(kit::Json&);
    static void clearArray(kit::Json&);

    // The absolute address of the call: the API root, the version, then the path.
    std::string URLString();

    // The answer object a successful decoding carries; null for any other result.
    static const kit::Json* answerObject(const std::any& result);

    // A success handler for operations whose result is a model of type T.
    template<typename T>
    static SuccessHandler resultHandler(std::function<void(const std::shared_ptr<kit::HttpOperation>&, const std::shared_ptr<T>&)> success)
    {
        if (!success)
            return nullptr;
        return [success = std::move(success)](const std::shared_ptr<kit::HttpOperation>& operation, const std::any& result) {
            auto* model = std::any_cast<std::shared_ptr<T>>(&result);
            success(operation, model ? *model : nullptr);
        };
    }

protected:
    // Error 11 with the localized "request_failed": an answer that cannot be read.
    static kit::Error unreadableAnswer();

    // Sends the call with an HTTP method and handles its outcome: 777, 888, a cancellation, and a
    // 401 answered by one renewal of the token and one repeat of this same request.
    std::shared_ptr<kit::HttpOperation> send(const std::string& httpMethod, SuccessHandler, FailureHandler);

    // True once this request has used its one renewal; never cleared.
    bool relogin() const { return m_relogin; }
    void setRelogin(bool relogin) { m_relogin = relogin; }

    // The headers every call carries, uploads included: "X-APP-TYPE", "X-APP-VERSION", "X-DEVICE-ID".
    void addServiceHeaders(kit::HttpRequest&) const;
    // Drops the client copy once a call's outcome has arrived, which ends the request/copy cycle.
    void releaseHttp() { m_http.reset(); }

    // What a cancelled call tells its caller: the executors tell nothing, an upload reports -999.
    enum class CancellationReport {
        None,
        ToFailureHandler,
    };
    // Ends a call that must not be sent (a field that cannot be put on the wire) with `error`: no
    // request leaves the app, and the failure handler gets the returned operation and the error on
    // the main thread, unless the operation is cancelled first.
    std::shared_ptr<kit::HttpOperation> failLocally(kit::Error, FailureHandler, CancellationReport);

private:
    void failureStep(const std::string& httpMethod, const std::shared_ptr<kit::HttpOperation>&, const kit::Error&,
        const SuccessHandler&, const FailureHandler&);
    void renewAndRepeat(const std::string& httpMethod, const std::shared_ptr<kit::HttpOperation>& returned,
        SuccessHandler, FailureHandler);

    std::shared_ptr<kit::HttpClient> m_http;
    bool m_pretty = false;
    bool m_relogin = false;
};
