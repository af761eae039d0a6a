#pragma once

#include "kit/ui/EditableText.h"

#include <string>

// The length limit of the app's text inputs, in UTF-16 units: an edit is measured by the text it
// leaves (the current length, less the replaced range, plus the inserted text), so deleting, or
// replacing a selection with something no longer, is always accepted, and an edit that would pass
// the limit is refused whole, never cut.
class TextLengthLimit {
public:
    // Whether replacing `range` of `current` with `replacement` keeps the text within `maximum`
    // (the range is clamped to the text).
    static bool allowsEdit(const std::string& current, kit::TextRange range, const std::string& replacement, long maximum);
};
