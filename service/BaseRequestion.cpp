/*
 * Builds, sends and decodes one service call and turns its outcome into handler calls, alerts or a
 * repeat. send() starts each attempt; its answer goes through responseObjectForResponse(), which
 * yields a result for the success handler or an error for failureStep(). That step sorts the error
 * in a fixed order: update, expired session, maintenance, cancellation, plain failure. An expired
 * session may lead to renewAndRepeat(), which calls send() again on the same object, so m_relogin
 * carries over to the repeat. Alerts and the clearing of the session are posted to the main run
 * loop.
 */
#include "service/BaseRequestion.h"

#include "kit/base/Clock.h"
#include "kit/base/Localization.h"
#include "kit/base/NotificationCenter.h"
#include "kit/base/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "kit/net/URL.h"
#include "kit/net/URLErrors.h"
#include "service/NetworkManager.h"
#include "service/RequestionErrors.h"
#include "service/models/BaseResponse.h"
#include "service/models/ResUserSession.h"
#include "service/requests/LocalFailureTransport.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace {

constexpr const char* InvalidToken = "INVALID_TOKEN";

std::optional<std::string> localizedMessage(const kit::Error& error)
{
    // An error without a message stays without one; no text is made up for it here.
    if (!error.message)
        return std::nullopt;
    return kit::localizedString(*error.message);
}

// Removes nulls from one container and returns the containers inside it still to clean. The walk
// keeps its own stack, so deeply nested answers cannot exhaust the thread's stack.
void clearNulls(kit::Json& root)
{
    std::vector<kit::Json*> pending { &root };
    while (!pending.empty()) {
        kit::Json* container = pending.back();
        pending.pop_back();
        if (container->is_object()) {
            // Keys are gathered first and erased after the loop, since erasing the entry under the
            // iterator would invalidate it while the loop still has to advance it.
            std::vector<std::string> nulls;
            for (auto it = container->begin(); it != container->end(); ++it) {
                if (it->is_null())
                    nulls.push_back(it.key());
                else if (it->is_structured())
                    pending.push_back(&*it);
            }
            for (auto& key : nulls)
                container->erase(key);
        } else if (container->is_array()) {
            auto& array = container->get_ref<kit::Json::array_t&>();
            // Nulls must go before pointers to the elements are taken, because erasing shifts the
            // later elements. For example, [1, null, {"a": null}] first becomes [1, {"a": null}],
            // then the queued object is cleaned and [1, {}] remains.
            std::erase_if(array, [](const kit::Json& element) { return element.is_null(); });
            for (auto& element : array) {
                if (element.is_structured())
                    pending.push_back(&element);
            }
        }
    }
}

}

BaseRequestion::~BaseRequestion() = default;

kit::Error BaseRequestion::unreadableAnswer()
{
    return errorWithDomain(RequestionErrorDomain, static_cast<long>(RequestionError::Unreadable), kit::localizedString("request_failed"));
}

std::shared_ptr<kit::HttpClient> BaseRequestion::client()
{
    auto client = NetworkManager::manager().unauth()->copy();
    // The decoder is set on the copy; on the shared client it would make this request decode the
    // answers of other calls.
    client->setResponseDecoder(shared_from_this());
    return client;
}

ParamDictionary BaseRequestion::parameters() const
{
    ParamDictionary parameters;
    if (m_pretty)
        parameters.setObject(1, "pretty");
    // Without a session, or with one that has no token, the key is left out altogether.
    if (auto& session = NetworkManager::manager().session(); session && session->token())
        parameters.setObject(*session->token(), "token");
    parameters.setObject(kit::Clock::current().now(), "request_time");
    return parameters;
}

std::string BaseRequestion::URLString() const
{
    auto root = kit::URL::parse(NetworkManager::manager().unauth()->baseURL());
    // An unreadable base address gives an empty string, not an error; the same holds below when
    // the path cannot be resolved.
    if (!root)
        return {};
    auto versioned = root->appendingPathComponent(apiVersion());
    // Relative resolution replaces whatever follows the last slash of the base, so the slash that
    // ends "v1/" matters: without it the path would take the version's place. An operation without
    // a path resolves the empty string.
    auto address = kit::URL::resolve(method().value_or(""), versioned);
    return address ? address->absoluteString() : std::string();
}

const kit::Json* BaseRequestion::answerObject(const std::any& result)
{
    // The pointer form of any_cast gives null on another type, where the value form would throw.
    return std::any_cast<kit::Json>(&result);
}

