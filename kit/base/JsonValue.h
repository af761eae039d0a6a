#pragma once

#include "kit/base/Json.h"

#include <cstdint>
#include <string_view>

namespace kit {

class JsonDocument;

// One value of a read-only JsonDocument, and the reading API of answers. A value is a plain record
// inside its document's node block: pointers to values (and the texts they hold) stay valid while
// the document lives, and moving the document keeps them. The children of an array or object sit
// side by side, so walking them touches one run of memory; an object's keys are looked up by a
// scan, the last of several equal keys winning as it does in kit::Json.
class JsonValue {
public:
    enum class Kind : uint8_t {
        Null,
        Boolean,
        Integer,
        Unsigned,
        Double,
        String,
        Array,
        Object,
    };

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::Null; }
    bool isBoolean() const { return m_kind == Kind::Boolean; }
    bool isNumber() const { return m_kind == Kind::Integer || m_kind == Kind::Unsigned || m_kind == Kind::Double; }
    bool isInteger() const { return m_kind == Kind::Integer; }
    bool isUnsigned() const { return m_kind == Kind::Unsigned; }
    bool isDouble() const { return m_kind == Kind::Double; }
    bool isString() const { return m_kind == Kind::String; }
    bool isArray() const { return m_kind == Kind::Array; }
    bool isObject() const { return m_kind == Kind::Object; }

    // The value of each kind; meaningful only for that kind.
    bool boolean() const { return m_integer != 0; }
    int64_t integer() const { return m_integer; }
    uint64_t unsignedInteger() const { return m_unsigned; }
    double number() const;
    std::string_view text() const { return { m_text, m_size }; }

    // Arrays and objects: the number of elements (members) and one of them by position.
    size_t size() const { return isArray() || isObject() ? m_size : 0; }
    bool empty() const { return size() == 0; }
    const JsonValue& operator[](size_t index) const { return m_first[index]; }
    const JsonValue* begin() const { return isArray() || isObject() ? m_first : nullptr; }
    const JsonValue* end() const { return begin() + size(); }
    // An object member's key (empty for other values).
    std::string_view key() const { return { m_key, m_keySize }; }
    // An object's member by key, null when absent or when this is no object.
    const JsonValue* find(std::string_view key) const;

    // A copy as kit::Json (for values kept or edited after reading), built without recursion.
    Json toJson() const;

private:
    friend class JsonDocument;

    const char* m_key = nullptr;
    union {
        int64_t m_integer = 0;
        uint64_t m_unsigned;
        double m_double;
        const char* m_text;
        const JsonValue* m_first;
        // While the document is built: the index of the first child in the node block.
        size_t m_firstIndex;
    };
    uint32_t m_keySize = 0;
    uint32_t m_size = 0;
    Kind m_kind = Kind::Null;
};

}
