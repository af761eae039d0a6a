// libFuzzer target: bytes as an answer's JSON text, read by both parts of the answer document's
// vector parse. Where the tape reading reads a text at all, it must read what the on-demand
// reading reads, or, for the few texts simdjson's on-demand reading refuses and its tape takes
// (a zero with an exponent beyond range), what the generic reader reads. The whole parse refuses
// only what the on-demand reading refuses.
#include "kit/base/JsonDocument.h"
#include "tests/support/TestHooks.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string_view>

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
    }
    return 0;
}
