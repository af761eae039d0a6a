// libFuzzer target: bytes as an answer's JSON text, read by both parts of the answer document's
// vector parse. The tape reading, where it reads a text at all, must read what the on-demand
// reading reads, and the whole parse must accept exactly what the on-demand reading accepts.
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
    if (whole.ok() != onDemand.ok())
        std::abort();
    if (tape.ok() && (!onDemand.ok() || tape->toJson() != onDemand->toJson()))
        std::abort();
    return 0;
}
