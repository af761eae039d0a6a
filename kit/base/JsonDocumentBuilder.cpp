// The vector parse of answers: compiled for SSE4.2 and carry-less multiply on x86-64 (see the
// top-level CMakeLists.txt); JsonDocument::parse calls it only where the processor has them.
#include "kit/base/JsonDocument.h"

#include "kit/base/JsonDocumentWriter.h"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <vector>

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

std::string_view trimmedToken(std::string_view token)
{
    while (!token.empty() && (token.back() == ' ' || token.back() == '\t' || token.back() == '\n' || token.back() == '\r'))
        token.remove_suffix(1);
    return token;
}

// A simdjson document, reused: its tape and text buffers grow to the largest answer it held.
// Documents go back to a small pool when the JsonDocument made of them goes, so the next answer
// finds its buffers in place (the pages are already there) instead of allocating them again.
class PooledTape final : public JsonDocument::Storage {
public:
    static std::unique_ptr<PooledTape> take()
    {
        std::lock_guard lock(poolMutex());
        auto& pool = this_pool();
        if (pool.empty())
            return std::make_unique<PooledTape>();
        auto tape = std::move(pool.back());
        pool.pop_back();
        return tape;
    }
    ~PooledTape() override = default;

    // Gives the document back for the next answer (or frees it when the pool is full or it grew
    // very large).
    static void giveBack(std::unique_ptr<PooledTape> tape)
    {
        if (!tape || tape->document.capacity() > MaximumPooledCapacity || tape->sourceCapacity > MaximumPooledCapacity)
            return;
        std::lock_guard lock(poolMutex());
        auto& pool = this_pool();
        if (pool.size() < PoolSize)
            pool.push_back(std::move(tape));
    }

    simdjson::dom::document document;
    // The answer's text, padded as simdjson reads it, and where each container's text lies in it
    // (JsonValue::sourceText()): kept with the tape, which points into both.
    std::unique_ptr<uint8_t[]> source;
    size_t sourceCapacity = 0;
    std::unique_ptr<JsonValue::SourceSpan[]> spans;
    size_t spanCapacity = 0;

private:
    static constexpr size_t PoolSize = 4;
    static constexpr size_t MaximumPooledCapacity = 16u << 20;
    static std::mutex& poolMutex()
    {
        static auto* mutex = new std::mutex;
        return *mutex;
    }
    static std::vector<std::unique_ptr<PooledTape>>& this_pool()
    {
        static auto* pool = new std::vector<std::unique_ptr<PooledTape>>;
        return *pool;
    }
};

// Walks the on-demand parse once, depth first, into a writer.
class OnDemandReading {
public:
    explicit OnDemandReading(JsonDocument::Writer& writer)
        : m_writer(writer)
    {
    }

    simdjson::error_code readValue(od::value value)
    {
        od::json_type type;
        if (auto error = value.type().get(type))
            return error;
        switch (type) {
        case od::json_type::object: {
            od::object object;
            if (auto error = value.get_object().get(object))
                return error;
            return readObject(object);
        }
        case od::json_type::array: {
            od::array array;
            if (auto error = value.get_array().get(array))
                return error;
            return readArray(array);
        }
        default:
            return readScalar(value, type, value.raw_json_token());
        }
    }

    // A scalar of a value or of a document whose root is one.
    template<typename Source>
    simdjson::error_code readScalar(Source& source, od::json_type type, std::string_view token)
    {
        switch (type) {
        case od::json_type::string: {
            std::string_view text;
            if (auto error = source.get_string().get(text))
                return error;
            m_writer.string(text);
            return simdjson::SUCCESS;
        }
        case od::json_type::boolean: {
            bool flag = false;
            if (auto error = source.get_bool().get(flag))
                return error;
            m_writer.boolean(flag);
            return simdjson::SUCCESS;
        }
        case od::json_type::null: {
            bool null = false;
            if (auto error = source.is_null().get(null))
                return error;
            if (!null)
                return simdjson::INCORRECT_TYPE;
            m_writer.null();
            return simdjson::SUCCESS;
        }
        case od::json_type::number:
            return readNumber(trimmedToken(token));
        default:
            return simdjson::INCORRECT_TYPE;
        }
    }

