/*
 * Converts colours from and to hex text; reading falls back to red on unusable text, and writing
 * clamps each component to a byte.
 */
#include "kit/ui/Color.h"

#include "kit/ui/Geometry.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace kit {

namespace {

// The leading hex digits of a pair ("7g" reads as 7); none when the pair does not start with one.
std::optional<unsigned> scanHexPair(std::string_view pair)
{
    unsigned value = 0;
    // Stops at the first character that is not a hex digit, takes either letter case, and accepts
    // no sign or "0x".
    auto [end, error] = std::from_chars(pair.data(), pair.data() + pair.size(), value, 16);
    if (error != std::errc() || end == pair.data())
        return std::nullopt;
    return value;
}

}

Color Color::colorWithHexRGB(std::optional<std::string_view> text)
{
    if (!text || text->empty())
        return redColor();
    std::string_view hex = *text;
    if (hex.front() == '#')
        hex.remove_prefix(1);
    if (hex.size() != 6)
        return redColor();
    double components[3];
    for (int i = 0; i < 3; ++i) {
        auto v = scanHexPair(hex.substr(static_cast<size_t>(i) * 2, 2));
        if (!v)
            return redColor();
        // "80" gives 128 / 255 rounded to a float, so it does not compare equal to the same
        // division done in double.
        components[i] = static_cast<double>(static_cast<float>(*v) / 255.0f);
    }
    return { components[0], components[1], components[2], 1.0 };
}

std::string Color::hexText() const
{
    auto byte = [](double v) {
        // Halves round away from zero: 0.5 gives 127.5, then 128, written "80".
        long b = std::lround(v * 255.0);
        return static_cast<unsigned>(b < 0 ? 0 : (b > 255 ? 255 : b));
    };
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", byte(red), byte(green), byte(blue));
    std::string s = buf;
    if (alpha != 1.0)
        s += "@" + formatPoints(alpha);
    return s;
}

}
