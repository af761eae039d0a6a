/*
 * Reads single facts out of the header fields anew on each call and caches none of them. A field
 * that is missing or cannot be read yields an empty string or -1 instead of an error.
 */
#include "kit/net/HttpResponse.h"

#include <algorithm>
#include <charconv>

namespace kit {

namespace {

// Folds ASCII letters only, so the result does not depend on the locale.
std::string trimmedLower(std::string_view s)
{
    auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    return out;
}

}

std::string HttpResponse::mimeType() const
{
    auto type = headers.value("Content-Type");
    if (!type)
        return {};
    std::string_view v(*type);
    // Without a ';' the position is npos and the whole value is taken.
    return trimmedLower(v.substr(0, v.find(';')));
}

std::string HttpResponse::textEncodingName() const
{
    auto type = headers.value("Content-Type");
    if (!type)
        return {};
    std::string_view v(*type);
    size_t pos = v.find(';');
    while (pos != std::string_view::npos) {
        v.remove_prefix(pos + 1);
        // Has to come before the checks below: their "continue" relies on pos being this
        // parameter's end, or npos after the last.
        pos = v.find(';');
        auto param = v.substr(0, pos);
        auto eq = param.find('=');
        if (eq == std::string_view::npos)
            continue;
        if (trimmedLower(param.substr(0, eq)) != "charset")
            continue;
        auto value = trimmedLower(param.substr(eq + 1));
        // The size check keeps a lone quote from counting as both ends.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return {};
}

int64_t HttpResponse::expectedContentLength() const
{
    auto length = headers.value("Content-Length");
    if (!length)
        return -1;
    int64_t n = -1;
    auto [end, ec] = std::from_chars(length->data(), length->data() + length->size(), n);
    // Refuses trailing text ("12, 12"), overflow and negative numbers alike.
    if (ec != std::errc() || end != length->data() + length->size() || n < 0)
        return -1;
    return n;
}

}
