#include "service/AES128.h"

#include "kit/base/Base64.h"
#include "kit/base/Crypto.h"

namespace {

size_t characterCount(std::string_view utf8)
{
    size_t count = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

}

bool AES128::validKey(const std::optional<std::string>& key)
{
    return key && characterCount(*key) == 16;
}

std::optional<std::string> AES128::AES128Encrypt(std::string_view text, const std::optional<std::string>& key)
{
    if (!validKey(key))
        return std::nullopt;
    kit::Bytes keyBytes(key->begin(), key->begin() + 16);
    kit::Bytes padded = kit::toBytes(text);
    padded.resize(padded.size() + 16 - padded.size() % 16, 0);
    // The platform cipher pads with PKCS#7, which on block-aligned input only appends one more block;
    // CBC leaves the blocks before it unchanged, so dropping it gives the unpadded cipher text.
    auto cipher = kit::aes128CbcEncrypt(padded, keyBytes, keyBytes);
    if (!cipher || cipher->size() < padded.size())
        return std::nullopt;
    cipher->resize(padded.size());
    return kit::base64Encode(*cipher);
}
