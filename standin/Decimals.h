#pragma once

#include <charconv>
#include <cstdio>
#include <string>
#include <system_error>

namespace standin {

// `value` with `places` decimals, as "%.*f" writes it (both round the exact value to nearest, ties
// to even), without going through the C library's formatting.
inline std::string fixedDecimals(double value, int places)
{
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, places);
    if (error != std::errc {}) {
        std::snprintf(buffer, sizeof buffer, "%.*f", places, value);
        return buffer;
    }
    return std::string(buffer, end);
}

} // namespace standin
