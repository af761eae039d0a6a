#pragma once

#include "kit/base/Json.h"
#include "kit/base/JsonValue.h"
#include "kit/base/Result.h"

#include <memory>
#include <string_view>
#include <vector>

namespace kit {

// A read-only JSON document in one block of values and one block of texts, for reading answers
// into models. Not copyable; moving keeps every JsonValue pointer valid. Not thread-safe to build,
// safe to read from any one thread at a time after.
class JsonDocument {
public:
    JsonDocument();
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;
    ~JsonDocument();

    // Parses an answer's text (the rules of kit::parseJson for numbers: a number whole by its text
    // reads as an integer, one beyond 64 bits as its integer digits). Nulls are left out while the
    // document is built: a null element of an array is dropped, an object member that is null is
    // absent (also when an earlier member had the same key). Nesting deeper than maxDepth is an
    // error. An error (never an exception) for text that is not JSON.
    static constexpr size_t maxDepth = 512;
    static Result<JsonDocument> parse(std::string_view text);
    // The same values as a kit::Json, nulls included.
    static JsonDocument fromJson(const Json&);

    const JsonValue& root() const;
    Json toJson() const;

private:
    class Builder;
    class TapeBuilder;
    static bool vectorParseAvailable();
    // A text block for every text of an input of `capacity` bytes (texts and keys are never longer
    // unescaped than written), made this document's.
    char* makeTextBlock(size_t capacity);
    // Turns each container's index of its first child, which the builders set, into its pointer.
    void linkChildren();
    // The parse with simdjson's vector kernel; only on processors that have its instructions. The
    // document is built from simdjson's tape; what the tape cannot tell exactly (integers beyond 64
    // bits) and any error are read again by the on-demand reading, which decides.
    static Result<JsonDocument> parseVectorised(std::string_view text);
    static Result<JsonDocument> parseTape(std::string_view text);
    static Result<JsonDocument> parseOnDemand(std::string_view text);
    // The same reading through kit::parseJson, for processors without those instructions.
    static Result<JsonDocument> parseGenerically(std::string_view text);

    friend class TestHooks;

    // Every container's children follow one another; the root may stand anywhere.
    std::vector<JsonValue> m_nodes;
    std::unique_ptr<char[]> m_texts;
    size_t m_root = 0;
};

}
