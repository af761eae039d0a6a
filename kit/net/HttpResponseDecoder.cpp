/*
 * Checks the head of an answer and only then hands its body on; the first check that fails
 * supplies the error. The accepted statuses and types are plain members read without a lock, so
 * they must be set before answers are decoded on other threads.
 */
#include "kit/net/HttpResponseDecoder.h"

#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/net/URLErrors.h"

namespace kit {

Result<std::any> HttpResponseDecoder::responseObjectForResponse(const HttpResponse& response, const Bytes& data)
{
    if (auto error = validateResponse(response))
        return *error;
    return std::any(data);
}

bool HttpResponseDecoder::acceptsContentType(const HttpResponse& response) const
{
    // No set accepts everything, but an empty set accepts nothing. An answer without
    // "Content-Type" is looked up as "" and so is normally refused once a set exists.
    return !m_acceptableContentTypes || m_acceptableContentTypes->contains(response.mimeType());
}

std::optional<Error> HttpResponseDecoder::validateResponse(const HttpResponse& response) const
{
    // The status comes first: an answer the server refused is reported as refused, whatever page
    // it came with ("503 Service Unavailable" is usually an HTML page).
    if (response.statusCode < m_firstAcceptableStatus || response.statusCode > m_lastAcceptableStatus) {
        const char* key = response.statusCode == 503 ? "http_error_unavailable" : "http_error_status";
        auto message = format(localizedString(key), { static_cast<long>(response.statusCode) });
        return Error { HttpResponseErrorDomain, static_cast<long>(URLError::BadServerResponse), message };
    }
    if (!acceptsContentType(response)) {
        auto type = response.mimeType();
        auto message = format(localizedString("http_error_content_type"), { type.empty() ? std::string("-") : type });
        return Error { HttpResponseErrorDomain, static_cast<long>(URLError::CannotDecodeContentData), message };
    }
    return std::nullopt;
}

// Both ends are included; a first above last would refuse every status.
void HttpResponseDecoder::setAcceptableStatusCodes(int first, int last)
{
    m_firstAcceptableStatus = first;
    m_lastAcceptableStatus = last;
}

}