kit::Result<kit::JsonDocument> BaseRequestion::answerForResponse(const kit::HttpResponse& response, const kit::Bytes& data)
{
    auto decoded = decodeJsonDocument(response, data, knownTexts());
    // Without an envelope, an answer the server refused by its status (a plain "503" page) is
    // reported by that status, not as unreadable.
    auto unreadable = [&decoded] {
        bool refused = decoded.error && decoded.error->domain == kit::HttpResponseErrorDomain
            && decoded.error->code == static_cast<long>(kit::URLError::BadServerResponse);
        return refused ? *decoded.error : unreadableAnswer();
    };
    if (!decoded.document || !decoded.document->root().isObject())
        return unreadable();
    const kit::JsonValue& answer = decoded.document->root();
    auto* result = answer.find("result");
    if (!result || !result->isString())
        return unreadable();

    // The envelope is judged before decoded.error, so a refused status with a readable failure
    // body reports the service's own code and text. Any other text in "result" counts as a success
    // envelope.
    if (result->text() == "failure") {
        // The code stays 0 when "status" is missing or gives no integer, and a number outside the
        // range of long is clamped to it.
        long code = 0;
        if (auto* status = BaseResponse::find(answer, "status"))
            code = BaseResponse::clampTo<long>(BaseResponse::integerValue(*status).value_or(0));
        std::optional<std::string> message;
        if (auto* text = BaseResponse::find(answer, "error"))
            message = BaseResponse::textValue(*text);
        auto error = errorWithDomain(RequestionErrorDomain, code, message);
        // The comparison uses the server's raw key, before any localization, and a missing message
        // never matches. The error is still returned, so the failure step handles it as well.
        if (message == InvalidToken)
            sessionTerminate(error);
        return error;
    }
    // A body that claims success still fails when the decoder reported an error beside the
    // document.
    if (decoded.error)
        return *decoded.error;
    return std::move(*decoded.document);
}

kit::Result<std::any> BaseRequestion::responseObjectForResponse(const kit::HttpResponse& response, const kit::Bytes& data)
{
    auto answer = answerForResponse(response, data);
    if (!answer)
        return answer.error();
    auto result = resultForAnswer(std::move(answer).value());
    // Queued before the result is handed back, which is what puts didSucceed() ahead of the call's
    // handlers.
    if (result)
        queueSuccessAftermath(result.value());
    return result;
}

void BaseRequestion::queueSuccessAftermath(const std::any&)
{
    // The answer object is not what follows a success: an operation reads what it needs of it
    // while decoding.
    kit::RunLoop::main().post([self = shared_from_this()] { self->didSucceed(); });
}

void BaseRequestion::postNotice(const char* name)
{
    kit::NotificationCenter::defaultCenter().post(name);
}

kit::Result<std::any> BaseRequestion::resultForAnswer(kit::JsonDocument&& answer)
{
    return std::any(answer.toJson());
}

void BaseRequestion::clearDictionary(kit::Json& dictionary)
{
    if (dictionary.is_object())
        clearNulls(dictionary);
}

void BaseRequestion::clearArray(kit::Json& array)
{
    if (array.is_array())
        clearNulls(array);
}

kit::Error BaseRequestion::errorFilter(const kit::Error& error) const
{
    // Domain and code are kept and only the message changes; failureStep() relies on this to
    // recognise a cancellation by its code after filtering.
    if (error.domain == kit::URLErrorDomain) {
        // Only these two codes count as offline; a timeout, for example, gets the general text.
        bool offline = error.isURL(kit::URLError::NetworkConnectionLost) || error.isURL(kit::URLError::NotConnectedToInternet);
        return errorWithDomain(error.domain, error.code, kit::localizedString(offline ? "no_internet" : "request_failed"));
    }
    if (error.code == static_cast<long>(RequestionError::Business))
        return errorWithDomain(RequestionErrorDomain, error.code, localizedMessage(error));
    return error;
}

void BaseRequestion::sessionTerminate(const kit::Error& error) const
{
    // Localized now and captured by value, so the queued work needs neither the error nor this
    // request.
    auto message = localizedMessage(error);
    kit::RunLoop::main().post([message] {
        auto& manager = NetworkManager::manager();
        manager.showNoticeAlertView(message);
        manager.setSession(nullptr);
    });
}

void BaseRequestion::showUpdateAlertView(const kit::Error&) const
{
    kit::RunLoop::main().post([] {
        auto& manager = NetworkManager::manager();
        manager.showUpdateAlertView();
        manager.setSession(nullptr);
    });
}

void BaseRequestion::showUnderMantanceAlertView(const kit::Error&) const
{
    // Unlike the other two actions, this one leaves the session alone, so maintenance logs nobody
    // out.
    kit::RunLoop::main().post([] { NetworkManager::manager().showNoticeAlertView(kit::localizedString("under_mantance_notice")); });
}

void BaseRequestion::noteRedirectToOtherOrigin(const std::string& address, const kit::Error& incoming)
{
    if (kit::isOtherOriginRedirectError(incoming))
        NetworkManager::manager().noteRedirectToOtherOrigin(address, incoming);
}

void BaseRequestion::addServiceHeaders(kit::HttpRequest& request) const
{
    request.headers.add("X-APP-TYPE", "1");
    request.headers.add("X-APP-VERSION", KAXOLIN_VERSION);
    request.headers.add("X-DEVICE-ID", NetworkManager::manager().deviceToken().value_or(""));
}

