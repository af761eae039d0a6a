#pragma once

#include <cstddef>
#include <string_view>

namespace kit {

// What a reader that knows rows (JsonDocument::KnownTexts) may know besides: parts of the rows it
// does not know. A part is an object member of such a row (an object that is an element of an array
// member of the root object); one it knows is read, by the vector reading only, as an object
// without members (each left out) whose sourceText() is its text, and simdjson's second stage never
// reads its members. A KnownTexts that is also a JsonKnownParts is asked about parts.
class JsonKnownParts {
public:
    virtual ~JsonKnownParts() = default;
    // Whether the object members sent under `key` may be known parts.
    virtual bool mayKnowPart(std::string_view key) const = 0;
    // Whether `text`, the whole text of an object member `key` of element `index` (nulls not
    // counted), is a known part: the text of one read before.
    virtual bool knowsPart(size_t index, std::string_view key, std::string_view text) const = 0;
};

}
