#pragma once

#include "kit/base/Result.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

// JSON is nlohmann-json. The app's headers (kit, the service, the screens) include only this one,
// which pulls nlohmann/json_fwd.hpp; the full nlohmann/json.hpp is for the sources that need it.
namespace kit {

using Json = nlohmann::json;

// Parses JSON text; an error (never an exception) for text that is not JSON. A number written as a
// whole number ("7", "-3", "1.0", "2.000") reads as a JSON integer, and one beyond the 64-bit range
// as its exact integer text (a JSON string), so that ids read exactly; other numbers are doubles.
Result<Json> parseJson(std::string_view text);
// The text of an object's member; empty when the member is absent or no text.
std::string textMember(const Json& object, std::string_view key);
// Compact JSON text.
std::string toJsonText(const Json&);

}
