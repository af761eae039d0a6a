/*
 * Edits text held as UTF-16 units and rebuilds a UTF-8 copy after each edit, so text() can hand
 * out a reference. Ranges coming in pass through normalized before they index the units. Both
 * setText and replace finish by collapsing the selection to a caret, so no old selection outlives
 * the text it was made for.
 */
#include "kit/ui/EditableText.h"

#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <algorithm>

namespace kit {

namespace {

std::u16string toUnits(std::string_view utf8)
{
    auto s = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    return std::u16string(s.getBuffer(), static_cast<size_t>(s.length()));
}

std::string toUtf8(std::u16string_view units)
{
    std::string out;
    // This constructor aliases the units instead of copying them; false says they need not be
    // null-terminated.
    icu::UnicodeString(false, units.data(), static_cast<int32_t>(units.size())).toUTF8String(out);
    return out;
}

}

long EditableText::utf16Length(std::string_view utf8)
{
    return static_cast<long>(toUnits(utf8).size());
}

void EditableText::setText(std::string_view text)
{
    m_units = toUnits(text);
    updateText();
    m_selection = { length(), 0 };
}

void EditableText::updateText()
{
    m_text = toUtf8(m_units);
}

TextRange EditableText::normalized(TextRange range) const
{
    long n = length();
    long start = std::clamp(range.location, 0L, n);
    // With 5 units, {3, 10} becomes {3, 2} and {-2, 4} becomes {0, 2}; a negative length counts as
    // 0.
    long end = std::clamp(range.location + std::max(0L, range.length), start, n);
    // A boundary inside a surrogate pair moves outwards.
    if (start > 0 && start < n && U16_IS_TRAIL(m_units[static_cast<size_t>(start)]) && U16_IS_LEAD(m_units[static_cast<size_t>(start - 1)]))
        --start;
    // A caret inside a pair therefore grows into a selection of it: {1, 0} in a lone two-unit
    // character gives {0, 2}.
    if (end > 0 && end < n && U16_IS_TRAIL(m_units[static_cast<size_t>(end)]) && U16_IS_LEAD(m_units[static_cast<size_t>(end - 1)]))
        ++end;
    return { start, end - start };
}

void EditableText::setSelectedRange(TextRange range)
{
    m_selection = normalized(range);
}

std::optional<TextRange> EditableText::rangeForDeleteBackward() const
{
    if (m_selection.length > 0)
        return m_selection;
    if (m_selection.location == 0)
        return std::nullopt;
    // One unit is enough to ask for: with the caret at 2 after a two-unit character, {1, 1} widens
    // to {0, 2}.
    return normalized({ m_selection.location - 1, 1 });
}

void EditableText::replace(TextRange range, std::string_view replacement)
{
    range = normalized(range);
    auto inserted = toUnits(replacement);
    m_units.replace(static_cast<size_t>(range.location), static_cast<size_t>(range.length), inserted);
    updateText();
    m_selection = { range.location + static_cast<long>(inserted.size()), 0 };
}

std::string EditableText::substring(TextRange range) const
{
    range = normalized(range);
    return toUtf8(std::u16string_view(m_units).substr(static_cast<size_t>(range.location), static_cast<size_t>(range.length)));
}

}
