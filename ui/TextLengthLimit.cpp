#include "ui/TextLengthLimit.h"

#include <algorithm>

bool TextLengthLimit::allowsEdit(const std::string& current, kit::TextRange range, const std::string& replacement, long maximum)
{
    const long length = kit::EditableText::utf16Length(current);
    // Only the part of the range that lies within the text is replaced.
    const long start = std::clamp(range.location, 0L, length);
    const long replaced = std::clamp(range.end(), start, length) - start;
    return length - replaced + kit::EditableText::utf16Length(replacement) <= maximum;
}
