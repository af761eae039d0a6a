#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kit {

// True when the bytes are well-formed UTF-8: no stray continuation bytes, no truncated or overlong
// sequences, no surrogates, nothing past U+10FFFF.
bool isValidUtf8(std::string_view);

// The text with every byte that is not part of a well-formed UTF-8 sequence replaced by U+FFFD.
// Valid text comes back unchanged.
std::string replacingInvalidUtf8(std::string_view);

// White space and line breaks are the characters of Unicode's White_Space set: the space, tabs and
// line breaks, the no-break space U+00A0, the spaces of every width (U+2000..U+200A, U+202F,
// U+205F), the ideographic space U+3000 a Chinese keyboard types, U+0085 and the line and paragraph
// separators. Bytes that are not well-formed UTF-8 count as content.
bool isWhitespaceOrNewline(char32_t);
// The text without the white space and line breaks at its ends.
std::string_view trimmingWhitespaceAndNewlines(std::string_view);
// Whether the text is empty or holds only white space and line breaks.
bool isBlank(std::string_view);

// The text as far as it can be shown: at most `maximumCharacters` characters (code points), cut
// before a character that continues the one before it (a combining mark, the rest of an emoji)
// where there is such a place, with "…" after the cut. Shorter text comes back whole. Bytes that
// are not well-formed UTF-8 count one character each. Only the start of the text is read.
std::string displayPrefix(std::string_view, size_t maximumCharacters);

}
