/*
 * Chooses how an answer's text becomes a document and manages who owns the finished tape. parse()
 * goes through parseKnowing(), which takes the vector reading or, where the processor lacks its
 * instructions, parseJson() followed by write() into a Writer; fromJson() shares that write(). The
 * storage keeps alive the words m_root points into, so a move hands both over together. An empty
 * or moved-from document points at one static null word instead, so root() can be read without a
 * check.
 */
#include "kit/base/JsonDocument.h"

#include "kit/base/JsonDocumentWriter.h"

#include <nlohmann/json.hpp>

#include <utility>
#include <vector>

namespace kit {

namespace {

// The document of no answer: its root is null.
const uint64_t nullWord[2] = { uint64_t('n') << 56, 0 };

// Writes a kit::Json in document order without recursion; false when containers nest deeper than
// the writer allows.
bool write(const Json& json, JsonDocument::Writer& writer)
{
    // A container whose children are still being written; it points into the caller's Json, which
    // must stay unchanged meanwhile.
    struct Open {
        const Json* container;
        Json::const_iterator next;
    };
    // Signed and unsigned stay apart, so 18446744073709551615 is written whole; binary and
    // discarded values become null.
    auto scalar = [&](const Json& value) {
        switch (value.type()) {
        case Json::value_t::boolean:
            writer.boolean(value.get<bool>());
            break;
        case Json::value_t::number_integer:
            writer.signedInteger(value.get<int64_t>());
            break;
        case Json::value_t::number_unsigned:
            writer.unsignedInteger(value.get<uint64_t>());
            break;
        case Json::value_t::number_float:
            writer.number(value.get<double>());
            break;
        case Json::value_t::string:
            writer.string(value.get_ref<const std::string&>());
            break;
        default:
            writer.null();
            break;
        }
    };
    std::vector<Open> open;
    auto enter = [&](const Json& value) {
        if (!value.is_structured()) {
            scalar(value);
            return true;
        }
        if (!(value.is_object() ? writer.openObject() : writer.openArray()))
            return false;
        open.push_back({ &value, value.cbegin() });
        return true;
    };
    if (!enter(json))
        return false;
    // For {"a":[1]} the writer gets openObject, key a, openArray, 1, close, close; an empty
    // container is closed on its first turn.
    while (!open.empty()) {
        Open& top = open.back();
        if (top.next == top.container->cend()) {
            writer.close();
            open.pop_back();
            continue;
        }
        // Stepped on before enter(), whose push_back may reallocate the vector and leave `top`
        // dangling.
        auto it = top.next++;
        if (top.container->is_object())
            writer.key(it.key());
        if (!enter(*it))
            return false;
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
    // Probed once, on the first call, then reused.
    static const bool available = __builtin_cpu_supports("sse4.2") && __builtin_cpu_supports("pclmul");
    return available;
#else
    return true;
#endif
}

JsonDocument::JsonDocument()
    : m_root(reinterpret_cast<const JsonValue*>(nullWord))
{
}

JsonDocument::JsonDocument(std::unique_ptr<Storage> storage, const JsonValue* root)
    : m_storage(std::move(storage))
    , m_root(root)
{
}

JsonDocument::JsonDocument(JsonDocument&& other) noexcept
    : m_storage(std::move(other.m_storage))
    , m_root(std::exchange(other.m_root, reinterpret_cast<const JsonValue*>(nullWord)))
{
}

JsonDocument& JsonDocument::operator=(JsonDocument&& other) noexcept
{
    if (this != &other) {
        // Frees the tape held until now, so JsonValue pointers into it end here.
        m_storage = std::move(other.m_storage);
        m_root = std::exchange(other.m_root, reinterpret_cast<const JsonValue*>(nullWord));
    }
    return *this;
}

JsonDocument::~JsonDocument() = default;

Json JsonDocument::toJson() const
{
    return root().toJson();
}

Result<JsonDocument> JsonDocument::parse(std::string_view text)
{
    return parseKnowing(text, nullptr);
}

Result<JsonDocument> JsonDocument::parseKnowing(std::string_view text, const KnownTexts* known)
{
    // The generic reading takes no known rows and reads each one in full, which KnownTexts
    // permits.
    return vectorParseAvailable() ? parseVectorised(text, known) : parseGenerically(text);
}

Result<JsonDocument> JsonDocument::parseGenerically(std::string_view text)
{
    auto json = parseJson(text);
    Writer writer(Writer::Nulls::LeftOut, maxDepth);
    // Bad text and nesting beyond maxDepth give the same error; the half-written tape goes with
    // the writer.
    if (!json || !write(*json, writer))
        return Error { "kit.json", 1, "not JSON" };
    return writer.finish();
}

JsonDocument JsonDocument::fromJson(const Json& json)
{
    Writer writer(Writer::Nulls::Kept);
    write(json, writer);
    return writer.finish();
}

}
