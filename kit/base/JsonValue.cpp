#include "kit/base/JsonValue.h"

#include <nlohmann/json.hpp>

#include <utility>
#include <vector>

namespace kit {

double JsonValue::number() const
{
    switch (m_kind) {
    case Kind::Integer:
        return static_cast<double>(m_integer);
    case Kind::Unsigned:
        return static_cast<double>(m_unsigned);
    case Kind::Double:
        return m_double;
    default:
        return 0;
    }
}

const JsonValue* JsonValue::find(std::string_view key) const
{
    if (!isObject())
        return nullptr;
    // Keys of answers are short: they are compared inline, length first, rather than through a
    // call to compare memory.
    const size_t size = key.size();
    const char* wanted = key.data();
    for (size_t i = m_size; i-- > 0;) {
        const JsonValue& member = m_first[i];
        if (member.m_keySize != size)
            continue;
        size_t at = 0;
        while (at < size && member.m_key[at] == wanted[at])
            ++at;
        if (at == size)
            return &member;
    }
    return nullptr;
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
    while (!pending.empty()) {
        auto [source, target] = pending.back();
        pending.pop_back();
        if (source->isObject()) {
            // The last of equal keys wins: members are taken from the last, and a key already
            // filled is passed over (filling it again could turn a container still to fill into
            // a scalar).
            for (size_t i = source->size(); i-- > 0;) {
                const JsonValue& member = (*source)[i];
                std::string key(member.key());
                if (target->contains(key))
                    continue;
                Json& slot = (*target)[key];
                assignShallow(member, slot);
                if (member.isArray() || member.isObject())
                    pending.emplace_back(&member, &slot);
            }
        } else if (source->isArray()) {
            auto& array = target->get_ref<Json::array_t&>();
            array.resize(source->size());
            for (size_t i = 0; i < source->size(); ++i) {
                assignShallow((*source)[i], array[i]);
                if ((*source)[i].isArray() || (*source)[i].isObject())
                    pending.emplace_back(&(*source)[i], &array[i]);
            }
        }
    }
    return result;
}

}
