/*
 * Turns the raw text of a request into the version, path and parameters of a Call, and checks that
 * parameters are UTF-8. decodeTarget handles the path itself and hands the query to decodeForm,
 * which splits the pairs and passes each half through percentDecode. Decoding accepts any bytes,
 * so invalidText has to run on the call after its parameters are filled in.
 */
#include "standin/core/WireDecoding.h"

#include <cstdint>

namespace standin::core {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "v1" and "v12" pass; a bare "v" or "v1a" does not.
bool isVersion(std::string_view segment)
{
    if (segment.size() < 2 || segment[0] != 'v')
        return false;
    for (char c : segment.substr(1)) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

} // namespace

bool WireDecoding::isUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t code = 0;
        // C0 and C1 could only begin overlong forms, so leaving them out here spares two-byte
        // sequences the later range check.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            code = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E4 B8 AD goes from 0x4 to 0x138 to 0x4E2D.
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points past the last.
        if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
        i += length;
    }
    return true;
}

std::optional<Answer> WireDecoding::invalidText(const Call& call)
{
    for (const auto& [name, value] : call.params) {
        // The name is checked first because the message about a bad value quotes it.
        if (!isUtf8(name))
            return Answer::badInput("参数名须为UTF-8文本");
        if (!isUtf8(value))
            return Answer::badInput("参数\"" + name + "\"须为UTF-8文本");
    }
    return std::nullopt;
}

std::string WireDecoding::percentDecode(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            result += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            // "%4A" gives 4 * 16 + 10 = 74, the letter "J". The result is not scanned again, so
            // "%252B" becomes "%2B" and not a plus sign.
            result += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            // A stray "%" stays as it is.
            result += c;
        }
    }
    return result;
}

void WireDecoding::decodeForm(std::string_view text, std::map<std::string, std::string>& into)
{
    while (!text.empty()) {
        auto amp = text.find('&');
        std::string_view pair = text.substr(0, amp);
        text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
        if (pair.empty())
            continue;
        auto equals = pair.find('=');
        // The pair is split before decoding, so an encoded "&" or "=" stays inside its key or
        // value. Only the first "=" divides: "a=b=c" gives "a" the value "b=c", "a" alone gets an
        // empty value, and "=b" is dropped for its empty key.
        std::string key = percentDecode(pair.substr(0, equals));
        std::string value = equals == std::string_view::npos ? std::string() : percentDecode(pair.substr(equals + 1));
        if (!key.empty())
            into[std::move(key)] = std::move(value);
    }
}

void WireDecoding::decodeTarget(std::string_view target, Call& call)
{
    auto question = target.find('?');
    // "+" in a path is a plus sign, not a space, so the path is decoded on its own.
    std::string path;
    {
        std::string_view raw = target.substr(0, question);
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '%' && i + 2 < raw.size() && hexValue(raw[i + 1]) >= 0 && hexValue(raw[i + 2]) >= 0) {
                path += static_cast<char>(hexValue(raw[i + 1]) * 16 + hexValue(raw[i + 2]));
                i += 2;
            } else {
                path += raw[i];
            }
        }
    }
    // Query pairs join the parameters already in the call and replace those of the same name.
    if (question != std::string_view::npos)
        decodeForm(target.substr(question + 1), call.params);

    std::string_view rest(path);
    while (!rest.empty() && rest.front() == '/')
        rest.remove_prefix(1);
    auto slash = rest.find('/');
    std::string_view first = rest.substr(0, slash);
    // The version needs a slash after it: "/v1/" gives version "v1" with an empty path, while
    // "/v1" alone is kept as an ordinary path.
    if (isVersion(first) && slash != std::string_view::npos) {
        call.version = std::string(first);
        std::string_view below = rest.substr(slash + 1);
        // Slashes at the end are dropped, so "/v1/user/login/" and "/v1/user/login" give the same
        // path.
        while (!below.empty() && below.back() == '/')
            below.remove_suffix(1);
        call.path = std::string(below);
    } else {
        call.version.clear();
        // Here the path keeps its slashes at both ends, unlike a versioned one.
        call.path = path;
    }
}

} // namespace standin::core