    // A number whole by its text, from its integer part: a 64-bit integer (signed when written with a
    // minus), or beyond 64 bits its digits as a text.
    static void writeInteger(std::string_view integer, JsonDocument::Writer& writer)
    {
        const char* first = integer.data();
        const char* last = first + integer.size();
        if (integer.front() == '-') {
            int64_t value = 0;
            auto r = std::from_chars(first, last, value);
            if (r.ec == std::errc() && r.ptr == last) {
                writer.signedInteger(value);
                return;
            }
        } else {
            uint64_t value = 0;
            auto r = std::from_chars(first, last, value);
            if (r.ec == std::errc() && r.ptr == last) {
                writer.unsignedInteger(value);
                return;
            }
        }
        writer.string(integer);
    }

private:
    simdjson::error_code readNumber(std::string_view text)
    {
        if (!isJsonNumber(text))
            return simdjson::NUMBER_ERROR;
        if (auto integer = integerPart(text)) {
            writeInteger(*integer, m_writer);
            return simdjson::SUCCESS;
        }
        auto value = numberValue(text);
        if (!value)
            return simdjson::NUMBER_ERROR;
        m_writer.number(*value);
        return simdjson::SUCCESS;
    }

    simdjson::error_code readObject(od::object object)
    {
        if (!m_writer.openObject())
            return simdjson::DEPTH_ERROR;
        for (auto result : object) {
            od::field field;
            if (auto error = std::move(result).get(field))
                return error;
            std::string_view key;
            if (auto error = field.unescaped_key().get(key))
                return error;
            m_writer.key(key);
            if (auto error = readValue(field.value()))
                return error;
        }
        m_writer.close();
        return simdjson::SUCCESS;
    }

    simdjson::error_code readArray(od::array array)
    {
        if (!m_writer.openArray())
            return simdjson::DEPTH_ERROR;
        for (auto result : array) {
            od::value value;
            if (auto error = std::move(result).get(value))
                return error;
            if (auto error = readValue(value))
                return error;
        }
        m_writer.close();
        return simdjson::SUCCESS;
    }

    JsonDocument::Writer& m_writer;
};

}

