/*
 * Holds the parameters of a call in two containers that must list the same keys: the map has the
 * values, the vector the order in which keys were first added. Setting and removing change both
 * together, and httpParameters() relies on that: it walks the vector and looks each key up with
 * at(), which throws for a key the map lacks.
 */
#include "service/ParamDictionary.h"

#include <algorithm>
#include <charconv>

void ParamDictionary::setObject(Value value, const std::string& key)
{
    auto [it, inserted] = m_dictionary.insert_or_assign(key, std::move(value));
    // Setting "a", "b", then "a" again leaves the list at "a", "b", with the newer value under
    // "a".
    if (inserted)
        m_array.push_back(key);
}

void ParamDictionary::setObject(const std::optional<std::string>& value, const std::string& key)
{
    // An absent value leaves one set earlier under the key in place.
    if (value)
        setObject(Value(*value), key);
}

void ParamDictionary::removeObjectForKey(const std::string& key)
{
    if (m_dictionary.erase(key))
        m_array.erase(std::find(m_array.begin(), m_array.end(), key));
}

std::optional<ParamDictionary::Value> ParamDictionary::objectForKey(const std::string& key) const
{
    auto it = m_dictionary.find(key);
    if (it == m_dictionary.end())
        return std::nullopt;
    return it->second;
}

std::string ParamDictionary::wireText(const Value& value)
{
    struct Writer {
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(int64_t number) const { return std::to_string(number); }
        std::string operator()(uint64_t number) const { return std::to_string(number); }
        std::string operator()(bool flag) const { return flag ? "1" : "0"; }
        std::string operator()(double number) const
        {
            // The shortest decimal text, without exponent, that reads back as the same double:
            // "1700000000.25", "3".
            char buffer[400];
            // The longest fixed texts stay under 330 characters, so the buffer suffices; no
            // terminator is written, hence the explicit end.
            auto result = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed);
            return std::string(buffer, result.ptr);
        }
    };
    return std::visit(Writer {}, value);
}

kit::HttpParameters ParamDictionary::httpParameters() const
{
    kit::HttpParameters pairs;
    pairs.reserve(m_array.size());
    for (auto& key : m_array)
        pairs.emplace_back(key, wireText(m_dictionary.at(key)));
    return pairs;
}
