// The vector parse of answers: compiled for SSE4.2 and carry-less multiply on x86-64 (see the
// top-level CMakeLists.txt); JsonDocument::parse calls it only where the processor has them.
#include "kit/base/JsonDocument.h"

#include <simdjson.h>

#include <charconv>
#include <cstring>
#include <limits>
#include <optional>

namespace kit {

namespace {

namespace od = simdjson::ondemand;

// The integer part of a number's text whose fraction is absent or all zeros and that has no
// exponent; none for any other number (the rule kit::parseJson applies).
std::optional<std::string_view> integerPart(std::string_view text)
{
    size_t digitsEnd = text.find_first_not_of("0123456789", text.starts_with('-') ? 1 : 0);
    if (digitsEnd == std::string_view::npos)
        return text;
    if (digitsEnd == 0 || text[digitsEnd] != '.' || (digitsEnd == 1 && text[0] == '-'))
        return std::nullopt;
    if (text.find_first_not_of('0', digitsEnd + 1) != std::string_view::npos)
        return std::nullopt;
    return text.substr(0, digitsEnd);
}

// True when the text is one JSON number: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
bool isJsonNumber(std::string_view text)
{
    size_t at = 0;
    auto digits = [&] {
        size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        return at - start;
    };
    if (at < text.size() && text[at] == '-')
        ++at;
    size_t whole = digits();
    if (whole == 0 || (whole > 1 && text[at - whole] == '0'))
        return false;
    if (at < text.size() && text[at] == '.') {
        ++at;
        if (digits() == 0)
            return false;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            ++at;
        if (digits() == 0)
            return false;
    }
    return at == text.size();
}

std::string_view trimmedToken(std::string_view token)
{
    while (!token.empty() && (token.back() == ' ' || token.back() == '\t' || token.back() == '\n' || token.back() == '\r'))
        token.remove_suffix(1);
    return token;
}

}

// Walks the on-demand parse once, depth first. The children of the containers being read wait on
// m_pending; a container that closes moves its own run of children to the node block, so every
// container's children end up side by side. Texts are copied into one block sized by the input,
// which never moves.
class JsonDocument::Builder {
public:
    Builder(JsonDocument& document, size_t textCapacity)
        : m_document(document)
    {
        m_document.m_texts = std::make_unique<char[]>(textCapacity + 1);
    }

    simdjson::error_code readValue(od::value value, JsonValue& node, size_t depth)
    {
        od::json_type type;
        if (auto error = value.type().get(type))
            return error;
        switch (type) {
        case od::json_type::object: {
            if (depth >= maxDepth)
                return simdjson::DEPTH_ERROR;
            od::object object;
            if (auto error = value.get_object().get(object))
                return error;
            return readObject(object, node, depth + 1);
        }
        case od::json_type::array: {
            if (depth >= maxDepth)
                return simdjson::DEPTH_ERROR;
            od::array array;
            if (auto error = value.get_array().get(array))
                return error;
            return readArray(array, node, depth + 1);
        }
        default:
            return readScalar(value, type, value.raw_json_token(), node);
        }
    }

    // A scalar of a value or of a document whose root is one.
    template<typename Source>
    simdjson::error_code readScalar(Source& source, od::json_type type, std::string_view token, JsonValue& node)
    {
        switch (type) {
        case od::json_type::string: {
            std::string_view text;
            if (auto error = source.get_string().get(text))
                return error;
            node.m_kind = JsonValue::Kind::String;
            node.m_text = copy(text);
            node.m_size = static_cast<uint32_t>(text.size());
            return simdjson::SUCCESS;
        }
        case od::json_type::boolean: {
            bool flag = false;
            if (auto error = source.get_bool().get(flag))
                return error;
            node.m_kind = JsonValue::Kind::Boolean;
            node.m_integer = flag;
            return simdjson::SUCCESS;
        }
        case od::json_type::null: {
            bool null = false;
            if (auto error = source.is_null().get(null))
                return error;
            if (!null)
                return simdjson::INCORRECT_TYPE;
            node.m_kind = JsonValue::Kind::Null;
            return simdjson::SUCCESS;
        }
        case od::json_type::number:
            return readNumber(source, trimmedToken(token), node);
        default:
            return simdjson::INCORRECT_TYPE;
        }
    }

