#include "standin/core/WireDecoding.h"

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

std::string WireDecoding::percentDecode(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            result += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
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
    if (question != std::string_view::npos)
        decodeForm(target.substr(question + 1), call.params);

    std::string_view rest(path);
    while (!rest.empty() && rest.front() == '/')
        rest.remove_prefix(1);
    auto slash = rest.find('/');
    std::string_view first = rest.substr(0, slash);
    if (isVersion(first) && slash != std::string_view::npos) {
        call.version = std::string(first);
        std::string_view below = rest.substr(slash + 1);
        while (!below.empty() && below.back() == '/')
            below.remove_suffix(1);
        call.path = std::string(below);
    } else {
        call.version.clear();
        call.path = path;
    }
}

} // namespace standin::core
