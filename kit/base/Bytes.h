/*
 * Copies bytes between strings and byte vectors unchanged, zero bytes included, with no encoding
 * check.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

using Bytes = std::vector<uint8_t>;

inline Bytes toBytes(std::string_view s)
{
    return Bytes(s.begin(), s.end());
}
inline std::string toString(const Bytes& b)
{
    return std::string(b.begin(), b.end());
}

}