std::shared_ptr<kit::HttpOperation> BaseRequestion::send(const std::string& httpMethod, ResultHandler success, FailureHandler failure)
{
    auto client = this->client();
    // Address, parameters and headers are made anew on each send, so a repeat carries the token
    // and the time of that moment.
    auto request = client->requestWithMethod(httpMethod, URLString(), parameters().httpParameters());
    addServiceHeaders(request);
    // A success goes straight to the caller's handler. The failure step needs the request (its
    // renewal state and a repeat), so it holds it, as the operation does as its decoder, until the
    // call's handlers have run.
    auto onFailure = [self = shared_from_this(), httpMethod, success, failure](const std::shared_ptr<kit::HttpOperation>& operation, const kit::Error& error) {
        self->failureStep(httpMethod, operation, error, success, failure);
    };
    // The failure closure above took copies of both handlers, so moving success away here leaves
    // it intact.
    auto operation = client->operationWithRequest(std::move(request), std::move(success), std::move(onFailure));
    operation->start();
    return operation;
}

void BaseRequestion::failureStep(const std::string& httpMethod, const std::shared_ptr<kit::HttpOperation>& operation,
    const kit::Error& incoming, const ResultHandler& success, const FailureHandler& failure)
{
    // Needs the incoming error, because errorFilter() rebuilds network errors from domain, code
    // and message alone.
    noteRedirectToOtherOrigin(URLString(), incoming);
    auto error = errorFilter(incoming);
    // The alerts are queued, so they come after the caller's failure handler has returned.
    if (needUpdateApp(error)) {
        showUpdateAlertView(error);
        if (failure)
            failure(operation, RequestOutcome::alertShown());
        return;
    }
    if (sessionExpired(error)) {
        if (!m_relogin) {
            // Set before the renewal starts, so that the repeat cannot renew again: the first
            // expiry finds false and renews, a second finds true and falls through to the
            // termination below. Calling setRelogin(true) beforehand skips the renewal entirely.
            m_relogin = true;
            renewAndRepeat(httpMethod, operation, success, failure);
            return;
        }
        sessionTerminate(error);
        if (failure)
            failure(operation, RequestOutcome::alertShown());
        return;
    }
    if (serverUnderMantance(error)) {
        showUnderMantanceAlertView(error);
        if (failure)
            failure(operation, RequestOutcome::alertShown());
        return;
    }
    // A cancelled call tells nobody: a screen that replaced a load never hears of the old one.
    if (error.code == static_cast<long>(kit::URLError::Cancelled))
        return;
    if (failure)
        failure(operation, RequestOutcome::failed(error));
}

void BaseRequestion::renewAndRepeat(const std::string& httpMethod, const std::shared_ptr<kit::HttpOperation>& returned,
    ResultHandler success, FailureHandler failure)
{
    auto self = shared_from_this();
    // Whatever the repeat gives reaches the caller with the operation the caller holds. A caller that
    // cancelled that operation meanwhile hears nothing more, as for any cancelled call.
    auto onRenewed = [self, httpMethod, returned, success, failure] {
        // Checked before sending, so a call cancelled during the renewal causes no repeat.
        if (returned->isCancelled())
            return;
        // The repeat runs as an operation of its own that the caller never receives. Cancelling
        // the returned one therefore does not stop the repeat; it only silences its outcome, which
        // is why both wrappers check again.
        auto repeatSuccess = [returned, success](const std::shared_ptr<kit::HttpOperation>&, const std::any& result) {
            if (success && !returned->isCancelled())
                success(returned, result);
        };
        auto repeatFailure = [returned, failure](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome& outcome) {
            if (failure && !returned->isCancelled())
                failure(returned, outcome);
        };
        self->send(httpMethod, std::move(repeatSuccess), std::move(repeatFailure));
    };
    auto onRenewalFailed = [self, returned, failure](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome& outcome) {
        if (!failure || returned->isCancelled())
            return;
        // The renewal's failure did not pass through this request's failureStep(), so its filter
        // is applied here. An outcome that is not a failure, such as alertShown(), carries on
        // unchanged.
        failure(returned, outcome.isFailure() ? RequestOutcome::failed(self->errorFilter(*outcome.error())) : outcome);
    };
    NetworkManager::manager().revokeSession(std::move(onRenewed), std::move(onRenewalFailed));
}

std::shared_ptr<kit::HttpOperation> BaseRequestion::failLocally(kit::Error error, FailureHandler failure, CancellationReport cancellation)
{
    kit::HttpRequest request;
    request.url = URLString();
    auto transport = std::make_shared<LocalFailureTransport>(std::move(error));
    auto operation = kit::HttpOperation::create(std::move(request), std::move(transport), nullptr, kit::HttpClient::processingQueue());
    // This completion bypasses failureStep(), so the error arrives unfiltered and causes no alert
    // or renewal. With None a cancelled operation skips the handler; with ToFailureHandler the
    // same cancellation reaches it.
    operation->setCompletion(nullptr, [failure, cancellation](const std::shared_ptr<kit::HttpOperation>& failed, const kit::Error& outcome) {
        if (failure && (!outcome.isCancelled() || cancellation == CancellationReport::ToFailureHandler))
            failure(failed, RequestOutcome::failed(outcome));
    });
    operation->start();
    return operation;
}
