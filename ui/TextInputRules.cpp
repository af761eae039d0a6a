/*
 * Checks a proposed edit against a length limit, and a text for being more than blank, keeping no
 * state.
 */
#include "ui/TextInputRules.h"

#include "kit/base/Utf8.h"

#include <algorithm>

bool TextInputRules::isWithinLimit(const std::string& current, kit::TextRange range, const std::string& replacement, long maximumLength)
{
    const long length = kit::EditableText::utf16Length(current);
    const long start = std::clamp(range.location, 0L, length);
    // With 10 units and a range from 8 to 15, start is 8 and 2 units are replaced.
    const long replaced = std::clamp(range.end(), start, length) - start;
    return length - replaced + kit::EditableText::utf16Length(replacement) <= maximumLength;
}

bool TextInputRules::hasContent(const std::string& text)
{
    return !kit::isBlank(text);
}
