#include "kit/ui/Color.h"

#include "kit/ui/Geometry.h"

#include <cmath>
#include <cstdio>

namespace kit {

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The leading hex digits of a pair; none when the pair does not start with one.
std::optional<unsigned> scanHexPair(std::string_view pair)
{
    if (pair.empty() || hexDigit(pair[0]) < 0)
        return std::nullopt;
    unsigned value = 0;
    for (char c : pair) {
        int d = hexDigit(c);
        if (d < 0)
            break;
        value = value * 16 + static_cast<unsigned>(d);
    }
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
        components[i] = static_cast<double>(static_cast<float>(*v) / 255.0f);
    }
    return { components[0], components[1], components[2], 1.0 };
}

std::string Color::hexText() const
{
    auto byte = [](double v) {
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
