// libFuzzer target: bytes as an answer's JSON text, read by both parts of the answer document's
// vector parse. Where the tape reading reads a text at all, it must read what the on-demand
// reading reads, or, for the few texts simdjson's on-demand reading refuses and its tape takes
// (a zero with an exponent beyond range), what the generic reader reads. The whole parse refuses
// only what the on-demand reading refuses. Every document read must also walk as it counts: a
// container's size is the number of children its walk gives, and an object's look-up of each of
// its keys finds the last member of that key (objects of a few dozen members). Every array and
// object the tape reading reads knows its text as sent: a piece of the bytes read, which reads as
// that same value.
#include "kit/base/JsonDocument.h"
#include "tests/support/TestHooks.h"

#include <nlohmann/json.hpp>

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
    return 0;
}
