#pragma once

#include "standin/Operation.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace standin::core {

// How a call arrives: "/v1/user/login?request_time=...&token=..." for GET, the same pairs in an
// "application/x-www-form-urlencoded" body for POST. Keys and values are percent-encoded UTF-8;
// "+" stands for a space.
class WireDecoding {
public:
    // Splits the request target into version ("v1"), path ("user/login") and query parameters.
    // A target whose first segment is not a version ("v" and digits) keeps the whole path in
    // Call::path with an empty version (pictures and pages).
    static void decodeTarget(std::string_view target, Call& call);
    // Adds the pairs of a form body or query string; a key given twice keeps its last value.
    static void decodeForm(std::string_view text, std::map<std::string, std::string>& into);
    static std::string percentDecode(std::string_view text);
    // Whether `text` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
    static bool isUtf8(std::string_view text);
    // The answer to a call with a parameter (its name or its value) that is not UTF-8 text: bad
    // input (400) naming the parameter, as for any other bad parameter. None when all are text.
    static std::optional<Answer> invalidText(const Call& call);
};

} // namespace standin::core
