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

std::optional<Error> HttpResponseDecoder::validateResponse(const HttpResponse& response) const
{
    if (m_acceptableContentTypes) {
        auto type = response.mimeType();
        if (!m_acceptableContentTypes->contains(type)) {
            auto message = format(localizedString("http_error_content_type"), { type.empty() ? std::string("-") : type });
            return Error { HttpResponseErrorDomain, static_cast<long>(URLError::CannotDecodeContentData), message };
        }
    }
    if (response.statusCode < m_firstAcceptableStatus || response.statusCode > m_lastAcceptableStatus) {
        auto message = format(localizedString("http_error_status"), { static_cast<long>(response.statusCode) });
        return Error { HttpResponseErrorDomain, static_cast<long>(URLError::BadServerResponse), message };
    }
    return std::nullopt;
}

void HttpResponseDecoder::setAcceptableStatusCodes(int first, int last)
{
    m_firstAcceptableStatus = first;
    m_lastAcceptableStatus = last;
}

}
