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
// its path (method()), API version and parameters. Its answer is read in one pass on the decoding
// queue: answerForResponse() checks the envelope and gives the answer object, resultForAnswer()
// turns that object into the call's result. An operation whose result is a model derives from
// ModelRequestion (service/requests/), which builds the model straight from the answer object and
// hands its success handler the model; an operation without a model acknowledges a success
// (StandardRequestion). What follows a success for the whole app (the session, the coins, a reload
// notice) has one place: the operation's didSucceed() (ModelRequestion::didSucceedWithModel() for
// one with a model), which runs on the main thread before the handlers; a notice (postNotice()) is
// its simplest case.
//
// Lifetime: create with std::make_shared. Each call works on its own fresh copy of the network
// manager's client with this request as the copy's decoder; the copy lives only while the call's
// operation is made. The operation holds the request (as its decoder and in its failure step) until
// its handlers have run, and the request holds neither the copy nor the operation, so there is no
// cycle to break: callers need not keep the request, only the returned operation if they may cancel.
//
// Threads: the request is built and sent on the main thread, where it reads the session. Decoding
// (the "decoding queue" below) runs where the answer arrives, on the main thread, for an answer
// within the inline limit (kit::JsonResponseDecoder), and on the HTTP client's concurrent queue for
// a larger one (the live feed); it reads no shared state. Whatever must change (session, alerts) is
// posted to the main thread, where it runs before the call's handlers: the alerts by the outcome
// actions, what follows a success by didSucceed().
class BaseRequestion : public kit::JsonResponseDecoder, public std::enable_shared_from_this<BaseRequestion> {
public:
    using ResultHandler = StandardRequestion::ResultHandler;
    using FailureHandler = StandardRequestion::FailureHandler;

    BaseRequestion() = default;
    ~BaseRequestion() override;

    // "v1/" unless the operation says otherwise.
    virtual std::string apiVersion() const { return "v1/"; }
    // The common parameters ("pretty", "token" while logged in, "request_time"); operations add
    // their own keys after the base's.
    virtual ParamDictionary parameters() const;
    // Decoding queue. Checks the answer envelope and returns the answer document, its nulls left
    // out, or the service's error. An "INVALID_TOKEN" failure also ends the session. An answer the
    // server refused by its HTTP status with no failure envelope (a plain "503" page) keeps the
    // client's status error (URLError::BadServerResponse, -1011) instead of being unreadable (11).
    kit::Result<kit::JsonDocument> answerForResponse(const kit::HttpResponse&, const kit::Bytes& data);
    // Decoding queue; the client's hook: answerForResponse(), then resultForAnswer(), then, for a
    // result made, the operation's didSucceed() queued on the main thread. The result reaches the
    // success handler as it is; this is the one place it is held as std::any.
    kit::Result<std::any> responseObjectForResponse(const kit::HttpResponse&, const kit::Bytes& data) final;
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
    std::string URLString() const;

    // The answer object a success handler of an operation without a model gets (a kit::Json in
    // the std::any); null for any other result.
    static const kit::Json* answerObject(const std::any& result);

protected:
    // Error 11 with the localized "request_failed": an answer that cannot be read.
    static kit::Error unreadableAnswer();

    // Decoding queue: the result of a call whose envelope was accepted, made from its answer
    // object; the object itself unless the operation says otherwise.
    virtual kit::Result<std::any> resultForAnswer(kit::JsonDocument&& answer);
    // Main thread, once a result was made, before the handlers run and whether or not the caller is
    // still there: what the call's success changes for the whole app (the session, the coins, a
    // reload notice); nothing unless the operation says so. An operation with a model is handed it
    // instead (ModelRequestion::didSucceedWithModel()); one without reads what it needs of the
    // answer while decoding (resultForAnswer()).
    virtual void didSucceed() { }
    // The simplest thing to follow a success: a notice of ServiceNotifications.h. Main thread.
    static void postNotice(const char* name);
    // Decoding queue, as an answer is about to be parsed: rows of it the operation read before and
    // need not be read again (kit::JsonDocument::KnownTexts); none unless the operation says so.
    virtual const kit::JsonDocument::KnownTexts* knownTexts() { return nullptr; }

    // The client of one call: a fresh copy of the network manager's client, with this request as
    // its decoder. Main thread.
    std::shared_ptr<kit::HttpClient> client();

    // Sends the call with an HTTP method and handles its outcome: 777, 888 and a second 401 reach
    // the failure handler as RequestOutcome::alertShown() (the alert comes after the handler), a
    // cancellation reaches no handler, and a first 401 is answered by one renewal of the token and
    // one repeat of this same request.
    std::shared_ptr<kit::HttpOperation> send(const std::string& httpMethod, ResultHandler, FailureHandler);

    // True once this request has used its one renewal; never cleared.
    bool relogin() const { return m_relogin; }
    void setRelogin(bool relogin) { m_relogin = relogin; }

    // A call (at `address`, URLString()) that failed because the service sent it to another website,
    // which the client does not follow, says so on the console, once a run
    // (NetworkManager::noteRedirectToOtherOrigin); the user sees the usual failure. Main thread;
    // `incoming` is the client's error as it came.
    static void noteRedirectToOtherOrigin(const std::string& address, const kit::Error& incoming);

    // The headers every call carries, uploads included: "X-APP-TYPE", "X-APP-VERSION", "X-DEVICE-ID".
    void addServiceHeaders(kit::HttpRequest&) const;

    // What a cancelled call tells its caller: the executors tell nothing, an upload reports -999.
    enum class CancellationReport {
        None,
        ToFailureHandler,
    };
    // Ends a call that must not be sent (a field that cannot be put on the wire) with `error`: no
    // request leaves the app, and the failure handler gets the returned operation and the error on
    // the main thread. An operation cancelled first reports that as the executors do (nothing) or,
    // with ToFailureHandler, as RequestOutcome::cancelled().
    std::shared_ptr<kit::HttpOperation> failLocally(kit::Error, FailureHandler, CancellationReport);

private:
    // Decoding queue, for a result made: queues what follows the success (didSucceed()) on the
    // main thread, holding the request until it has run.
    virtual void queueSuccessAftermath(const std::any& result);

    void failureStep(const std::string& httpMethod, const std::shared_ptr<kit::HttpOperation>&, const kit::Error&,
        const ResultHandler&, const FailureHandler&);
    void renewAndRepeat(const std::string& httpMethod, const std::shared_ptr<kit::HttpOperation>& returned,
        ResultHandler, FailureHandler);

    bool m_pretty = false;
    bool m_relogin = false;
};
