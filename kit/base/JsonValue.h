#pragma once

#include "kit/base/Json.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace kit {

class JsonDocument;

// One value of a read-only JsonDocument, and the reading API of answers. A value is a word of its
// document's tape (simdjson's layout: a type character in the top byte; a number's value in the
// word after; a container's children follow it, up to its closing word), read where it lies:
// pointers to values (and the texts they hold) stay valid while the document lives, and moving the
// document keeps them. Values are never copied or made on their own; only a document holds them.
//
// Walking an array or object touches one run of memory; an object's keys are looked up by a scan,
// the last of several equal keys winning as it does in kit::Json. Children a document left out
// (the nulls an answer's reading drops) are passed over by every walk and count nowhere.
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

    JsonValue(const JsonValue&) = delete;
    JsonValue& operator=(const JsonValue&) = delete;

    Kind kind() const;
    bool isNull() const { return type() == 'n'; }
    bool isBoolean() const { return type() == 't' || type() == 'f'; }
    bool isNumber() const { return type() == 'l' || type() == 'u' || type() == 'd'; }
    bool isInteger() const { return kind() == Kind::Integer; }
    bool isUnsigned() const { return kind() == Kind::Unsigned; }
    bool isDouble() const { return type() == 'd'; }
    bool isString() const { return type() == '"'; }
    bool isArray() const { return type() == '['; }
    bool isObject() const { return type() == '{'; }

    // The value of each kind; meaningful only for that kind.
    bool boolean() const { return type() == 't'; }
    int64_t integer() const { return static_cast<int64_t>(this[1].m_word); }
    uint64_t unsignedInteger() const { return this[1].m_word; }
    double number() const;
    std::string_view text() const;

    // Walks the elements of an array or the members' values of an object (nothing for others).
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = JsonValue;
        using difference_type = std::ptrdiff_t;
        using pointer = const JsonValue*;
        using reference = const JsonValue&;

        Iterator() = default;
        const JsonValue& operator*() const { return m_object ? m_at[1] : m_at[0]; }
        const JsonValue* operator->() const { return &**this; }
        // An object member's key (empty in an array).
        std::string_view key() const { return m_object ? m_at->text() : std::string_view(); }
        Iterator& operator++()
        {
            m_at += m_object ? 1 + m_at[1].span() : m_at->span();
            skipLeftOut();
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++*this;
            return before;
        }
        // The element `n` places on.
        const JsonValue& operator[](size_t n) const;
        bool operator==(const Iterator& other) const { return m_at == other.m_at; }

    private:
        friend class JsonValue;
        Iterator(const JsonValue* at, bool object)
            : m_at(at)
            , m_object(object)
        {
            skipLeftOut();
        }
        void skipLeftOut()
        {
            // A member left out is its key and its value; the closing word ends every walk.
            while (m_at && m_at->type() != '}' && m_at->type() != ']' && (m_object ? m_at[1].type() : m_at->type()) == 'x')
                m_at += m_object ? 1 + m_at[1].span() : m_at->span();
        }

        const JsonValue* m_at = nullptr; // the entry: an element, or a member's key word
        bool m_object = false;
    };

    // Arrays and objects: the number of elements (members) and one of them by position (a walk).
    size_t size() const;
    bool empty() const { return size() == 0; }
    const JsonValue& operator[](size_t index) const { return begin()[index]; }
    Iterator begin() const;
    Iterator end() const;
    // An object's member by key, null when absent or when this is no object.
    const JsonValue* find(std::string_view key) const;

    // A copy as kit::Json (for values kept or edited after reading), built without recursion.
    Json toJson() const;
    // Appends the value's content as bytes: the same bytes for the same value (its kinds, numbers,
    // texts and keys in order, children left out included as left out), from any document, and
    // different bytes for different values. For keeping what was read from a value by what it holds.
    void appendContent(std::string& out) const;
    // Whether `content` is what appendContent() would append for this value, found without making
    // it (a walk that stops at the first difference).
    bool hasContent(std::string_view content) const;
    // An array's or object's text in the answer it was read from, as sent (blanks and escapes
    // included): the same text reads as the same value, so values whose texts are equal hold the
    // same. Empty where the document does not know it (documents not read by the vector reading).
    std::string_view sourceText() const;

    // Where a container's text lies, for sourceText(): the closing word's payload is the address of
    // one of these (0: not known), which the document holds.
    struct SourceSpan {
        const char* data;
        size_t size;
    };

    // For the readings that make documents:
    // The word layout. The top byte is the type: 'n' null, 't' true, 'f' false, 'l' a signed
    // 64-bit integer, 'u' an unsigned one, 'd' a double (the value in the next word), '"' a text
    // (payload: the address of its 32-bit length, the bytes after it; bits 48-55 also hold the
    // length while below 255), '[' and '{' (payload: bits 0-31 the words from this one to the one
    // after the closing word, bits 32-55 the number of children kept, saturated), ']' and '}' (payload:
    // the address of the container's SourceSpan, or 0),
    // 'r' a document's first word, and 'x' a child left out (bits 0-31 the words it spans).
    static constexpr int TypeShift = 56;
    static constexpr uint64_t PayloadMask = (uint64_t(1) << TypeShift) - 1;
    static constexpr uint64_t AddressMask = (uint64_t(1) << 48) - 1;
    static constexpr uint64_t ShortTextLimit = 255;
    static constexpr uint64_t SpanMask = 0xFFFFFFFF;
    static constexpr uint64_t CountLimit = 0xFFFFFF;
    // An 'l' word whose number is of the Integer kind whatever its sign ("-0", kit::Json's signed
    // numbers); without it a negative number is Integer, others Unsigned.
    static constexpr uint64_t SignedFlag = 1;

    static constexpr uint64_t word(char type, uint64_t payload) { return uint64_t(uint8_t(type)) << TypeShift | (payload & PayloadMask); }
    static uint64_t textPayload(const uint8_t* lengthAndBytes, size_t length)
    {
        return reinterpret_cast<uintptr_t>(lengthAndBytes) | (std::min<uint64_t>(length, ShortTextLimit) << 48);
    }

    char type() const { return static_cast<char>(m_word >> TypeShift); }
    uint64_t payload() const { return m_word & PayloadMask; }
    // The words this value takes, its children included.
    size_t span() const
    {
        switch (type()) {
        case 'l':
        case 'u':
        case 'd':
            return 2;
        case '[':
        case '{':
        case 'x':
            return static_cast<size_t>(m_word & SpanMask);
        default:
            return 1;
        }
    }

private:
    uint64_t m_word;
};

}
