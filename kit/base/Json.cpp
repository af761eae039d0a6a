#include "kit/base/Json.h"

#include <nlohmann/json.hpp>

namespace kit {

Result<Json> parseJson(std::string_view text)
{
    auto json = Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded())
        return Error { "kit.json", 1, "not JSON" };
    return json;
}

std::string toJsonText(const Json& json)
{
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}
