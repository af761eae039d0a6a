#include "kit/base/JsonValue.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <utility>
#include <vector>

namespace kit {

JsonValue::Kind JsonValue::kind() const
{
    switch (type()) {
    case 't':
    case 'f':
        return Kind::Boolean;
    case 'l':
        return (payload() & SignedFlag) || integer() < 0 ? Kind::Integer : Kind::Unsigned;
    case 'u':
        return Kind::Unsigned;
    case 'd':
        return Kind::Double;
    case '"':
        return Kind::String;
    case '[':
        return Kind::Array;
    case '{':
        return Kind::Object;
    default:
        return Kind::Null;
    }
}

double JsonValue::number() const
{
    switch (type()) {
    case 'l':
        return static_cast<double>(integer());
    case 'u':
        return static_cast<double>(unsignedInteger());
    case 'd': {
        double value;
        std::memcpy(&value, &this[1].m_word, sizeof value);
        return value;
    }
    default:
        return 0;
    }
}

std::string_view JsonValue::text() const
{
    if (type() != '"')
        return {};
    const auto* at = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(m_word & AddressMask));
    size_t length = (m_word >> 48) & 0xFF;
    if (length == ShortTextLimit) {
        uint32_t written;
        std::memcpy(&written, at, sizeof written);
        length = written;
    }
    return { reinterpret_cast<const char*>(at + 4), length };
}

const JsonValue& JsonValue::Iterator::operator[](size_t n) const
{
    Iterator it = *this;
    while (n-- > 0)
        ++it;
    return *it;
}

JsonValue::Iterator JsonValue::begin() const
{
    if (!isArray() && !isObject())
        return {};
    return Iterator(this + 1, isObject());
}

JsonValue::Iterator JsonValue::end() const
{
    if (!isArray() && !isObject())
        return {};
    // The closing word.
    Iterator it;
    it.m_at = this + span() - 1;
    it.m_object = isObject();
    return it;
}

size_t JsonValue::size() const
{
    if (!isArray() && !isObject())
        return 0;
    size_t count = static_cast<size_t>((payload() >> 32) & CountLimit);
    if (count < CountLimit)
        return count;
    count = 0;
    for (auto it = begin(), last = end(); it != last; ++it)
        ++count;
    return count;
}

const JsonValue* JsonValue::find(std::string_view key) const
{
    if (!isObject())
        return nullptr;
    // Keys of answers are short: their length sits in the key's word, so most members are passed
    // over without touching their text; equal lengths compare inline. The last of equal keys wins.
    const size_t size = key.size();
    const char* wanted = key.data();
    const uint64_t shortSize = std::min<uint64_t>(size, ShortTextLimit);
    const JsonValue* found = nullptr;
    const JsonValue* close = this + span() - 1;
    for (const JsonValue* at = this + 1; at < close; at += 1 + at[1].span()) {
        if (((at->m_word >> 48) & 0xFF) != shortSize || at[1].type() == 'x')
            continue;
        std::string_view name = at->text();
        if (name.size() != size)
            continue;
        size_t i = 0;
        while (i < size && name[i] == wanted[i])
            ++i;
        if (i == size)
            found = at + 1;
    }
    return found;
}

void JsonValue::appendContent(std::string& out) const
{
    // Word by word: texts by their bytes (and length), closing words by their type alone (they
    // hold a place in their tape), every other word as it is (a container's word holds its span
    // and count, a number's value is in the word after its type).
    const JsonValue* last = this + span();
    out.reserve(out.size() + static_cast<size_t>(last - this) * sizeof(uint64_t) + 64);
    for (const JsonValue* at = this; at < last; ++at) {
        const char t = at->type();
        if (t == '"') {
            const std::string_view text = at->text();
            const uint32_t length = static_cast<uint32_t>(text.size());
            char head[5] = { t };
            std::memcpy(head + 1, &length, sizeof length);
            out.append(head, sizeof head);
            out += text;
        } else if (t == '}' || t == ']') {
            out += t;
        } else if (t == 'x') {
            // Left out: what it spans is never read.
            out.append(reinterpret_cast<const char*>(&at->m_word), sizeof at->m_word);
            at += at->span() - 1;
        } else {
            out.append(reinterpret_cast<const char*>(&at->m_word), sizeof at->m_word);
            if (t == 'l' || t == 'u' || t == 'd') {
                ++at;
                out.append(reinterpret_cast<const char*>(&at->m_word), sizeof at->m_word);
            }
        }
    }
}

