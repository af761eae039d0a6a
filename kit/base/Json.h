#pragma once

#include "kit/base/Result.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace kit {

using Json = nlohmann::json;

// Parses JSON text; an error (never an exception) for text that is not JSON.
Result<Json> parseJson(std::string_view text);
// Compact JSON text.
std::string toJsonText(const Json&);

}
