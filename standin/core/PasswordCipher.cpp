/*
 * Hashes text, converts Base64 and opens or seals password fields, keeping no state between calls.
 * To open a field, decrypt decodes the Base64, runs the cipher backwards and cuts off the zero
 * bytes at the end; encrypt takes the same steps in reverse order, so each undoes the other for
 * text that does not itself end in zero bytes. Input that does not fit comes back as an empty
 * optional, not an exception.
 */
#include "standin/core/PasswordCipher.h"

#include <openssl/evp.h>

#include <memory>

namespace standin::core {

namespace {

std::string hexDigest(std::string_view text, const EVP_MD* type)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, type, nullptr);
    static const char* digits = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 15];
    }
    return hex;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// AES-128-CBC without padding over whole blocks; none when the cipher fails.
std::optional<std::string> run(std::string_view input, std::string_view key, bool encrypt)
{
    // Without cipher padding only whole blocks can be processed. Empty input passes this test, so
    // decrypt turns it away beforehand.
    if (key.size() != 16 || input.size() % 16 != 0)
        return std::nullopt;
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context)
        return std::nullopt;
    auto keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    // The key bytes are passed twice, the second time as the initialisation vector.
    if (EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, keyBytes, keyBytes, encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // Must come before the update. With OpenSSL's own padding on, decrypting would look for PKCS#7
    // bytes and fail on the zero padding.
    EVP_CIPHER_CTX_set_padding(context.get(), 0);
    std::string output(input.size() + 16, '\0');
    int written = 0;
    int last = 0;
    auto out = reinterpret_cast<unsigned char*>(output.data());
    if (EVP_CipherUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char*>(input.data()),
            static_cast<int>(input.size()))
            != 1
        || EVP_CipherFinal_ex(context.get(), out + written, &last) != 1)
        return std::nullopt;
    output.resize(static_cast<std::size_t>(written + last));
    return output;
}

} // namespace

std::string PasswordCipher::md5(std::string_view text)
{
    return hexDigest(text, EVP_md5());
}

std::string PasswordCipher::sha1(std::string_view text)
{
    return hexDigest(text, EVP_sha1());
}

std::string PasswordCipher::loginDigest(std::string_view password, std::string_view salt, long long nonce)
{
    // Each stage hashes the previous stage's hexadecimal text, not its raw bytes: the inner md5
    // reads the 40 characters of the sha1.
    std::string salted = sha1(std::string(password) + std::string(salt));
    return md5(md5(salted) + std::to_string(nonce));
}

std::optional<std::string> PasswordCipher::base64Decode(std::string_view text)
{
    if (text.empty() || text.size() % 4 != 0)
        return std::nullopt;
    std::string output(text.size() / 4 * 3, '\0');
    int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(output.data()),
        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (length < 0)
        return std::nullopt;
    // EVP_DecodeBlock counts the "=" padding as zero bytes.
    std::size_t padding = 0;
    if (text.back() == '=')
        ++padding;
    if (text.size() >= 2 && text[text.size() - 2] == '=')
        ++padding;
    // "TQ==" decodes to 3 bytes, 2 of them from padding, which leaves the single byte "M".
    output.resize(static_cast<std::size_t>(length) - padding);
    return output;
}

std::string PasswordCipher::base64Encode(std::string_view bytes)
{
    // The extra byte holds the terminating zero EVP_EncodeBlock writes but does not count: one
    // input byte needs 4 + 1, then shrinks to 4.
    std::string output(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(output.data()),
        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    output.resize(static_cast<std::size_t>(length));
    return output;
}

std::optional<std::string> PasswordCipher::decrypt(std::string_view base64, std::string_view key)
{
    auto cipherBytes = base64Decode(base64);
    if (!cipherBytes || cipherBytes->empty())
        return std::nullopt;
    auto clear = run(*cipherBytes, key, false);
    if (!clear)
        return std::nullopt;
    // 1 to 16 zero bytes of padding, and nothing but zero bytes in them.
    std::size_t end = clear->size();
    while (end > 0 && (*clear)[end - 1] == '\0')
        --end;
    std::size_t padding = clear->size() - end;
    if (padding < 1 || padding > 16)
        return std::nullopt;
    clear->resize(end);
    return clear;
}

std::optional<std::string> PasswordCipher::encrypt(std::string_view password, std::string_view key)
{
    if (key.size() != 16)
        return std::nullopt;
    std::string padded(password);
    // There is at least one zero byte, as decrypt demands: 5 characters get 11, 16 get a whole
    // further block, and an empty password becomes 16.
    padded.append(16 - password.size() % 16, '\0');
    auto cipherBytes = run(padded, key, true);
    if (!cipherBytes)
        return std::nullopt;
    return base64Encode(*cipherBytes);
}

} // namespace standin::core