namespace {

// A row (or a part of one) the reader knows, found between simdjson's two stages: where its text
// begins and its length.
struct KnownRow {
    uint32_t open;
    uint32_t length;
};

// Whether the bracket at `close` closes the one at `open` (structural positions).
bool closesAt(std::string_view text, const uint32_t* open, const uint32_t* close)
{
    size_t depth = 0;
    for (const uint32_t* at = open; at < close; ++at) {
        const char c = text[*at];
        if (c == '{' || c == '[')
            ++depth;
        else if ((c == '}' || c == ']') && --depth == 0)
            return false;
    }
    return depth == 1;
}

// Between simdjson's two stages: finds the rows the reader knows (objects that are elements of an
// array member of the root object, JsonDocument::KnownTexts) by the first stage's structural
// positions, and drops every position inside each, keeping its brackets, so that the second stage
// reads such a row as an empty object. The positions stay in order; the three the first stage puts
// after the last one are put after the new last one. A row whose text does not line up with the
// positions is left as it is, read in full. So is a known part (an object member) of a row it does
// not know (KnownTexts::knowsPart). Returns the positions kept; `rows` gets the rows and parts
// found, in text order.
size_t dropKnownRows(std::string_view text, uint32_t* structurals, size_t count, const JsonDocument::KnownTexts& known, std::vector<KnownRow>& rows)
{
    rows.clear();
    if (count == 0 || text[structurals[0]] != '{')
        return count;
    size_t kept = 0;
    size_t depth = 0;
    // In an array member of the root object: the next position begins an element, and the index of
    // the next element (nulls not counted).
    bool inRows = false;
    bool elementNext = false;
    size_t index = 0;
    for (size_t i = 0; i < count;) {
        const uint32_t at = structurals[i];
        const char c = text[at];
        if (inRows && elementNext && depth == 2 && c != ']') {
            elementNext = false;
            if (c == 'n') {
                structurals[kept++] = at;
                ++i;
                continue;
            }
            const size_t element = index++;
            if (c == '{' && i + 1 < count) {
                const size_t length = known.knownLength(element, text.substr(at));
                const size_t last = at + length - 1;
                const uint32_t* from = structurals + i + 1;
                const uint32_t* close = length >= 2 && last < text.size() ? std::lower_bound(from, static_cast<const uint32_t*>(structurals + count), static_cast<uint32_t>(last)) : nullptr;
                if (close && close != structurals + count && *close == last && text[last] == '}' && closesAt(text, structurals + i, close)) {
                    structurals[kept++] = at;
                    structurals[kept++] = *close;
                    rows.push_back({ at, static_cast<uint32_t>(length) });
                    i = static_cast<size_t>(close - structurals) + 1;
                    continue;
                }
            }
        }
        // A member of a row the reader does not know, whose text it knows as a part.
        if (inRows && depth == 3 && c == '{' && i >= 2 && text[structurals[i - 1]] == ':' && text[structurals[i - 2]] == '"') {
            const size_t keyAt = structurals[i - 2] + 1;
            const size_t keyEnd = text.find('"', keyAt);
            const std::string_view key = keyEnd == std::string_view::npos ? std::string_view() : text.substr(keyAt, keyEnd - keyAt);
            if (!key.empty() && known.mayKnowPart(key)) {
                size_t close = i + 1;
                for (size_t nested = 1; close < count; ++close) {
                    const char d = text[structurals[close]];
                    if (d == '{' || d == '[')
                        ++nested;
                    else if ((d == '}' || d == ']') && --nested == 0)
                        break;
                }
                if (close < count && text[structurals[close]] == '}' && known.knowsPart(index - 1, key, text.substr(at, structurals[close] + 1 - at))) {
                    const uint32_t last = structurals[close];
                    structurals[kept++] = at;
                    structurals[kept++] = last;
                    rows.push_back({ at, last + 1 - at });
                    i = close + 1;
                    continue;
                }
            }
        }
        structurals[kept++] = at;
        ++i;
        switch (c) {
        case '[':
            inRows = inRows || depth == 1;
            elementNext = inRows && depth == 1;
            index = elementNext ? 0 : index;
            ++depth;
            break;
        case '{':
            ++depth;
            break;
        case ']':
        case '}':
            if (depth > 0)
                --depth;
            inRows = inRows && depth > 1;
            break;
        case ',':
            elementNext = inRows && depth == 2;
            break;
        default:
            break;
        }
    }
    if (kept < count) {
        structurals[kept] = structurals[count];
        structurals[kept + 1] = structurals[count + 1];
        structurals[kept + 2] = structurals[count + 2];
    }
    return kept;
}

}

