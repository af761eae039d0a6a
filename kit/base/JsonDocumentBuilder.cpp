// The vector parse of answers: compiled for SSE4.2 and carry-less multiply on x86-64 (see the
// top-level CMakeLists.txt); JsonDocument::parse calls it only where the processor has them.
#include "kit/base/JsonDocument.h"

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>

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

// The double a JSON number's text names, read with std::from_chars (simdjson 3.0's on-demand
// reading misreads numbers of many digits); a number below the smallest double reads as a zero of
// its sign, one beyond the largest as none.
std::optional<double> numberValue(std::string_view text)
{
    double value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc())
        return value;
    if (result.ec != std::errc::result_out_of_range)
        return std::nullopt;
    // Out of range: too small when the first significant digit stands right of the point.
    const bool negative = text.starts_with('-');
    const size_t exponentAt = text.find_first_of("eE");
    const std::string_view digits = text.substr(negative ? 1 : 0, exponentAt == std::string_view::npos ? std::string_view::npos : exponentAt - (negative ? 1 : 0));
    int64_t exponent = 0;
    if (exponentAt != std::string_view::npos) {
        std::string_view written = text.substr(exponentAt + 1);
        const bool down = written.starts_with('-');
        if (written.starts_with('+') || down)
            written.remove_prefix(1);
        auto parsed = std::from_chars(written.data(), written.data() + written.size(), exponent);
        if (parsed.ec != std::errc())
            exponent = int64_t(1) << 40; // far beyond either end
        if (down)
            exponent = -exponent;
    }
    const size_t point = std::min(digits.find('.'), digits.size());
    const size_t first = digits.find_first_of("123456789");
    if (first == std::string_view::npos)
        return negative ? -0.0 : 0.0;
    // The place of the first significant digit: 10^place.
    const int64_t place = (first < point ? int64_t(point - first) - 1 : -int64_t(first - point)) + exponent;
    if (place > 0)
        return std::nullopt;
    return negative ? -0.0 : 0.0;
}

// The document's text block, filled from the front; it is sized for every text of the input, so it
// never moves.
class TextArena {
public:
    explicit TextArena(char* block)
        : m_next(block)
    {
    }

    const char* copy(std::string_view text)
    {
        char* at = m_next;
        if (!text.empty())
            std::memcpy(at, text.data(), text.size());
        m_next += text.size();
        return at;
    }

private:
    char* m_next;
};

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
        , m_texts(document.makeTextBlock(textCapacity))
    {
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
            node.m_text = m_texts.copy(text);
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
            return readNumber(trimmedToken(token), node);
        default:
            return simdjson::INCORRECT_TYPE;
        }
    }

    // A number whole by its text, from its integer part: a 64-bit integer (signed when written with a
    // minus), or beyond 64 bits its digits as a text in `texts`.
    static void readInteger(std::string_view integer, JsonValue& node, TextArena& texts)
    {
        const char* first = integer.data();
        const char* last = first + integer.size();
        if (integer.front() == '-') {
            int64_t value = 0;
            auto r = std::from_chars(first, last, value);
            if (r.ec == std::errc() && r.ptr == last) {
                node.m_kind = JsonValue::Kind::Integer;
                node.m_integer = value;
                return;
            }
        } else {
            uint64_t value = 0;
            auto r = std::from_chars(first, last, value);
            if (r.ec == std::errc() && r.ptr == last) {
                node.m_kind = JsonValue::Kind::Unsigned;
                node.m_unsigned = value;
                return;
            }
        }
        node.m_kind = JsonValue::Kind::String;
        node.m_text = texts.copy(integer);
        node.m_size = static_cast<uint32_t>(integer.size());
    }

    void finish(JsonValue&& root)
    {
        auto& nodes = m_document.m_nodes;
        nodes.push_back(std::move(root));
        m_document.m_root = nodes.size() - 1;
        m_document.linkChildren();
    }

private:
    simdjson::error_code readNumber(std::string_view text, JsonValue& node)
    {
        if (!isJsonNumber(text))
            return simdjson::NUMBER_ERROR;
        if (auto integer = integerPart(text)) {
            Builder::readInteger(*integer, node, m_texts);
            return simdjson::SUCCESS;
        }
        auto value = numberValue(text);
        if (!value)
            return simdjson::NUMBER_ERROR;
        node.m_kind = JsonValue::Kind::Double;
        node.m_double = *value;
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
            member.m_key = m_texts.copy(key);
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

    JsonDocument& m_document;
    TextArena m_texts;
    std::vector<JsonValue> m_pending;
};

