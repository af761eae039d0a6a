#pragma once

#include <optional>
#include <string>
#include <string_view>

// The cipher of password fields: AES-128 in CBC mode, the key text serving as key and IV, the text
// padded with zero bytes to the next multiple of 16 (a whole block when already a multiple), Base64
// out. Pure functions, safe on any thread.
class AES128 {
public:
    // The Base64 text of the cipher bytes; none when the key is not valid or the cipher fails.
    static std::optional<std::string> AES128Encrypt(std::string_view text, const std::optional<std::string>& key);
    // True when the key is present and exactly 16 characters long.
    static bool validKey(const std::optional<std::string>& key);
};