// Puts simdjson's tape right, in place, in one pass: the tape already holds every value in text
// order (containers with their counts, strings unescaped, numbers converted); what this pass
// changes is what makes it the document:
// - a text's word gets the address of its length (and the length itself, when short), so a value
//   reads its text without knowing where the text block is;
// - a container's word gets the words it spans rather than where it ends, so a value finds its
//   end by itself, and the count of the children it keeps;
// - nulls are marked left out ('x'): an array's null element, an object's null member and every
//   earlier member of that member's key;
// - a whole double whose text is whole ("3.0") becomes the integer it reads as;
// - a closing word gets where its container's text lies (JsonValue::sourceText());
// - an object that is an element of an array member of the root object and whose text the reader
//   knows (JsonDocument::KnownTexts), or a known part of one, found before the second stage (which
//   read it as an empty object), keeps its text, its members left out unread.
// The tape keeps no text positions: for those doubles and the containers' texts the pass follows the parser's structural
// positions (one per value, bracket, colon and comma, in text order) alongside its walk, and
// checks every one it uses. Whatever does not line up, nests deeper than maxDepth or cannot be
// held exactly (integers beyond 64 bits) makes put() give up, and the on-demand reading decides.
class JsonDocument::TapeReading {
public:
    // `spans`: room for `spanCapacity` spans, one a container.
    // `knownRows`: the rows found before the second stage, in text order.
    TapeReading(simdjson::dom::document& document, std::string_view text, const uint32_t* structurals, size_t structuralCount, JsonValue::SourceSpan* spans, size_t spanCapacity,
        const std::vector<KnownRow>& knownRows)
        : m_tape(document.tape.get())
        , m_texts(document.string_buf.get())
        , m_source(text)
        , m_structurals(structurals)
        , m_structuralCount(structuralCount)
        , m_spans(spans)
        , m_spanCapacity(spanCapacity)
        , m_knownRows(knownRows)
    {
    }

    bool put()
    {
        // The root value is the second word; the first one tells where the tape ends.
        const size_t end = static_cast<size_t>(m_tape[0] & JsonValue::PayloadMask);
        size_t i = 1;
        while (i < end) {
            const char type = typeAt(i);
            if (type == ']' || type == '}') {
                if (!closeContainer(i))
                    return false;
                ++m_cursor;
                if (++i, m_open.empty())
                    break;
                continue;
            }
            size_t keyAt = 0;
            if (!m_open.empty()) {
                Open& parent = m_open.back();
                if (parent.object) {
                    // The comma before a member, its key and its colon.
                    m_cursor += parent.first ? 2 : 3;
                    keyAt = i;
                    if (typeAt(i) != '"' || !putText(i))
                        return false;
                    ++i;
                } else {
                    // The comma before an element.
                    m_cursor += parent.first ? 0 : 1;
                }
                parent.first = false;
            }
            const size_t at = i;
            switch (typeAt(at)) {
            case '{':
            case '[':
                if (m_open.size() >= maxDepth)
                    return false;
                if (atKnownRow() && (isRowAt(at) || isPartAt(at))) {
                    // The second stage read no more of it: it lines up, or nothing does.
                    const size_t next = passKnownRow(at, end);
                    if (!next)
                        return false;
                    i = next;
                    continue;
                }
                keep();
                m_open.push_back({ at, typeAt(at) == '{', 0, true, m_cursor });
                ++m_cursor;
                ++i;
                continue; // its children follow
            case '"':
                if (!putText(at))
                    return false;
                ++i;
                break;
            case 'l':
            case 'u':
                // A zero written "-0" reads as an unsigned zero here (the tape does not tell), where
                // the other readings make it signed: its readings are the same.
                i += 2;
                break;
            case 'd':
                if (!putDouble(at))
                    return false;
                i += 2;
                break;
            case 't':
            case 'f':
                ++i;
                break;
            case 'n':
                ++i;
                if (!m_open.empty()) {
                    leaveOut(keyAt, at);
                    ++m_cursor;
                    continue;
                }
                break;
            default:
                return false;
            }
            keep();
            ++m_cursor;
            if (m_open.empty())
                break;
        }
        // Every structural position was used: the walk and the text lined up; and every row whose
        // members the second stage did not read was passed as known.
        return m_open.empty() && m_cursor == m_structuralCount && m_nextKnownRow == m_knownRows.size();
    }

private:
    struct Open {
        size_t at;
        bool object;
        size_t kept;
        bool first;
        size_t cursor; // its structural position
    };

    char typeAt(size_t i) const { return static_cast<char>(m_tape[i] >> JsonValue::TypeShift); }
    const JsonValue& valueAt(size_t i) const { return *reinterpret_cast<const JsonValue*>(&m_tape[i]); }

    // The value counts in its container.
    void keep()
    {
        if (!m_open.empty())
            ++m_open.back().kept;
    }