    void finish(JsonValue&& root)
    {
        auto& nodes = m_document.m_nodes;
        nodes.push_back(std::move(root));
        m_document.m_root = nodes.size() - 1;
        for (auto& node : nodes) {
            if (node.m_kind == JsonValue::Kind::Array || node.m_kind == JsonValue::Kind::Object)
                node.m_first = nodes.data() + node.m_firstIndex;
        }
    }

private:
    template<typename Source>
    simdjson::error_code readNumber(Source& source, std::string_view text, JsonValue& node)
    {
        if (!isJsonNumber(text))
            return simdjson::NUMBER_ERROR;
        if (auto integer = integerPart(text)) {
            const char* first = integer->data();
            const char* last = first + integer->size();
            if (integer->front() == '-') {
                int64_t value = 0;
                auto r = std::from_chars(first, last, value);
                if (r.ec == std::errc() && r.ptr == last) {
                    node.m_kind = JsonValue::Kind::Integer;
                    node.m_integer = value;
                    return simdjson::SUCCESS;
                }
            } else {
                uint64_t value = 0;
                auto r = std::from_chars(first, last, value);
                if (r.ec == std::errc() && r.ptr == last) {
                    node.m_kind = JsonValue::Kind::Unsigned;
                    node.m_unsigned = value;
                    return simdjson::SUCCESS;
                }
            }
            node.m_kind = JsonValue::Kind::String;
            node.m_text = copy(*integer);
            node.m_size = static_cast<uint32_t>(integer->size());
            return simdjson::SUCCESS;
        }
        double value = 0;
        if (auto error = source.get_double().get(value))
            return error;
        node.m_kind = JsonValue::Kind::Double;
        node.m_double = value;
        return simdjson::SUCCESS;
    }

    simdjson::error_code readObject(od::object object, JsonValue& node, size_t depth)
    {
        const size_t mark = m_pending.size();
        for (auto result : object) {
            od::field field;
            if (auto error = std::move(result).get(field))
                return error;
            std::string_view key;
            if (auto error = field.unescaped_key().get(key))
                return error;
            JsonValue member;
            if (auto error = readValue(field.value(), member, depth))
                return error;
            if (member.isNull()) {
                // Absent, also in place of an earlier member of the same key.
                for (size_t i = m_pending.size(); i-- > mark;) {
                    if (m_pending[i].key() == key)
                        m_pending.erase(m_pending.begin() + static_cast<ptrdiff_t>(i));
                }
                continue;
            }
            member.m_key = copy(key);
            member.m_keySize = static_cast<uint32_t>(key.size());
            m_pending.push_back(member);
        }
        close(node, JsonValue::Kind::Object, mark);
        return simdjson::SUCCESS;
    }

    simdjson::error_code readArray(od::array array, JsonValue& node, size_t depth)
    {
        const size_t mark = m_pending.size();
        for (auto result : array) {
            od::value value;
            if (auto error = std::move(result).get(value))
                return error;
            JsonValue element;
            if (auto error = readValue(value, element, depth))
                return error;
            if (!element.isNull())
                m_pending.push_back(element);
        }
        close(node, JsonValue::Kind::Array, mark);
        return simdjson::SUCCESS;
    }

    void close(JsonValue& node, JsonValue::Kind kind, size_t mark)
    {
        auto& nodes = m_document.m_nodes;
        node.m_kind = kind;
        node.m_firstIndex = nodes.size();
        node.m_size = static_cast<uint32_t>(m_pending.size() - mark);
        nodes.insert(nodes.end(), m_pending.begin() + static_cast<ptrdiff_t>(mark), m_pending.end());
        m_pending.resize(mark);
    }

    const char* copy(std::string_view text)
    {
        char* at = m_document.m_texts.get() + m_textsUsed;
        if (!text.empty())
            std::memcpy(at, text.data(), text.size());
        m_textsUsed += text.size();
        return at;
    }

    JsonDocument& m_document;
    std::vector<JsonValue> m_pending;
    size_t m_textsUsed = 0;
};

Result<JsonDocument> JsonDocument::parseVectorised(std::string_view text)
{
    const Error notJson { "kit.json", 1, "not JSON" };
    if (text.size() >= std::numeric_limits<uint32_t>::max())
        return notJson;
    // One parser per thread, reused: its buffers grow to the largest answer read on that thread.
    thread_local od::parser parser;
    simdjson::padded_string padded(text);
    od::document parsed;
    if (parser.iterate(padded).get(parsed))
        return notJson;

    JsonDocument document;
    document.m_nodes.clear();
    Builder builder(document, text.size());
    od::json_type type;
    if (parsed.type().get(type))
        return notJson;
    JsonValue root;
    if (type == od::json_type::object || type == od::json_type::array) {
        od::value value;
        if (parsed.get_value().get(value) || builder.readValue(value, root, 0))
            return notJson;
        // Whatever follows the root container makes the text no JSON (a scalar root's reading
        // checks that itself).
        if (parsed.current_location().error() != simdjson::OUT_OF_BOUNDS)
            return notJson;
    } else {
        std::string_view token;
        if (parsed.raw_json_token().get(token) || builder.readScalar(parsed, type, token, root))
            return notJson;
        // Nothing but blanks after a scalar root.
        size_t end = static_cast<size_t>(token.data() - padded.data()) + trimmedToken(token).size();
        if (end > text.size() || text.find_first_not_of(" \t\n\r", end) != std::string_view::npos)
            return notJson;
    }
    builder.finish(std::move(root));
    return document;
}

}