// Builds the document from simdjson's tape, which holds every value in text order (containers
// with their counts, strings unescaped, numbers converted). Each container's children are given
// their run of slots before they are read, so nothing is copied twice.
//
// The tape keeps no text positions, and a number written with a fraction of zeros ("3.0") must
// read as an integer while "3e0" reads as a double. For the whole doubles the text is looked at:
// the parser's structural positions (one per value, bracket, colon and comma, in text order) are
// followed alongside the walk. Whatever does not line up, and what the tape cannot hold exactly,
// makes read() give up, and the on-demand reading decides.
class JsonDocument::TapeBuilder {
public:
    TapeBuilder(JsonDocument& document, std::string_view text, const uint32_t* structurals, size_t structuralCount)
        : m_document(document)
        , m_source(text)
        , m_structurals(structurals)
        , m_structuralCount(structuralCount)
        , m_texts(document.makeTextBlock(text.size()))
    {
        // About one value for every ten bytes of an answer; the block grows if needed.
        m_document.m_nodes.reserve(text.size() / 10 + 1);
    }

    // Reads `element` into the node at `at`; false to leave the text to the on-demand reading.
    bool read(simdjson::dom::element element, size_t at, size_t depth)
    {
        auto& nodes = m_document.m_nodes;
        switch (element.type()) {
        case simdjson::dom::element_type::OBJECT: {
            simdjson::dom::object object;
            if (element.get(object) || !readChildren(object, at, depth))
                return false;
            break;
        }
        case simdjson::dom::element_type::ARRAY: {
            simdjson::dom::array array;
            if (element.get(array) || !readChildren(array, at, depth))
                return false;
            break;
        }
        case simdjson::dom::element_type::STRING: {
            std::string_view text = element.get_string().value_unsafe();
            JsonValue& node = nodes[at];
            node.m_kind = JsonValue::Kind::String;
            node.m_text = m_texts.copy(text);
            node.m_size = static_cast<uint32_t>(text.size());
            break;
        }
        case simdjson::dom::element_type::INT64: {
            const int64_t value = element.get_int64().value_unsafe();
            bool minus = value < 0;
            if (value == 0) {
                // Written "-0", a zero reads as a signed integer.
                const char written = textAtCursor();
                if (written != '0' && written != '-')
                    return false;
                minus = written == '-';
            }
            nodes[at].m_kind = minus ? JsonValue::Kind::Integer : JsonValue::Kind::Unsigned;
            nodes[at].m_integer = value;
            break;
        }
        case simdjson::dom::element_type::UINT64:
            nodes[at].m_kind = JsonValue::Kind::Unsigned;
            nodes[at].m_unsigned = element.get_uint64().value_unsafe();
            break;
        case simdjson::dom::element_type::DOUBLE: {
            const double value = element.get_double().value_unsafe();
            if (std::trunc(value) == value) {
                if (!readNumberText(at, value))
                    return false;
            } else {
                nodes[at].m_kind = JsonValue::Kind::Double;
                nodes[at].m_double = value;
            }
            break;
        }
        case simdjson::dom::element_type::BOOL:
            nodes[at].m_kind = JsonValue::Kind::Boolean;
            nodes[at].m_integer = element.get_bool().value_unsafe();
            break;
        case simdjson::dom::element_type::NULL_VALUE:
            nodes[at].m_kind = JsonValue::Kind::Null;
            break;
        }
        ++m_cursor;
        return true;
    }

    // Reads an object's members or an array's elements into their run of slots, nulls left out.
    template<typename Container>
    bool readChildren(Container container, size_t at, size_t depth)
    {
        constexpr bool isObject = std::is_same_v<Container, simdjson::dom::object>;
        const size_t count = container.size();
        if (depth >= maxDepth || count >= countLimit)
            return false;
        auto& nodes = m_document.m_nodes;
        const size_t first = open(count);
        size_t kept = 0;
        bool firstChild = true;
        for (auto child : container) {
            simdjson::dom::element value;
            std::string_view key;
            if constexpr (isObject) {
                value = child.value;
                key = child.key;
                // The comma before a member, its key and its colon.
                m_cursor += firstChild ? 2 : 3;
            } else {
                value = child;
                // The comma before an element.
                m_cursor += firstChild ? 0 : 1;
            }
            firstChild = false;
            nodes[first + kept] = JsonValue();
            if (!read(value, first + kept, depth + 1))
                return false;
            if (nodes[first + kept].isNull()) {
                // Absent, also in place of an earlier member of the same key.
                for (size_t i = first + kept; isObject && i-- > first;) {
                    if (nodes[i].key() == key) {
                        std::copy(nodes.begin() + static_cast<ptrdiff_t>(i + 1), nodes.begin() + static_cast<ptrdiff_t>(first + kept),
                            nodes.begin() + static_cast<ptrdiff_t>(i));
                        --kept;
                    }
                }
                continue;
            }
            if constexpr (isObject) {
                nodes[first + kept].m_key = m_texts.copy(key);
                nodes[first + kept].m_keySize = static_cast<uint32_t>(key.size());
            }
            ++kept;
        }
        close(at, isObject ? JsonValue::Kind::Object : JsonValue::Kind::Array, first, kept);
        return true;
    }

