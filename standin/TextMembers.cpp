/*
 * Appends string and integer members to the text of a JSON object. Each add has addKey place the
 * comma and the key, then writes the value after it. A string is scanned once and copied between
 * quotes when nothing in it needs changing; otherwise the library writes it.
 */
#include "standin/TextMembers.h"

#include <nlohmann/json.hpp>

#include <charconv>

namespace standin {

void TextMembers::add(const char* key, const std::string& value)
{
    addKey(key);
    appendQuoted(value);
}

void TextMembers::add(const char* key, long long value)
{
    addKey(key);
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars has room for every
    // long long.
    char buffer[24];
    m_out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void TextMembers::appendQuoted(const std::string& value)
{
    if (!writesAsItIs(value)) {
        // The replace handler is needed because the default one throws on bytes that are not
        // UTF-8.
        m_out += nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return;
    }
    m_out += '"';
    m_out += value;
    m_out += '"';
}

bool TextMembers::writesAsItIs(std::string_view value)
{
    std::size_t i = 0;
    while (i < value.size()) {
        auto c = static_cast<unsigned char>(value[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == '"' || c == '\\' || c == 0x7f)
                return false;
            ++i;
            continue;
        }
        std::size_t length = 0;
        if (c >= 0xc2 && c <= 0xdf)
            length = 2;
        else if (c >= 0xe0 && c <= 0xef)
            length = 3;
        else if (c >= 0xf0 && c <= 0xf4)
            length = 4;
        if (length == 0 || i + length > value.size())
            return false;
        auto second = static_cast<unsigned char>(value[i + 1]);
        // Some lead bytes narrow the range of the second: ED A0 80 would be the surrogate U+D800,
        // so after ED the second byte stops at 9F.
        unsigned char low = 0x80, high = 0xbf;
        if (c == 0xe0)
            low = 0xa0;
        else if (c == 0xed)
            high = 0x9f;
        else if (c == 0xf0)
            low = 0x90;
        else if (c == 0xf4)
            high = 0x8f;
        if (second < low || second > high)
            return false;
        for (std::size_t k = 2; k < length; ++k) {
            auto next = static_cast<unsigned char>(value[i + k]);
            if (next < 0x80 || next > 0xbf)
                return false;
        }
        i += length;
    }
    return true;
}

} // namespace standin
