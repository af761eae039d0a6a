#pragma once

#include "kit/ui/EditableText.h"

#include <string>

// The rules the writing screens (the comment editors, feedback, the post title) apply to their text.
class TextInputRules {
public:
    // Whether an edit replacing `range` of `current` with `replacement` leaves a text of at most
    // `maximumLength` UTF-16 units: the length after the edit (current − replaced + inserted)
    // counts, so replacing a selection with something shorter is always accepted, and one that
    // would pass the limit is refused whole. Only the part of the range within the text counts.
    static bool isWithinLimit(const std::string& current, kit::TextRange range, const std::string& replacement, long maximumLength);
    // Whether the text holds more than white space and line breaks (those of every width, the
    // no-break and the ideographic space too: kit::isBlank).
    static bool hasContent(const std::string& text);
};
