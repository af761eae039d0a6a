#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace standin::core {

// The server's side of the password fields and the login digest. Password fields arrive as the
// Base64 text of AES-128-CBC cipher bytes (the 16-character key serves as key and initialisation
// vector; the clear text is padded with 1 to 16 zero bytes to whole blocks). The login sends
// md5(md5(sha1(password + salt)) + nonce) as lower-case hexadecimal text.
class PasswordCipher {
public:
    // The clear password of a field; none when the key is not 16 characters, the text is not
    // Base64 of whole blocks, or the padding is not zero bytes.
    static std::optional<std::string> decrypt(std::string_view base64, std::string_view key);
    // The field as the app sends it (tests and tools); none for a key that is not 16 characters.
    static std::optional<std::string> encrypt(std::string_view password, std::string_view key);
    static std::string loginDigest(std::string_view password, std::string_view salt, long long nonce);

    static std::string md5(std::string_view text);
    static std::string sha1(std::string_view text);
    static std::optional<std::string> base64Decode(std::string_view text);
    static std::string base64Encode(std::string_view bytes);
};

} // namespace standin::core