    // A null in a container: left out, and in an object every earlier member of its key with it.
    void leaveOut(size_t keyAt, size_t at)
    {
        Open& parent = m_open.back();
        m_tape[at] = JsonValue::word('x', 1);
        if (!parent.object)
            return;
        const std::string_view name = valueAt(keyAt).text();
        for (size_t k = parent.at + 1; k < keyAt; k += 1 + valueAt(k + 1).span()) {
            if (typeAt(k + 1) == 'x' || valueAt(k).text() != name)
                continue;
            m_tape[k + 1] = JsonValue::word('x', valueAt(k + 1).span());
            --parent.kept;
        }
    }

    bool closeContainer(size_t i)
    {
        if (m_open.empty())
            return false;
        const Open done = m_open.back();
        m_open.pop_back();
        if (typeAt(i) != (done.object ? '}' : ']'))
            return false;
        const uint64_t span = i + 1 - done.at;
        if (span > JsonValue::SpanMask)
            return false;
        // simdjson's count saturates; so does the document's (its size() then counts by walking).
        const uint64_t count = std::min<uint64_t>(done.kept, JsonValue::CountLimit);
        m_tape[done.at] = JsonValue::word(done.object ? '{' : '[', span | count << 32);
        m_tape[i] = JsonValue::word(done.object ? '}' : ']', sourceSpan(done.cursor, done.object));
        return true;
    }

    // The address of the span of the container opened at structural position `from` and closed at
    // the current one, 0 where the positions do not hold its brackets.
    uint64_t sourceSpan(size_t from, bool object)
    {
        if (m_cursor >= m_structuralCount || from >= m_cursor || m_spanCount >= m_spanCapacity)
            return 0;
        const size_t first = m_structurals[from], last = m_structurals[m_cursor];
        if (last >= m_source.size() || first >= last || m_source[first] != (object ? '{' : '[') || m_source[last] != (object ? '}' : ']'))
            return 0;
        JsonValue::SourceSpan* span = m_spans + m_spanCount++;
        *span = { m_source.data() + first, last + 1 - first };
        const auto address = reinterpret_cast<uintptr_t>(span);
        return (address & ~JsonValue::AddressMask) == 0 ? address : 0;
    }

    // An object that is an element of an array member of the root object.
    bool isRowAt(size_t at) const { return typeAt(at) == '{' && m_open.size() == 2 && m_open.frames[0].object && !m_open.frames[1].object; }

    // An object that is a member of such an element that is an object.
    bool isPartAt(size_t at) const
    {
        return typeAt(at) == '{' && m_open.size() == 3 && m_open.frames[0].object && !m_open.frames[1].object && m_open.frames[2].object;
    }

    // Whether the object opened at the current structural position is the next of the rows found
    // before the second stage.
    bool atKnownRow() const
    {
        return m_nextKnownRow < m_knownRows.size() && m_cursor < m_structuralCount && m_structurals[m_cursor] == m_knownRows[m_nextKnownRow].open;
    }

    // The next of the rows found before the second stage (or part of one), opened at `at` (the
    // current structural position), which the second stage read as an empty object: its close put
    // right, so that it keeps its text; returns the word after its close, 0 when the text and the
    // tape do not line up. `end`: the tape's end.
    size_t passKnownRow(size_t at, size_t end)
    {
        const size_t first = m_structurals[m_cursor];
        const size_t length = m_knownRows[m_nextKnownRow++].length;
        if (length < 2 || length > m_source.size() - first || m_source[first + length - 1] != '}')
            return 0;
        // simdjson's opening word holds the word after its close, and the close the opening word.
        const size_t closeAt = static_cast<size_t>(m_tape[at] & JsonValue::SpanMask) - 1;
        if (closeAt != at + 1 || closeAt >= end || typeAt(closeAt) != '}' || (m_tape[closeAt] & JsonValue::PayloadMask) != at)
            return 0;
        const uint32_t last = static_cast<uint32_t>(first + length - 1);
        if (m_cursor + 1 >= m_structuralCount || m_structurals[m_cursor + 1] != last)
            return 0;
        keep();
        const size_t open = m_cursor++;
        m_tape[at] = JsonValue::word('{', 2);
        m_tape[closeAt] = JsonValue::word('}', sourceSpan(open, true));
        ++m_cursor;
        return closeAt + 1;
    }

