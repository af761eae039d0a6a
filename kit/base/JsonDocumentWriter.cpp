/*
 * Builds a JSON document as a flat tape of 64-bit words, with the texts in a separate byte block.
 * Calls come in document order: a key directly before each object member's value, and a close for
 * each successful open. Values pass through kept(), which credits them to the innermost open
 * container; close() then writes the totals back into the opening word. finish() turns text
 * offsets into addresses and moves both buffers into the document, which leaves the writer spent.
 */
#include "kit/base/JsonDocumentWriter.h"

#include <bit>
#include <cstring>

namespace kit {

namespace {

// A document's words and texts as the writer made them.
struct WrittenTape final : JsonDocument::Storage {
    std::vector<uint64_t> tape;
    // String words on the tape point into this block, so it must not reallocate once finish() has
    // run.
    std::vector<uint8_t> texts;
};

}

JsonDocument::Writer::Writer(Nulls nulls, size_t maximumDepth)
    : m_nulls(nulls)
    , m_maximumDepth(maximumDepth)
{
    // Word 0 is held for the root word, so the first value lands at index 1; finish() fills in the
    // size.
    m_tape.push_back(JsonValue::word('r', 0));
}

uint64_t JsonDocument::Writer::textWord(std::string_view text)
{
    // The offset of its length for now: finish() turns it into the address.
    const size_t at = m_texts.size();
    const uint32_t length = static_cast<uint32_t>(text.size());
    // The resize zero-fills, which leaves a terminator after the bytes. "ab" takes 4 + 2 + 1 = 7
    // bytes, so a following length can be unaligned and is copied with memcpy.
    m_texts.resize(at + sizeof length + text.size() + 1);
    std::memcpy(m_texts.data() + at, &length, sizeof length);
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!text.empty())
        std::memcpy(m_texts.data() + at + sizeof length, text.data(), text.size());
    return JsonValue::word('"', at | std::min<uint64_t>(text.size(), JsonValue::ShortTextLimit) << 48);
}

void JsonDocument::Writer::key(std::string_view name)
{
    // Taken before the push, so it is the index of the key's own word; the member's value starts
    // one further on.
    m_pendingKey = m_tape.size();
    m_tape.push_back(textWord(name));
}

void JsonDocument::Writer::kept()
{
    // The root value has no container to count it.
    if (m_open.empty())
        return;
    Open& parent = m_open.back();
    ++parent.kept;
    if (parent.object)
        m_keys.push_back(m_pendingKey);
    m_pendingKey = NoKey;
}

void JsonDocument::Writer::value(uint64_t word)
{
    m_tape.push_back(word);
    kept();
}

void JsonDocument::Writer::value(uint64_t word, uint64_t next)
{
    m_tape.push_back(word);
    m_tape.push_back(next);
    kept();
}

void JsonDocument::Writer::null()
{
    // A null at the root stays even when nulls are dropped, so the document still has a value.
    if (m_nulls == Nulls::Kept || m_open.empty()) {
        value(JsonValue::word('n', 0));
        return;
    }
    Open& parent = m_open.back();
    if (!parent.object)
        return; // an array's null element is dropped
    // An object's null member is absent, and so is every earlier member of its key.
    const size_t keyAt = m_pendingKey;
    m_pendingKey = NoKey;
    // Texts are still offsets: compare them through the block.
    auto textAt = [&](size_t wordAt) {
        const uint64_t offset = m_tape[wordAt] & JsonValue::AddressMask;
        uint32_t length;
        std::memcpy(&length, m_texts.data() + offset, sizeof length);
        return std::string_view(reinterpret_cast<const char*>(m_texts.data() + offset + sizeof length), length);
    };
    const std::string_view removed = textAt(keyAt);
    // Starting at keysFrom leaves out the keys of enclosing objects. In {"a":1,"a":null} the first
    // member goes too, and the count returns to 0; an "a" written later would stay.
    for (size_t i = parent.keysFrom; i < m_keys.size(); ++i) {
        if (m_keys[i] == NoKey || textAt(m_keys[i]) != removed)
            continue;
        uint64_t& word = m_tape[m_keys[i] + 1];
        const size_t span = reinterpret_cast<const JsonValue*>(&word)->span();
        // Overwriting in place moves no words, so the indexes in m_keys and m_open stay right.
        word = JsonValue::word('x', span);
        // Cleared so that another null for this key can't lower the count twice.
        m_keys[i] = NoKey;
        --parent.kept;
    }
    m_tape.resize(keyAt);
}

