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
    out.error = validateResponse(response);
    if (out.error && out.error->code == static_cast<long>(URLError::CannotDecodeContentData))
        return out;
    if (data.empty() || (data.size() == 1 && data[0] == ' '))
        return out;
    const char* text = reinterpret_cast<const char*>(data.data());
    auto json = Json::parse(text, text + data.size(), nullptr, false);
    if (json.is_discarded()) {
        if (!out.error)
            out.error = Error { HttpResponseErrorDomain, static_cast<long>(URLError::CannotParseResponse), localizedString("http_error_unreadable") };
        return out;
    }
    out.object = std::make_shared<Json>(std::move(json));
    return out;
}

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