    bool putText(size_t i)
    {
        const uint64_t offset = m_tape[i] & JsonValue::PayloadMask;
        const uint8_t* at = m_texts + offset;
        if ((reinterpret_cast<uintptr_t>(at) & ~JsonValue::AddressMask) != 0)
            return false;
        uint32_t length;
        std::memcpy(&length, at, sizeof length);
        m_tape[i] = JsonValue::word('"', JsonValue::textPayload(at, length));
        return true;
    }

    // A double whose value is whole is read from its text: an integer when the text is whole, a
    // double when it has a fraction other than zeros or an exponent. False when the text at the
    // current position is not this number, or the integer does not fit 64 bits.
    bool putDouble(size_t at)
    {
        double value;
        std::memcpy(&value, &m_tape[at + 1], sizeof value);
        if (std::trunc(value) != value)
            return true;
        if (m_cursor >= m_structuralCount || m_structurals[m_cursor] >= m_source.size())
            return false;
        std::string_view rest = m_source.substr(m_structurals[m_cursor]);
        std::string_view text = rest.substr(0, rest.find_first_not_of("0123456789+-.eE"));
        double written = 0;
        auto parsed = std::from_chars(text.data(), text.data() + text.size(), written);
        if (!isJsonNumber(text) || parsed.ec != std::errc() || written != value)
            return false;
        auto integer = integerPart(text);
        if (!integer)
            return true;
        const char* first = integer->data();
        const char* last = first + integer->size();
        if (integer->front() == '-') {
            int64_t number = 0;
            auto r = std::from_chars(first, last, number);
            if (r.ec != std::errc() || r.ptr != last)
                return false;
            m_tape[at] = JsonValue::word('l', JsonValue::SignedFlag);
            m_tape[at + 1] = static_cast<uint64_t>(number);
        } else {
            uint64_t number = 0;
            auto r = std::from_chars(first, last, number);
            if (r.ec != std::errc() || r.ptr != last)
                return false;
            m_tape[at] = JsonValue::word('u', 0);
            m_tape[at + 1] = number;
        }
        return true;
    }

    uint64_t* m_tape;
    const uint8_t* m_texts;
    std::string_view m_source;
    const uint32_t* m_structurals;
    size_t m_structuralCount;
    JsonValue::SourceSpan* m_spans;
    size_t m_spanCapacity;
    size_t m_spanCount = 0;
    const std::vector<KnownRow>& m_knownRows;
    size_t m_nextKnownRow = 0;
    // The containers open, innermost last (a fixed stack: at most maxDepth).
    struct OpenStack {
        std::array<Open, maxDepth> frames;
        size_t count = 0;
        bool empty() const { return count == 0; }
        size_t size() const { return count; }
        Open& back() { return frames[count - 1]; }
        void push_back(const Open& open) { frames[count++] = open; }
        void pop_back() { --count; }
    };
    OpenStack m_open;
    // The structural position of the value being read.
    size_t m_cursor = 0;
};

Result<JsonDocument> JsonDocument::parseVectorised(std::string_view text, const KnownTexts* known)
{
    auto document = parseTape(text, known);
    return document.ok() ? std::move(document) : parseOnDemand(text);
}

namespace {

// The pooled tape as a document's storage: back to the pool when the document goes.
struct TapeStorage final : JsonDocument::Storage {
    std::unique_ptr<PooledTape> tape;
    ~TapeStorage() override { PooledTape::giveBack(std::move(tape)); }
};

}

