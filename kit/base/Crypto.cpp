/*
 * Wraps OpenSSL's digests, AES encryption and random generator for byte buffers held in memory,
 * with hexadecimal text conversion beside them. No state is kept from one call to the next.
 * Failure shows in three ways: an empty buffer from the digests and the random bytes, none from
 * the hexadecimal parser, and an Error from the encryption.
 */
#include "kit/base/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace kit {

namespace {

Bytes digest(const EVP_MD* md, std::string_view data)
{
    // Sized for the longest digest, then cut to the length reported: 16 bytes for MD5, 20 for
    // SHA-1.
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned int len = 0;
    if (EVP_Digest(data.data(), data.size(), out.data(), &len, md, nullptr) != 1)
        return {};
    out.resize(len);
    return out;
}

}

Bytes md5(std::string_view data)
{
    return digest(EVP_md5(), data);
}
Bytes sha1(std::string_view data)
{
    return digest(EVP_sha1(), data);
}

std::string hexString(const Bytes& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (auto b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::optional<Bytes> bytesFromHexString(std::string_view text)
{
    auto digit = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    // An odd length is refused first, so text[i + 1] below stays in range.
    if (text.size() % 2 != 0)
        return std::nullopt;
    Bytes bytes;
    bytes.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        int high = digit(text[i]), low = digit(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // "4f" gives 4 * 16 + 15 = 79.
        bytes.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    return bytes;
}

Result<Bytes> aes128CbcEncrypt(const Bytes& plain, const Bytes& key, const Bytes& iv)
{
    if (key.size() != 16 || iv.size() != 16)
        return Error { "kit.crypto", 1, "AES-128 needs a 16-byte key and IV" };
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), 1) != 1)
        return Error { "kit.crypto", 2, "cipher unavailable" };
    // Padding adds 1 to 16 bytes, so one spare block is enough: 16 bytes in make 32 out.
    Bytes out(plain.size() + 16);
    int len = 0;
    int total = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &len, plain.data(), static_cast<int>(plain.size())) != 1)
        return Error { "kit.crypto", 3, "cipher failed" };
    total = len;
    // Writes the padded last block, which has to follow the bytes the update wrote.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + total, &len) != 1)
        return Error { "kit.crypto", 3, "cipher failed" };
    total += len;
    out.resize(total);
    return out;
}

Bytes randomBytes(size_t count)
{
    Bytes out(count);
    if (count && RAND_bytes(out.data(), static_cast<int>(count)) != 1)
        out.clear();
    return out;
}

}
