#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace standin {

// Standard Base64 (with padding) of bytes, as the app sends post photos and the data file keeps
// uploaded pictures.
class Base64Text {
public:
    static std::string encode(std::string_view bytes);
    // The bytes, or none when the text is not Base64. Line breaks and blanks are skipped; a missing
    // final padding is accepted.
    static std::optional<std::string> decode(std::string_view text);
};

}
