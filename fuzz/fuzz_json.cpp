// libFuzzer target: bytes as an answer's JSON text, read by both parts of the answer document's
// vector parse. Where the tape reading reads a text at all, it must read what the on-demand
// reading reads, or, for the few texts simdjson's on-demand reading refuses and its tape takes
// (a zero with an exponent beyond range), what the generic reader reads. The whole parse refuses
// only what the on-demand reading refuses. Every document read must also walk as it counts: a
// container's size is the number of children its walk gives, and an object's look-up of each of
// its keys finds the last member of that key (objects of a few dozen members). Every array and
// object the tape reading reads knows its text as sent: a piece of the bytes read, which reads as
// that same value. Read again knowing rows (the objects in arrays that are members of the root
// object), by their texts as read or by lengths the bytes make up, a document reads as the whole
// one does, except that a row may read as an object without members that keeps the row's text;
// and so may an object member of a row it does not know, known by its text (a part of some row).
#include "kit/base/JsonDocument.h"
#include "tests/support/TestHooks.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void checkWalks(const kit::JsonValue& root)
{
    std::vector<const kit::JsonValue*> pending { &root };
    std::string content;
    root.appendContent(content);
    while (!pending.empty()) {
        const kit::JsonValue* value = pending.back();
        pending.pop_back();
        if (!value->isArray() && !value->isObject())
            continue;
        size_t count = 0;
        for (auto it = value->begin(), last = value->end(); it != last; ++it) {
            ++count;
            pending.push_back(&*it);
            if (value->isObject() && value->size() <= 64) {
                const kit::JsonValue* lastOfKey = nullptr;
                for (auto other = value->begin(); other != last; ++other) {
                    if (other.key() == it.key())
                        lastOfKey = &*other;
                }
                if (value->find(it.key()) != lastOfKey)
                    std::abort();
            }
        }
        if (count != value->size())
            std::abort();
    }
}

// Each container's text as sent lies in the root's, which is `text` without the blanks around it,
// and reads as the container itself.
void checkSourceTexts(const kit::JsonValue& root, std::string_view text)
{
    if (!root.isArray() && !root.isObject())
        return;
    const std::string_view whole = root.sourceText();
    const size_t from = text.find_first_not_of(" \t\n\r");
    if (from == std::string_view::npos || whole != text.substr(from, text.find_last_not_of(" \t\n\r") + 1 - from))
        std::abort();
    std::vector<const kit::JsonValue*> pending { &root };
    while (!pending.empty()) {
        const kit::JsonValue* value = pending.back();
        pending.pop_back();
        if (!value->isArray() && !value->isObject())
            continue;
        const std::string_view source = value->sourceText();
        if (source.empty() || source.data() < whole.data() || source.data() + source.size() > whole.data() + whole.size())
            std::abort();
        auto again = kit::JsonDocument::parse(source);
        std::string expected, read;
        value->appendContent(expected);
        if (!again.ok() || (again->root().appendContent(read), read != expected))
            std::abort();
        for (const auto& child : *value)
            pending.push_back(&child);
    }
}

// Knows the rows of a document read before, by place, or claims lengths taken from `lengths`; and
// the object members of its rows, by text, under any key but "x".
struct KnownRows : kit::JsonDocument::KnownTexts {
    std::vector<std::string_view> rows;
    std::vector<std::string_view> parts;
    std::string_view lengths;
    bool rowsKnown = true;
    size_t knownLength(size_t index, std::string_view rest) const override
    {
        if (!rowsKnown)
            return 0;
        if (!lengths.empty())
            return static_cast<uint8_t>(lengths[index % lengths.size()]) % (rest.size() + 1);
        return index < rows.size() && rest.starts_with(rows[index]) ? rows[index].size() : 0;
    }
    bool mayKnowPart(std::string_view key) const override { return key != "x"; }
    bool knowsPart(size_t, std::string_view, std::string_view text) const override { return std::find(parts.begin(), parts.end(), text) != parts.end(); }
};

void checkKnowing(const kit::JsonDocument& whole, std::string_view text, std::string_view lengths, bool rowsKnown)
{
    const kit::JsonValue& root = whole.root();
    KnownRows known;
    known.lengths = lengths;
    known.rowsKnown = rowsKnown;
    if (root.isObject()) {
        for (const auto& member : root) {
            if (!member.isArray())
                continue;
            size_t index = 0;
            for (const auto& row : member) {
                if (known.rows.size() <= index)
                    known.rows.resize(index + 1);
                if (row.isObject())
                    known.rows[index] = row.sourceText();
                for (const auto& part : row) {
                    if (row.isObject() && part.isObject() && known.parts.size() < 256)
                        known.parts.push_back(part.sourceText());
                }
                ++index;
            }
        }
    }
    auto knowing = kit::JsonDocument::parseKnowing(text, &known);
    if (!knowing.ok())
        std::abort();
    checkWalks(knowing->root());
    // Value by value as the whole document, but for rows left unread.
    std::vector<std::pair<const kit::JsonValue*, const kit::JsonValue*>> pending { { &root, &knowing->root() } };
    while (!pending.empty()) {
        auto [a, b] = pending.back();
        pending.pop_back();
        if (a->isObject() && b->isObject() && b->empty() && !a->empty() && a->sourceText() == b->sourceText() && !b->sourceText().empty())
            continue;
        if (a->kind() != b->kind() || a->size() != b->size())
            std::abort();
        if (!a->isArray() && !a->isObject()) {
            if (a->toJson() != b->toJson())
                std::abort();
            continue;
        }
        for (auto x = a->begin(), y = b->begin(), last = a->end(); x != last; ++x, ++y) {
            if (x.key() != y.key())
                std::abort();
            pending.push_back({ &*x, &*y });
        }
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!kit::TestHooks::vectorParseAvailable())
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto onDemand = kit::TestHooks::parseJsonDocumentOnDemand(text);
    auto tape = kit::TestHooks::parseJsonDocumentFromTape(text);
    auto whole = kit::JsonDocument::parse(text);
    if (onDemand.ok() && !whole.ok())
        std::abort();
    if (tape.ok()) {
        auto generic = kit::TestHooks::parseJsonDocumentGenerically(text);
        auto& other = onDemand.ok() ? onDemand : generic;
        if (!other.ok() || tape->toJson() != other->toJson())
            std::abort();
        checkWalks(tape->root());
        checkSourceTexts(tape->root(), text);
    }
    if (onDemand.ok())
        checkWalks(onDemand->root());
    if (whole.ok()) {
        checkKnowing(*whole, text, {}, true);
        checkKnowing(*whole, text, text.substr(0, 16), true);
        checkKnowing(*whole, text, {}, false);
    }
    return 0;
}
