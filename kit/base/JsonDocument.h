#pragma once

#include "kit/base/Json.h"
#include "kit/base/JsonValue.h"
#include "kit/base/Result.h"

#include <memory>
#include <string_view>

namespace kit {

// A read-only JSON document for reading answers into models: one tape of words (see JsonValue)
// and the texts it points at. Not copyable; moving keeps every JsonValue pointer valid. Not
// thread-safe to build, safe to read from any one thread at a time after.
//
// An answer is read by simdjson into its tape, and the document is that tape itself, put right in
// one pass: texts found by address, whole numbers written with a fraction of zeros made integers,
// nulls marked as left out. Nothing of it is copied. Only where that pass cannot tell exactly
// (integers beyond 64 bits) does the on-demand reading write a tape of its own, as the generic
// reading of processors without simdjson's instructions and fromJson() do.
class JsonDocument {
public:
    JsonDocument();
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;
    ~JsonDocument();

    // Parses an answer's text (the rules of kit::parseJson for numbers: a number whole by its text
    // reads as an integer, one beyond 64 bits as its integer digits). Nulls are left out: a null
    // element of an array is dropped, an object member that is null is absent (also when an
    // earlier member had the same key). Nesting deeper than maxDepth is an error. An error (never
    // an exception) for text that is not JSON.
    static constexpr size_t maxDepth = 512;
    static Result<JsonDocument> parse(std::string_view text);

    // The texts of rows a reader has read before, which a parse need not read again: a feed that
    // sends most of its rows as it did before is read by the rows that changed.
    class KnownTexts {
    public:
        virtual ~KnownTexts() = default;
        // The length of a known text that `rest` begins with, or 0. `rest`: the answer's text from
        // the opening bracket of the object that is element `index` (nulls not counted) of an array
        // that is a member of the root object. A known text is the whole text (sourceText()) of
        // such an object read before.
        virtual size_t knownLength(size_t index, std::string_view rest) const = 0;
        // What it may know besides: parts of the rows it does not know. A part is an object member
        // of such a row (an object that is an element of an array member of the root object); one
        // it knows is read, by the vector reading only, as an object without members (each left
        // out) whose sourceText() is its text, and simdjson's second stage never reads its members.
        // Whether the object members sent under `key` may be known parts (by default none).
        virtual bool mayKnowPart(std::string_view) const { return false; }
        // Whether `text`, the whole text of an object member `key` of element `index` (nulls not
        // counted), is a known part: the text of one read before.
        virtual bool knowsPart(size_t, std::string_view, std::string_view) const { return false; }
    };
    // The same, except that an element `known` knows may read as an object without members (each
    // left out), whose sourceText() is its text: the reader knows what it holds. Only the vector
    // reading does so, asking between simdjson's two stages, so that the second never reads such
    // an element's members; every element it does not know, and every element where it could not make
    // sure the text is that one, is read in full. Without `known`, parse().
    static Result<JsonDocument> parseKnowing(std::string_view text, const KnownTexts* known);
    // The same values as a kit::Json, nulls included.
    static JsonDocument fromJson(const Json&);

    const JsonValue& root() const { return *m_root; }
    Json toJson() const;

    // Where a document's words and texts live: simdjson's document (kept in a pool for the next
    // answer) or a tape written by the other readings.
    struct Storage {
        virtual ~Storage() = default;
    };
    // Writes a tape value by value (kit/base/JsonDocumentWriter.h).
    class Writer;

private:
    class TapeReading;
    static bool vectorParseAvailable();
    // The parse with simdjson's vector kernel; only on processors that have its instructions. The
    // document is simdjson's tape put right; what the tape cannot tell exactly (integers beyond 64
    // bits) and any error are read again by the on-demand reading, which decides.
    static Result<JsonDocument> parseVectorised(std::string_view text, const KnownTexts* known);
    static Result<JsonDocument> parseTape(std::string_view text, const KnownTexts* known);
    static Result<JsonDocument> parseOnDemand(std::string_view text);
    // The same reading through kit::parseJson, for processors without those instructions.
    static Result<JsonDocument> parseGenerically(std::string_view text);

    JsonDocument(std::unique_ptr<Storage>, const JsonValue* root);

    friend class TestHooks;

    std::unique_ptr<Storage> m_storage;
    const JsonValue* m_root;
};

}