void JsonDocument::Writer::boolean(bool flag)
{
    value(JsonValue::word(flag ? 't' : 'f', 0));
}

void JsonDocument::Writer::signedInteger(int64_t number)
{
    value(JsonValue::word('l', JsonValue::SignedFlag), static_cast<uint64_t>(number));
}

void JsonDocument::Writer::unsignedInteger(uint64_t number)
{
    value(JsonValue::word('u', 0), number);
}

void JsonDocument::Writer::number(double number)
{
    value(JsonValue::word('d', 0), std::bit_cast<uint64_t>(number));
}

void JsonDocument::Writer::string(std::string_view text)
{
    value(textWord(text));
}

bool JsonDocument::Writer::open(char type)
{
    if (m_open.size() >= m_maximumDepth)
        return false;
    const size_t at = m_tape.size();
    m_tape.push_back(JsonValue::word(type, 0));
    // Must run before the push below: the container counts in its parent, and its key must lie
    // below its own keysFrom.
    kept();
    m_open.push_back({ at, type == '{', 0, m_keys.size() });
    return true;
}

bool JsonDocument::Writer::openArray()
{
    return open('[');
}

bool JsonDocument::Writer::openObject()
{
    return open('{');
}

void JsonDocument::Writer::close()
{
    Open done = m_open.back();
    m_open.pop_back();
    m_tape.push_back(JsonValue::word(done.object ? '}' : ']', 0));
    // Includes both brackets: [1,2] has two brackets and two numbers of two words, so the span is
    // 6 and the count 2.
    const uint64_t span = m_tape.size() - done.at;
    const uint64_t count = std::min<uint64_t>(done.kept, JsonValue::CountLimit);
    m_tape[done.at] = JsonValue::word(done.object ? '{' : '[', span | count << 32);
    m_keys.resize(done.keysFrom);
}

JsonDocument JsonDocument::Writer::finish()
{
    auto storage = std::make_unique<WrittenTape>();
    if (m_tape.size() < 2)
        m_tape.push_back(JsonValue::word('n', 0));
    storage->tape = std::move(m_tape);
    storage->texts = std::move(m_texts);
    // The texts' block stays where it is now: their offsets become addresses.
    auto& tape = storage->tape;
    const uint8_t* texts = storage->texts.data();
    for (size_t i = 1; i < tape.size();) {
        const char type = static_cast<char>(tape[i] >> JsonValue::TypeShift);
        if (type == '"') {
            const uint64_t payload = tape[i] & JsonValue::PayloadMask;
            // The bits above the address, which hold the capped length, are carried over
            // unchanged.
            const uint64_t offset = payload & JsonValue::AddressMask;
            tape[i] = JsonValue::word('"', reinterpret_cast<uintptr_t>(texts + offset) | (payload & ~JsonValue::AddressMask));
        }
        // Numbers take two words; what was left out is never read.
        if (type == 'l' || type == 'u' || type == 'd')
            i += 2;
        else if (type == 'x')
            i += tape[i] & JsonValue::SpanMask;
        else
            ++i;
    }
    tape[0] = JsonValue::word('r', tape.size());
    const auto* root = reinterpret_cast<const JsonValue*>(tape.data() + 1);
    return JsonDocument(std::move(storage), root);
}

}
