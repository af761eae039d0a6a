/*
 * Converts between bytes and Base64 text with OpenSSL's block functions. Decoding strips
 * whitespace, then checks length, padding and alphabet before OpenSSL sees the text.
 */
#include "kit/base/Base64.h"

#include <openssl/evp.h>

namespace kit {

std::string base64Encode(std::string_view s)
{
    return base64Encode(toBytes(s));
}

std::string base64Encode(const Bytes& in)
{
    if (in.empty())
        return {};
    // Four characters per started group of three bytes, plus one for the NUL EVP_EncodeBlock
    // writes: 4 bytes need 8 + 1. The resize below drops that NUL.
    std::string out(4 * ((in.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), in.data(), static_cast<int>(in.size()));
    out.resize(n < 0 ? 0 : n);
    return out;
}

std::optional<Bytes> base64Decode(std::string_view text)
{
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != '\n' && c != '\r' && c != ' ' && c != '\t')
            clean += c;
    if (clean.empty())
        return Bytes {};
    if (clean.size() % 4 != 0)
        return std::nullopt;
    // Padding only closes the text: at most two "=", after at least two characters of the last group.
    size_t padding = 0;
    while (padding < clean.size() && clean[clean.size() - 1 - padding] == '=')
        ++padding;
    if (padding > 2)
        return std::nullopt;
    // An "=" before the closing padding fails here too, since it is outside the alphabet.
    for (size_t i = 0; i < clean.size() - padding; ++i) {
        char c = clean[i];
        bool inAlphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (!inAlphabet)
            return std::nullopt;
    }
    // Sized for full groups: "TQ==" decodes to 3 bytes, and taking off its padding of 2 leaves 1.
    Bytes out(clean.size() / 4 * 3);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
    if (n < 0)
        return std::nullopt;
    // EVP_DecodeBlock counts padding as zero bytes; drop them.
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}

}
