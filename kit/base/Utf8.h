#pragma once

#include <string>
#include <string_view>

namespace kit {

// True when the bytes are well-formed UTF-8: no stray continuation bytes, no truncated or overlong
// sequences, no surrogates, nothing past U+10FFFF.
bool isValidUtf8(std::string_view);

// The text with every byte that is not part of a well-formed UTF-8 sequence replaced by U+FFFD.
// Valid text comes back unchanged.
std::string replacingInvalidUtf8(std::string_view);

}
