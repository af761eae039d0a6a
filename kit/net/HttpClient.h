#pragma once

#include "kit/base/Bytes.h"
#include "kit/net/FormEncoding.h"
#include "kit/net/HttpHeaders.h"
#include "kit/net/HttpOperation.h"
#include "kit/net/HttpRequest.h"

#include <memory>
#include <string>

namespace kit {

class DispatchQueue;
class HttpResponseDecoder;
class HttpTransport;
class ReachabilityMonitor;

// The one file part of a multipart upload.
struct MultipartFile {
    std::string name; // the form field name
    std::string fileName;
    std::string mimeType;
    Bytes data;
};

// The HTTP client: an API root, default headers, an answer decoder, a transport, the network
// monitor. Made once on the API root; every user works on its own copy(), which shares the
// transport, the monitor and the decoding queue and may set its own decoder.
//
// Each call is one HttpOperation: made from a request, started, cancellable. Parameters go on the
// wire in ascending order of key, percent-encoded (FormEncoding.h). Plain "http" is refused, with
// URL error -1022, for every host but this machine's loopback; https certificates are always
// verified.
//
// A client is used from the main thread; its operations report there.
class HttpClient {
public:
    // `baseURL` is the API root (ending in "/"); relative URLs of calls resolve against it. Without
    // a transport the shared libcurl transport serves.
    static std::shared_ptr<HttpClient> create(std::string baseURL, std::shared_ptr<HttpTransport> transport = nullptr);
    std::shared_ptr<HttpClient> copy() const;

    const std::string& baseURL() const { return m_baseURL; }

    // "User-Agent" and "Accept-Language" (DefaultHeaders.h) from the start; every request gets these
    // unless it sets a field of the same name itself.
    const HttpHeaders& defaultHeaders() const { return m_defaultHeaders; }
    void setDefaultHeader(const std::string& name, std::optional<std::string> value);

    // The decoder of this client's answers; a JsonResponseDecoder from the start.
    const std::shared_ptr<HttpResponseDecoder>& responseDecoder() const { return m_decoder; }
    void setResponseDecoder(std::shared_ptr<HttpResponseDecoder> decoder);

    // The most bytes of body an answer to this client's requests may have (HttpRequest's default
    // unless set; a copy keeps it). Longer answers fail with URL error -1103.
    int64_t maximumBodyLength() const { return m_maximumBodyLength; }
    void setMaximumBodyLength(int64_t length) { m_maximumBodyLength = length; }

    const std::shared_ptr<HttpTransport>& transport() const { return m_transport; }
    // Whether the network can be reached; one shared monitor unless one is set.
    const std::shared_ptr<ReachabilityMonitor>& network() const { return m_network; }
    void setNetwork(std::shared_ptr<ReachabilityMonitor> monitor) { m_network = std::move(monitor); }

    // The concurrent queue on which clients decode their answers unless one sets its own.
    static std::shared_ptr<DispatchQueue> processingQueue();
    // The queue this client's answers are decoded on: processingQueue() unless set (a copy keeps
    // it). A client whose decoding is heavy (pictures) sets its own, so API answers never wait
    // behind it.
    std::shared_ptr<DispatchQueue> decodingQueue() const;
    void setDecodingQueue(std::shared_ptr<DispatchQueue> queue) { m_decodingQueue = std::move(queue); }

    // The absolute URL text for `url` (absolute, or relative to the API root); empty when it
    // cannot be resolved.
    std::string absoluteURL(const std::string& url) const;

    // A request with the default headers. For GET, HEAD and DELETE the parameters form the query
    // (joined with "?" or "&"); for other methods the form body, "application/x-www-form-urlencoded".
    HttpRequest requestWithMethod(const std::string& method, const std::string& url, const HttpParameters& parameters) const;
    // A "multipart/form-data" request: one text part per parameter, in ascending order of key, then
    // the file part.
    HttpRequest multipartFormRequestWithMethod(const std::string& method, const std::string& url,
        const HttpParameters& parameters, const MultipartFile& file) const;

    // An operation for the request with this client's transport and decoder, not yet started.
    std::shared_ptr<HttpOperation> operationWithRequest(HttpRequest request, HttpOperation::SuccessHandler success,
        HttpOperation::FailureHandler failure) const;
    // The same for a plain download, whose success handler gets the body: the object of the base
    // decoder (HttpResponseDecoder), or empty bytes where this client's decoder makes another.
    using DataHandler = std::function<void(const std::shared_ptr<HttpOperation>&, const Bytes& body)>;
    std::shared_ptr<HttpOperation> dataOperationWithRequest(HttpRequest request, DataHandler success,
        HttpOperation::FailureHandler failure) const;

    // Started calls.
    std::shared_ptr<HttpOperation> GET(const std::string& url, const HttpParameters& parameters,
        HttpOperation::SuccessHandler success, HttpOperation::FailureHandler failure) const;
    std::shared_ptr<HttpOperation> POST(const std::string& url, const HttpParameters& parameters,
        HttpOperation::SuccessHandler success, HttpOperation::FailureHandler failure) const;
    std::shared_ptr<HttpOperation> POST(const std::string& url, const HttpParameters& parameters, const MultipartFile& file,
        HttpOperation::SuccessHandler success, HttpOperation::FailureHandler failure) const;

private:
    HttpClient() = default;
    HttpRequest baseRequest(const std::string& method, const std::string& url) const;
    std::shared_ptr<HttpOperation> started(std::shared_ptr<HttpOperation>) const;

    std::string m_baseURL;
    HttpHeaders m_defaultHeaders;
    std::shared_ptr<HttpResponseDecoder> m_decoder;
    std::shared_ptr<HttpTransport> m_transport;
    std::shared_ptr<ReachabilityMonitor> m_network;
    std::shared_ptr<DispatchQueue> m_decodingQueue; // none: processingQueue()
    int64_t m_maximumBodyLength = HttpRequest::DefaultMaximumBodyLength;
};

}
