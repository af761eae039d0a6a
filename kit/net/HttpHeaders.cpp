/*
 * Keeps header fields in a vector searched front to back, matching names through
 * equalsIgnoringCase(). set() leaves at most one field of a name, while add() may repeat it, in
 * which case value() returns the first.
 */
#include "kit/net/HttpHeaders.h"

#include <algorithm>

namespace kit {

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Folds only ASCII letters, whatever the locale: 'A' (65) becomes 'a' (97), and other
        // bytes must match exactly.
        auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

HttpHeaders::HttpHeaders(std::initializer_list<Field> fields)
    : m_fields(fields)
{
}

void HttpHeaders::set(std::string_view name, std::optional<std::string> value)
{
    auto it = std::find_if(m_fields.begin(), m_fields.end(), [&](const Field& f) { return equalsIgnoringCase(f.first, name); });
    if (it != m_fields.end() && value) {
        it->second = std::move(*value);
        // Steps past the updated field so the erase below drops only later duplicates. Without a
        // value the iterator stays on the first match and every match goes; for an absent name the
        // range is empty.
        ++it;
    } else if (value) {
        m_fields.emplace_back(std::string(name), std::move(*value));
        return;
    }
    m_fields.erase(std::remove_if(it, m_fields.end(), [&](const Field& f) { return equalsIgnoringCase(f.first, name); }), m_fields.end());
}

void HttpHeaders::add(std::string name, std::string value)
{
    m_fields.emplace_back(std::move(name), std::move(value));
}

void HttpHeaders::remove(std::string_view name)
{
    set(name, std::nullopt);
}

std::optional<std::string> HttpHeaders::value(std::string_view name) const
{
    for (auto& f : m_fields) {
        if (equalsIgnoringCase(f.first, name))
            return f.second;
    }
    return std::nullopt;
}

void HttpHeaders::addMissing(const HttpHeaders& other)
{
    for (auto& f : other.m_fields) {
        // Checks the growing list, so a missing name that `other` repeats is added only once, with
        // its first value.
        if (!contains(f.first))
            m_fields.push_back(f);
    }
}

}
