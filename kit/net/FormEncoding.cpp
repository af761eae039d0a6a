/*
 * Turns key/value pairs into escaped text for a query or form body, and splices a query into a
 * URL. queryString() sorts a copy of the pairs and escapes each key and value on its own, so the
 * "=" and "&" it adds are the only bare ones. urlWithQuery() expects that finished text and
 * escapes nothing.
 */
#include "kit/net/FormEncoding.h"

#include <algorithm>

namespace kit {

std::string percentEscape(std::string_view text, EscapeRole role)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The unsigned type matters: where char is signed, a byte of 0x80 or more would be negative
    // and c >> 4 would index before the table.
    for (unsigned char c : text) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '-' || c == '.' || c == '_' || c == '~'
            || (role == EscapeRole::Key && (c == '[' || c == ']'));
        if (keep) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            // High half first: byte 0xE9 becomes "%E9".
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0xF]);
        }
    }
    return out;
}

HttpParameters sortedParameters(HttpParameters pairs)
{
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return pairs;
}

std::string queryString(const HttpParameters& pairs)
{
    std::string out;
    for (auto& [key, value] : sortedParameters(pairs)) {
        if (!out.empty())
            out.push_back('&');
        out += percentEscape(key, EscapeRole::Key);
        out.push_back('=');
        out += percentEscape(value, EscapeRole::Value);
    }
    return out;
}

std::string urlWithQuery(std::string url, const std::string& query)
{
    if (query.empty())
        return url;
    // The query goes before a fragment ("#..."), which is never part of it.
    auto hash = url.find('#');
    std::string fragment = hash == std::string::npos ? std::string() : url.substr(hash);
    // Without a fragment hash is npos, and the minimum makes this resize a no-op.
    url.resize(std::min(hash, url.size()));
    // Searched after the cut, so a "?" inside the fragment does not count. "a?x=1#f" with "y=2"
    // becomes "a?x=1&y=2#f".
    if (url.find('?') == std::string::npos)
        url.push_back('?');
    else if (url.back() != '?' && url.back() != '&')
        url.push_back('&');
    url += query;
    url += fragment;
    return url;
}

}
