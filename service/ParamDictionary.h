#pragma once

#include "kit/net/FormEncoding.h"

#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The parameters of one call: a map from key to a text or a number that also keeps its keys in the
// order each was first added. On the wire the HTTP client lists them in ascending order of key.
class ParamDictionary {
public:
    // Flags go out as 1 or 0, numbers as their decimal text (a double with its fraction).
    using Value = std::variant<std::string, int64_t, uint64_t, double, bool>;

    ParamDictionary() = default;
    explicit ParamDictionary(size_t capacity) { m_array.reserve(capacity); }

    // A new key goes to the end of the key list; a key set again keeps its place and takes the value.
    void setObject(Value, const std::string& key);
    void setObject(std::string text, const std::string& key) { setObject(Value(std::move(text)), key); }
    void setObject(const char* text, const std::string& key) { setObject(Value(std::string(text)), key); }
    void setObject(double number, const std::string& key) { setObject(Value(number), key); }
    template<std::integral T>
    void setObject(T number, const std::string& key)
    {
        if constexpr (std::is_same_v<T, bool>)
            setObject(Value(number), key);
        else if constexpr (std::is_signed_v<T>)
            setObject(Value(static_cast<int64_t>(number)), key);
        else
            setObject(Value(static_cast<uint64_t>(number)), key);
    }
    // A missing value is left out of the call; an empty text is a value.
    void setObject(const std::optional<std::string>&, const std::string& key);
    void removeObjectForKey(const std::string& key);

    std::optional<Value> objectForKey(const std::string& key) const;
    size_t count() const { return m_dictionary.size(); }
    // The keys in insertion order.
    const std::vector<std::string>& keyEnumerator() const { return m_array; }
    const std::map<std::string, Value>& dictionary() const { return m_dictionary; }
    const std::vector<std::string>& array() const { return m_array; }

    // The decimal text of a value as it goes on the wire.
    static std::string wireText(const Value&);
    // The pairs in insertion order, values as wire text.
    kit::HttpParameters httpParameters() const;

private:
    std::map<std::string, Value> m_dictionary;
    std::vector<std::string> m_array;
};
