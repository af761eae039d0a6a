#include "kit/base/JsonDocument.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <limits>
#include <vector>

namespace kit {

namespace {

// Removes nulls as the vector parse does (an array's null elements dropped, an object's null
// members absent); false when containers nest deeper than `maxDepth`. Walks without recursion.
bool dropNulls(Json& json, size_t maxDepth)
{
    std::vector<std::pair<Json*, size_t>> walk { { &json, 0 } };
    while (!walk.empty()) {
        auto [value, depth] = walk.back();
        walk.pop_back();
        if (!value->is_structured())
            continue;
        if (depth >= maxDepth)
            return false;
        if (value->is_object()) {
            for (auto it = value->begin(); it != value->end();) {
                if (it->is_null())
                    it = value->erase(it);
                else
                    walk.emplace_back(&*it++, depth + 1);
            }
        } else {
            auto& array = value->get_ref<Json::array_t&>();
            std::erase_if(array, [](const Json& element) { return element.is_null(); });
            for (auto& element : array)
                walk.emplace_back(&element, depth + 1);
        }
    }
    return true;
}

}

// The vector parse needs SSE4.2 and carry-less multiply on x86-64 (every such processor since
// 2010); others read through the generic parser. This file is compiled without those
// instructions, so the test itself cannot use them.
bool JsonDocument::vectorParseAvailable()
{
#if defined(__x86_64__) || defined(_M_X64)
    static const bool available = __builtin_cpu_supports("sse4.2") && __builtin_cpu_supports("pclmul");
    return available;
#else
    return true;
#endif
}

JsonDocument::JsonDocument()
{
    m_nodes.emplace_back();
}

JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
JsonDocument::~JsonDocument() = default;

char* JsonDocument::makeTextBlock(size_t capacity)
{
    m_texts = std::make_unique<char[]>(capacity + 1);
    return m_texts.get();
}

void JsonDocument::linkChildren()
{
    for (auto& node : m_nodes) {
        if (node.m_kind == JsonValue::Kind::Array || node.m_kind == JsonValue::Kind::Object)
            node.m_first = m_nodes.data() + node.m_firstIndex;
    }
}

const JsonValue& JsonDocument::root() const
{
    return m_nodes[m_root];
}

Json JsonDocument::toJson() const
{
    return root().toJson();
}

Result<JsonDocument> JsonDocument::parse(std::string_view text)
{
    return vectorParseAvailable() ? parseVectorised(text) : parseGenerically(text);
}

Result<JsonDocument> JsonDocument::parseGenerically(std::string_view text)
{
    auto json = parseJson(text);
    if (!json || !dropNulls(*json, maxDepth))
        return Error { "kit.json", 1, "not JSON" };
    return fromJson(*json);
}

JsonDocument JsonDocument::fromJson(const Json& json)
{
    // Sizes first, so that the node and text blocks are allocated once and never move.
    size_t nodes = 0, texts = 0;
    std::vector<const Json*> walk { &json };
    while (!walk.empty()) {
        const Json* value = walk.back();
        walk.pop_back();
        ++nodes;
        if (value->is_string())
            texts += value->get_ref<const std::string&>().size();
        if (value->is_object()) {
            for (auto it = value->begin(); it != value->end(); ++it) {
                texts += it.key().size();
                walk.push_back(&*it);
            }
        } else if (value->is_array()) {
            for (auto& element : *value)
                walk.push_back(&element);
        }
    }

    JsonDocument document;
    document.m_nodes.clear();
    document.m_nodes.reserve(nodes);
    document.m_texts = std::make_unique<char[]>(texts + 1);
    size_t textsUsed = 0;
    auto copy = [&](const std::string& text) {
        char* at = document.m_texts.get() + textsUsed;
        std::memcpy(at, text.data(), text.size());
        textsUsed += text.size();
        return at;
    };
    auto scalar = [&](const Json& value, JsonValue& node) {
        switch (value.type()) {
        case Json::value_t::boolean:
            node.m_kind = JsonValue::Kind::Boolean;
            node.m_integer = value.get<bool>();
            break;
        case Json::value_t::number_integer:
            node.m_kind = JsonValue::Kind::Integer;
            node.m_integer = value.get<int64_t>();
            break;
        case Json::value_t::number_unsigned:
            node.m_kind = JsonValue::Kind::Unsigned;
            node.m_unsigned = value.get<uint64_t>();
            break;
        case Json::value_t::number_float:
            node.m_kind = JsonValue::Kind::Double;
            node.m_double = value.get<double>();
            break;
        case Json::value_t::string: {
            auto& text = value.get_ref<const std::string&>();
            node.m_kind = JsonValue::Kind::String;
            node.m_text = copy(text);
            node.m_size = static_cast<uint32_t>(text.size());
            break;
        }
        default:
            node.m_kind = JsonValue::Kind::Null;
            break;
        }
    };

    std::vector<std::pair<const Json*, size_t>> pending { { &json, 0 } };
    document.m_nodes.emplace_back();
    scalar(json, document.m_nodes[0]);
    while (!pending.empty()) {
        auto [value, index] = pending.back();
        pending.pop_back();
        if (!value->is_structured())
            continue;
        const size_t first = document.m_nodes.size();
        for (auto it = value->begin(); it != value->end(); ++it) {
            auto& node = document.m_nodes.emplace_back();
            scalar(*it, node);
            if (value->is_object()) {
                node.m_key = copy(it.key());
                node.m_keySize = static_cast<uint32_t>(it.key().size());
            }
            pending.emplace_back(&*it, document.m_nodes.size() - 1);
        }
        auto& node = document.m_nodes[index];
        node.m_kind = value->is_object() ? JsonValue::Kind::Object : JsonValue::Kind::Array;
        node.m_size = static_cast<uint32_t>(value->size());
        node.m_first = document.m_nodes.data() + first;
    }
    return document;
}

}