Result<JsonDocument> JsonDocument::parseTape(std::string_view text, const KnownTexts* known)
{
    const Error notRead { "kit.json", 2, "left to the on-demand reading" };
    if (text.size() >= std::numeric_limits<uint32_t>::max())
        return notRead;
    // One parser per thread, reused: its buffers grow to the largest answer read on that thread. So
    // do the pooled tape's padded copy of the text that simdjson reads (it reads a little past the
    // end) and its spans.
    thread_local simdjson::dom::parser parser;
    auto storage = std::make_unique<TapeStorage>();
    storage->tape = PooledTape::take();
    PooledTape& tape = *storage->tape;
    if (tape.sourceCapacity < text.size() + simdjson::SIMDJSON_PADDING) {
        tape.sourceCapacity = text.size() + simdjson::SIMDJSON_PADDING;
        tape.source = std::make_unique_for_overwrite<uint8_t[]>(tape.sourceCapacity);
    }
    if (!text.empty())
        std::memcpy(tape.source.get(), text.data(), text.size());
    std::memset(tape.source.get() + text.size(), 0, simdjson::SIMDJSON_PADDING);
    // With rows the reader knows, the two stages run apart: those rows are found between them and
    // the second stage reads none of their members.
    thread_local std::vector<KnownRow> knownRows;
    knownRows.clear();
    if (known) {
        const size_t capacity = std::max(text.size(), simdjson::dom::MINIMAL_DOCUMENT_CAPACITY);
        if (!parser.implementation || parser.capacity() < capacity) {
            if (parser.allocate(capacity, parser.max_depth()))
                return notRead;
        }
        if (tape.document.capacity() < capacity && tape.document.allocate(capacity))
            return notRead;
        auto& stages = *parser.implementation;
        if (stages.stage1(tape.source.get(), text.size(), simdjson::stage1_mode::regular))
            return notRead;
        const std::string_view copied(reinterpret_cast<const char*>(tape.source.get()), text.size());
        stages.n_structural_indexes = static_cast<uint32_t>(dropKnownRows(copied, stages.structural_indexes.get(), stages.n_structural_indexes, *known, knownRows));
        if (stages.stage2(tape.document))
            return notRead;
    } else {
        simdjson::dom::element root;
        if (parser.parse_into_document(tape.document, tape.source.get(), text.size(), false).get(root) || !parser.implementation)
            return notRead;
    }
    const size_t structuralCount = parser.implementation->n_structural_indexes;
    if (tape.spanCapacity < structuralCount / 2 + 1) {
        tape.spanCapacity = structuralCount / 2 + 1;
        tape.spans = std::make_unique_for_overwrite<JsonValue::SourceSpan[]>(tape.spanCapacity);
    }
    const std::string_view source(reinterpret_cast<const char*>(tape.source.get()), text.size());
    TapeReading reading(tape.document, source, parser.implementation->structural_indexes.get(), structuralCount, tape.spans.get(), tape.spanCapacity, knownRows);
    if (!reading.put())
        return notRead;
    const auto* first = reinterpret_cast<const JsonValue*>(storage->tape->document.tape.get() + 1);
    return JsonDocument(std::move(storage), first);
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

    Writer writer(Writer::Nulls::LeftOut, maxDepth);
    OnDemandReading reading(writer);
    od::json_type type;
    if (parsed.type().get(type))
        return notJson;
    if (type == od::json_type::object || type == od::json_type::array) {
        od::value value;
        if (parsed.get_value().get(value) || reading.readValue(value))
            return notJson;
        // Whatever follows the root container makes the text no JSON (a scalar root's reading
        // checks that itself).
        if (parsed.current_location().error() != simdjson::OUT_OF_BOUNDS)
            return notJson;
    } else {
        std::string_view token;
        if (parsed.raw_json_token().get(token) || reading.readScalar(parsed, type, token))
            return notJson;
        // Nothing but blanks after a scalar root.
        size_t end = static_cast<size_t>(token.data() - padded.data()) + trimmedToken(token).size();
        if (end > text.size() || text.find_first_not_of(" \t\n\r", end) != std::string_view::npos)
            return notJson;
    }
    return writer.finish();
}

}
