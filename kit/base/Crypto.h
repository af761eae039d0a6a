#pragma once

#include "kit/base/Bytes.h"
#include "kit/base/Result.h"

#include <optional>
#include <string>
#include <string_view>

// Digests, AES and random bytes, over OpenSSL 3's EVP interface.
namespace kit {

Bytes md5(std::string_view data);
Bytes sha1(std::string_view data);
// Lower-case hexadecimal text of bytes.
std::string hexString(const Bytes&);
// The bytes of hexadecimal text (either case, two digits a byte); none when the text is not that.
std::optional<Bytes> bytesFromHexString(std::string_view);

// Encrypts with AES-128 in CBC mode with PKCS#7 padding. The key and the IV must be 16 bytes.
Result<Bytes> aes128CbcEncrypt(const Bytes& plain, const Bytes& key, const Bytes& iv);

// Cryptographically random bytes.
Bytes randomBytes(size_t count);

}
