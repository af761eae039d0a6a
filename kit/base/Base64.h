#pragma once

#include "kit/base/Bytes.h"

#include <optional>
#include <string>
#include <string_view>

namespace kit {

// Standard Base64 with padding, no line breaks.
std::string base64Encode(const Bytes&);
std::string base64Encode(std::string_view);
// None for text that is not Base64: characters outside the alphabet, a length that is not a
// multiple of four, or "=" anywhere but as one or two closing characters (whitespace is ignored).
std::optional<Bytes> base64Decode(std::string_view);

}
