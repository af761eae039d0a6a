/*
 * Keeps one pending code for each pair of purpose and address: issue stores it with its expiry,
 * and take compares and removes it.
 */
#include "standin/core/VerifyCodes.h"

#include <openssl/rand.h>

namespace standin::core {

std::string VerifyCodes::issue(std::string_view purpose, std::string_view address, double now)
{
    std::string code = m_fixed;
    if (code.empty()) {
        unsigned char bytes[4] = {};
        RAND_bytes(bytes, sizeof bytes);
        std::uint32_t value = (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16)
            | (std::uint32_t(bytes[2]) << 8) | bytes[3];
        // The remainder is 0 to 899999, so the code has six digits and no leading zero.
        code = std::to_string(100000 + value % 900000);
    }
    ++m_counter;
    // Issuing again for the same pair replaces the earlier code and its expiry.
    m_codes[{ std::string(purpose), std::string(address) }] = Entry { code, now + Lifetime };
    return code;
}

VerifyCodes::Check VerifyCodes::take(std::string_view purpose, std::string_view address, std::string_view code,
    double now)
{
    auto it = m_codes.find({ std::string(purpose), std::string(address) });
    if (it == m_codes.end() || it->second.code != code)
        return Check::Wrong;
    // A code presented exactly at its expiry still counts.
    if (now > it->second.expires) {
        m_codes.erase(it);
        return Check::Expired;
    }
    m_codes.erase(it);
    return Check::Valid;
}

} // namespace standin::core
