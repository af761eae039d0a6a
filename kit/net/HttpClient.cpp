/*
 * Turns calls into HTTP operations. baseRequest() resolves the URL and copies the default headers
 * and body limit, a request builder places the parameters in the query or the body,
 * operationWithRequest() binds transport, decoder and decoding queue, and started() sets the
 * result going. Requests and operations take the client's settings when they are made, so a later
 * setter call changes only those made after it.
 */
#include "kit/net/HttpClient.h"

#include "kit/base/DispatchQueue.h"
#include "kit/net/CurlTransport.h"
#include "kit/net/DefaultHeaders.h"
#include "kit/net/JsonResponseDecoder.h"
#include "kit/net/MultipartForm.h"
#include "kit/net/ReachabilityMonitor.h"
#include "kit/net/URL.h"

namespace kit {

std::shared_ptr<HttpClient> HttpClient::create(std::string baseURL, std::shared_ptr<HttpTransport> transport)
{
    // The constructor is private, which rules out std::make_shared here.
    std::shared_ptr<HttpClient> client(new HttpClient);
    client->m_baseURL = std::move(baseURL);
    client->m_defaultHeaders = kit::defaultHeaders();
    client->m_decoder = std::make_shared<JsonResponseDecoder>();
    client->m_transport = transport ? std::move(transport) : CurlTransport::shared();
    client->m_network = ReachabilityMonitor::shared();
    return client;
}

std::shared_ptr<HttpClient> HttpClient::copy() const
{
    // Memberwise copy: base URL, headers and body limit become separate values, while the pointers
    // are shared. setDefaultHeader() or setResponseDecoder() on the copy leaves the original
    // alone, but altering the decoder object itself shows in both.
    return std::shared_ptr<HttpClient>(new HttpClient(*this));
}

void HttpClient::setDefaultHeader(const std::string& name, std::optional<std::string> value)
{
    // No value removes the field, so later requests go out without that default.
    m_defaultHeaders.set(name, std::move(value));
}

void HttpClient::setResponseDecoder(std::shared_ptr<HttpResponseDecoder> decoder)
{
    m_decoder = std::move(decoder);
}

std::shared_ptr<DispatchQueue> HttpClient::processingQueue()
{
    // Never destroyed: answers may still be decoding when the process exits.
    static auto* queue = new std::shared_ptr<DispatchQueue>(DispatchQueue::create("kit.http.processing", DispatchQueue::Kind::Concurrent));
    return *queue;
}

std::shared_ptr<DispatchQueue> HttpClient::decodingQueue() const
{
    // Looked up at each call, so setting a null queue returns the client to the shared one.
    return m_decodingQueue ? m_decodingQueue : processingQueue();
}

std::string HttpClient::absoluteURL(const std::string& url) const
{
    // A text that parses as a URL by itself never touches the base, so such calls work even when
    // the base URL is malformed.
    if (auto absolute = URL::parse(url))
        return absolute->absoluteString();
    auto base = URL::parse(m_baseURL);
    if (!base)
        return {};
    auto resolved = URL::resolve(url, *base);
    return resolved ? resolved->absoluteString() : std::string();
}

HttpRequest HttpClient::baseRequest(const std::string& method, const std::string& url) const
{
    HttpRequest request;
    request.method = method;
    request.url = absoluteURL(url);
    if (request.url.empty())
        request.url = url; // refused as a bad URL when the operation starts
    request.headers = m_defaultHeaders;
    request.maximumBodyLength = m_maximumBodyLength;
    return request;
}

HttpRequest HttpClient::requestWithMethod(const std::string& method, const std::string& url, const HttpParameters& parameters) const
{
    HttpRequest request = baseRequest(method, url);
    auto query = queryString(parameters);
    // Names are compared exactly, in capitals; whatever does not match takes the form body branch.
    // With no parameters the query is empty and urlWithQuery() returns the URL unchanged.
    if (method == "GET" || method == "HEAD" || method == "DELETE") {
        request.url = urlWithQuery(std::move(request.url), query);
    } else {
        // set() rather than add(), so a default Content-Type is replaced instead of being sent
        // twice.
        request.headers.set("Content-Type", std::string("application/x-www-form-urlencoded; charset=utf-8"));
        request.body = toBytes(query);
    }
    return request;
}

HttpRequest HttpClient::multipartFormRequestWithMethod(const std::string& method, const std::string& url,
    const HttpParameters& parameters, const MultipartFile& file) const
{
    HttpRequest request = baseRequest(method, url);
    MultipartForm form;
    for (auto& [key, value] : sortedParameters(parameters))
        form.addText(key, value);
    form.addFile(file.name, file.fileName, file.mimeType, file.data);
    // Header and body must come from the same form, since the header names the boundary that
    // separates the parts in the body.
    request.headers.set("Content-Type", form.contentType());
    request.body = form.body();
    return request;
}

std::shared_ptr<HttpOperation> HttpClient::operationWithRequest(HttpRequest request, HttpOperation::SuccessHandler success,
    HttpOperation::FailureHandler failure) const
{
    auto operation = HttpOperation::create(std::move(request), m_transport, m_decoder, decodingQueue());
    // The handlers are in place before the operation is handed out, as they have to be set before
    // start().
    operation->setCompletion(std::move(success), std::move(failure));
    return operation;
}

std::shared_ptr<HttpOperation> HttpClient::dataOperationWithRequest(HttpRequest request, DataHandler success,
    HttpOperation::FailureHandler failure) const
{
    HttpOperation::SuccessHandler onSuccess;
    // A missing handler must stay an empty function. Wrapped, it would look present to the
    // operation, and calling the empty std::function inside would throw.
    if (success) {
        onSuccess = [success = std::move(success)](const std::shared_ptr<HttpOperation>& operation, const std::any& object) {
            // The pointer form of any_cast gives null for another type instead of throwing.
            const auto* body = std::any_cast<Bytes>(&object);
            // The conditional makes a temporary copy of the bytes that lives only for this call,
            // so the handler must copy what it wants to keep.
            success(operation, body ? *body : Bytes {});
        };
    }
    return operationWithRequest(std::move(request), std::move(onSuccess), std::move(failure));
}

std::shared_ptr<HttpOperation> HttpClient::started(std::shared_ptr<HttpOperation> operation) const
{
    // Even an address refused at once is reported through the main run loop, not by a direct call
    // of the failure handler from here.
    operation->start();
    return operation;
}

std::shared_ptr<HttpOperation> HttpClient::GET(const std::string& url, const HttpParameters& parameters,
    HttpOperation::SuccessHandler success, HttpOperation::FailureHandler failure) const
{
    return started(operationWithRequest(requestWithMethod("GET", url, parameters), std::move(success), std::move(failure)));
}

std::shared_ptr<HttpOperation> HttpClient::POST(const std::string& url, const HttpParameters& parameters,
    HttpOperation::SuccessHandler success, HttpOperation::FailureHandler failure) const
{
    return started(operationWithRequest(requestWithMethod("POST", url, parameters), std::move(success), std::move(failure)));
}

std::shared_ptr<HttpOperation> HttpClient::POST(const std::string& url, const HttpParameters& parameters, const MultipartFile& file,
    HttpOperation::SuccessHandler success, HttpOperation::FailureHandler failure) const
{
    return started(operationWithRequest(multipartFormRequestWithMethod("POST", url, parameters, file), std::move(success), std::move(failure)));
}

}
