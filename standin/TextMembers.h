#pragma once

#include <cassert>
#include <cstddef>
#include <string>
#include <string_view>

namespace standin {

// The members of an object written as JSON text straight into `out`, byte for byte as
// nlohmann::json writes the same object (strings escaped by the library, bytes that are no UTF-8
// replaced), without making the object: a purchase's answer is written this way. The library
// writes members in the order of their keys, so the writers list theirs in that order and the text
// needs no sorting (table tests of the two forms, with JsonMembers, hold them to it).
class TextMembers {
public:
    explicit TextMembers(std::string& out)
        : m_out(out)
    {
        m_out += '{';
    }
    void add(const char* key, const std::string& value);
    void add(const char* key, long long value);
    template<typename Fill>
    void addObject(const char* key, Fill&& fill)
    {
        addKey(key);
        TextMembers members(m_out);
        fill(members);
        members.close();
    }
    // An array of `count` objects, the one at each index filled by `fill(index, members)`.
    template<typename Fill>
    void addObjects(const char* key, std::size_t count, Fill&& fill)
    {
        addKey(key);
        m_out += '[';
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0)
                m_out += ',';
            TextMembers members(m_out);
            fill(i, members);
            members.close();
        }
        m_out += ']';
    }
    void close() { m_out += '}'; }

private:
    void addKey(std::string_view key)
    {
        assert(m_last.empty() || m_last < key);
        if (!m_last.empty())
            m_out += ',';
        m_last = key;
        m_out += '"';
        m_out += key;
        m_out += "\":";
    }
    // The string as the library writes it: one that needs no escape and is sound UTF-8 goes out
    // between quotes as it is; any other is the library's to write.
    void appendQuoted(const std::string& value);
    // No quote, backslash or control character, and well-formed UTF-8 (no overlong form, no
    // surrogate, nothing past U+10FFFF).
    static bool writesAsItIs(std::string_view value);

    std::string& m_out;
    std::string_view m_last;
};

} // namespace standin