namespace {

// Whether the `length` bytes at `a` and `b` are the same, eight at a time (the texts compared are
// mostly short).
inline bool sameBytes(const char* a, const char* b, size_t length)
{
    for (; length >= 8; a += 8, b += 8, length -= 8) {
        uint64_t x, y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        if (x != y)
            return false;
    }
    for (; length > 0; ++a, ++b, --length) {
        if (*a != *b)
            return false;
    }
    return true;
}

}

std::string_view JsonValue::sourceText() const
{
    if (type() != '{' && type() != '[')
        return {};
    const uint64_t address = this[span() - 1].payload() & AddressMask;
    if (address == 0)
        return {};
    const auto* source = reinterpret_cast<const SourceSpan*>(static_cast<uintptr_t>(address));
    return { source->data, source->size };
}

bool JsonValue::hasContent(std::string_view content) const
{
    // appendContent's walk, each piece compared with the bytes at hand instead of appended.
    const char* at = content.data();
    const char* const end = at + content.size();
    auto nextWord = [&](uint64_t word) {
        if (end - at < 8)
            return false;
        uint64_t there;
        std::memcpy(&there, at, sizeof there);
        at += 8;
        return there == word;
    };
    const JsonValue* last = this + span();
    for (const JsonValue* word = this; word < last; ++word) {
        const char t = word->type();
        if (t == '"') {
            const std::string_view text = word->text();
            const uint32_t length = static_cast<uint32_t>(text.size());
            uint32_t thereLength;
            if (static_cast<size_t>(end - at) < 5 + text.size() || at[0] != t)
                return false;
            std::memcpy(&thereLength, at + 1, sizeof thereLength);
            if (thereLength != length || !sameBytes(at + 5, text.data(), text.size()))
                return false;
            at += 5 + text.size();
        } else if (t == '}' || t == ']') {
            if (at == end || *at != t)
                return false;
            ++at;
        } else if (t == 'x') {
            if (!nextWord(word->m_word))
                return false;
            word += word->span() - 1;
        } else {
            if (!nextWord(word->m_word))
                return false;
            if (t == 'l' || t == 'u' || t == 'd') {
                ++word;
                if (!nextWord(word->m_word))
                    return false;
            }
        }
    }
    return at == end;
}

namespace {

// Fills `target` with a scalar, or makes it an empty container of the right kind.
void assignShallow(const JsonValue& value, Json& target)
{
    switch (value.kind()) {
    case JsonValue::Kind::Null:
        target = nullptr;
        break;
    case JsonValue::Kind::Boolean:
        target = value.boolean();
        break;
    case JsonValue::Kind::Integer:
        target = value.integer();
        break;
    case JsonValue::Kind::Unsigned:
        target = value.unsignedInteger();
        break;
    case JsonValue::Kind::Double:
        target = value.number();
        break;
    case JsonValue::Kind::String:
        target = std::string(value.text());
        break;
    case JsonValue::Kind::Array:
        target = Json::array();
        break;
    case JsonValue::Kind::Object:
        target = Json::object();
        break;
    }
}

}

Json JsonValue::toJson() const
{
    Json result;
    assignShallow(*this, result);
    // Containers still to fill; nlohmann's object members keep their place as others are added, and
    // an array's elements are all added before any is taken by address.
    std::vector<std::pair<const JsonValue*, Json*>> pending { { this, &result } };
    std::vector<std::pair<std::string_view, const JsonValue*>> members;
    while (!pending.empty()) {
        auto [source, target] = pending.back();
        pending.pop_back();
        if (source->isObject()) {
            // The last of equal keys wins: members are taken from the last, and a key already
            // filled is passed over (filling it again could turn a container still to fill into
            // a scalar).
            members.clear();
            for (auto it = source->begin(), last = source->end(); it != last; ++it)
                members.emplace_back(it.key(), &*it);
            for (size_t i = members.size(); i-- > 0;) {
                std::string key(members[i].first);
                if (target->contains(key))
                    continue;
                const JsonValue& member = *members[i].second;
                Json& slot = (*target)[key];
                assignShallow(member, slot);
                if (member.isArray() || member.isObject())
                    pending.emplace_back(&member, &slot);
            }
        } else if (source->isArray()) {
            auto& array = target->get_ref<Json::array_t&>();
            array.resize(source->size());
            size_t i = 0;
            for (auto it = source->begin(), last = source->end(); it != last; ++it, ++i) {
                assignShallow(*it, array[i]);
                if (it->isArray() || it->isObject())
                    pending.emplace_back(&*it, &array[i]);
            }
        }
    }
    return result;
}

}
