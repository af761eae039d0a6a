/*
 * Decodes JSON bodies in two forms, a Json value or a read-only document, by the same steps:
 * validate the head, stop at a foreign content type, skip blank bodies, then parse. Problems are
 * gathered in the result beside whatever could be read, and the first error found is the one kept.
 * The generic entry point builds on the first form and reduces that pair to either an object or an
 * error.
 */
#include "kit/net/JsonResponseDecoder.h"

#include "kit/base/Localization.h"
#include "kit/net/URLErrors.h"

#include <nlohmann/json.hpp>

namespace kit {

JsonResponseDecoder::JsonResponseDecoder()
{
    setAcceptableContentTypes(std::set<std::string> { "application/json", "text/json", "text/javascript" });
}

JsonDecoding JsonResponseDecoder::decodeJson(const HttpResponse& response, const Bytes& data) const
{
    JsonDecoding out;
    // Kept rather than returned, so a 404 with a JSON body yields both the error and the server's
    // explanation.
    out.error = validateResponse(response);
    // A body of a type not accepted is not read, whatever the status.
    if (!acceptsContentType(response))
        return out;
    // A blank body is no failure: with an accepted status both object and error stay unset.
    if (data.empty() || (data.size() == 1 && data[0] == ' '))
        return out;
    // Read with kit's parser, which keeps whole numbers exact (ids beyond 64 bits, "1.0").
    auto json = parseJson(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    if (!json) {
        // A 500 with a broken body keeps its status error, which says more than the parse error
        // would.
        if (!out.error)
            out.error = Error { HttpResponseErrorDomain, static_cast<long>(URLError::CannotParseResponse), localizedString("http_error_unreadable") };
        return out;
    }
    out.object = std::make_shared<Json>(std::move(json.value()));
    return out;
}

JsonDocumentDecoding JsonResponseDecoder::decodeJsonDocument(const HttpResponse& response, const Bytes& data, const JsonDocument::KnownTexts* known) const
{
    JsonDocumentDecoding out;
    out.error = validateResponse(response);
    // A body of a type not accepted is not read, whatever the status.
    if (!acceptsContentType(response))
        return out;
    if (data.empty() || (data.size() == 1 && data[0] == ' '))
        return out;
    auto document = JsonDocument::parseKnowing(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), known);
    if (!document) {
        if (!out.error)
            out.error = Error { HttpResponseErrorDomain, static_cast<long>(URLError::CannotParseResponse), localizedString("http_error_unreadable") };
        return out;
    }
    out.document.emplace(std::move(document.value()));
    return out;
}

// Here an error wins and drops any object read. A blank body succeeds with an empty std::any, so
// callers must check has_value() before casting.
Result<std::any> JsonResponseDecoder::responseObjectForResponse(const HttpResponse& response, const Bytes& data)
{
    auto decoded = decodeJson(response, data);
    if (decoded.error)
        return *decoded.error;
    if (!decoded.object)
        return std::any();
    return std::any(std::move(*decoded.object));
}

}