    // True when the walk ended on the last structural position, i.e. the positions lined up.
    bool linedUp() const { return m_cursor == m_structuralCount; }

private:
    // The tape saturates larger counts.
    static constexpr size_t countLimit = 0xFFFFFF;

    // Steps past the opening bracket and gives the container's children their run of slots.
    size_t open(size_t count)
    {
        ++m_cursor;
        auto& nodes = m_document.m_nodes;
        const size_t first = nodes.size();
        nodes.resize(first + count);
        return first;
    }

    void close(size_t at, JsonValue::Kind kind, size_t first, size_t kept)
    {
        // The closing bracket is the container's last position; read() steps past it.
        JsonValue& node = m_document.m_nodes[at];
        node.m_kind = kind;
        node.m_firstIndex = first;
        node.m_size = static_cast<uint32_t>(kept);
    }

    // The first character of the value at the current position; 0 when the positions ran out.
    char textAtCursor() const
    {
        if (m_cursor >= m_structuralCount || m_structurals[m_cursor] >= m_source.size())
            return 0;
        return m_source[m_structurals[m_cursor]];
    }

    // A number whose value is whole, read from its text: an integer when the text is whole, a double
    // when it has a fraction other than zeros or an exponent. False when the text at the current
    // position is not this number.
    bool readNumberText(size_t at, double value)
    {
        if (m_cursor >= m_structuralCount || m_structurals[m_cursor] >= m_source.size())
            return false;
        std::string_view rest = m_source.substr(m_structurals[m_cursor]);
        std::string_view text = rest.substr(0, rest.find_first_not_of("0123456789+-.eE"));
        double written = 0;
        auto parsed = std::from_chars(text.data(), text.data() + text.size(), written);
        if (!isJsonNumber(text) || parsed.ec != std::errc() || written != value)
            return false;
        JsonValue& node = m_document.m_nodes[at];
        if (auto integer = integerPart(text)) {
            Builder::readInteger(*integer, node, m_texts);
        } else {
            node.m_kind = JsonValue::Kind::Double;
            node.m_double = value;
        }
        return true;
    }

    JsonDocument& m_document;
    std::string_view m_source;
    const uint32_t* m_structurals;
    size_t m_structuralCount;
    TextArena m_texts;
    // The structural position of the value being read.
    size_t m_cursor = 0;
};

Result<JsonDocument> JsonDocument::parseVectorised(std::string_view text)
{
    auto document = parseTape(text);
    return document.ok() ? std::move(document) : parseOnDemand(text);
}

Result<JsonDocument> JsonDocument::parseTape(std::string_view text)
{
    const Error notRead { "kit.json", 2, "left to the on-demand reading" };
    if (text.size() >= std::numeric_limits<uint32_t>::max())
        return notRead;
    // One parser per thread, reused: its buffers grow to the largest answer read on that thread.
    thread_local simdjson::dom::parser parser;
    simdjson::padded_string padded(text);
    simdjson::dom::element root;
    if (parser.parse(padded).get(root) || !parser.implementation)
        return notRead;
    JsonDocument document;
    TapeBuilder builder(document, text, parser.implementation->structural_indexes.get(), parser.implementation->n_structural_indexes);
    if (!builder.read(root, 0, 0) || !builder.linedUp())
        return notRead;
    document.linkChildren();
    return document;
}

Result<JsonDocument> JsonDocument::parseOnDemand(std::string_view text)
{
    const Error notJson { "kit.json", 1, "not JSON" };
    if (text.size() >= std::numeric_limits<uint32_t>::max())
        return notJson;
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
