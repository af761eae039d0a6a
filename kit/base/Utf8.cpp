#include "kit/base/Utf8.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace kit {

namespace {

// The length of the well-formed sequence starting at `at`, or 0 when the byte there starts none.
size_t sequenceLength(std::string_view text, size_t at)
{
    auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    uint8_t lead = byte(at);
    if (lead < 0x80)
        return 1;
    size_t length;
    uint8_t low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // overlong
        else if (lead == 0xED)
            high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90; // overlong
        else if (lead == 0xF4)
            high = 0x8F; // past U+10FFFF
    } else
        return 0;
    if (text.size() - at < length)
        return 0;
    if (byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

}

bool isValidUtf8(std::string_view text)
{
    for (size_t at = 0; at < text.size();) {
        size_t length = sequenceLength(text, at);
        if (!length)
            return false;
        at += length;
    }
    return true;
}

std::string replacingInvalidUtf8(std::string_view text)
{
    if (isValidUtf8(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t at = 0; at < text.size();) {
        size_t length = sequenceLength(text, at);
        if (length) {
            out.append(text.substr(at, length));
            at += length;
        } else {
            out += "\xEF\xBF\xBD";
            ++at;
        }
    }
    return out;
}

namespace {

// The code point starting at byte `at` (advanced past it), or a negative value for a byte that
// starts no well-formed sequence (advanced by one).
UChar32 nextCodePoint(std::string_view text, size_t& at)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(std::min<size_t>(text.size(), INT32_MAX));
    auto offset = static_cast<int32_t>(at);
    UChar32 c = 0;
    U8_NEXT(bytes, offset, length, c);
    at = static_cast<size_t>(offset);
    return c;
}

// The last place at or before `cut` where one character ends and the next begins, in the text
// cut after the character at `cut`; `cut` itself when it is one or when there is none before it.
size_t characterBoundary(std::string_view text, size_t cut)
{
    size_t after = cut;
    nextCodePoint(text, after);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !characters)
        return cut;
    UText* region = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(after), &status);
    if (U_FAILURE(status))
        return cut;
    characters->setText(region, status);
    size_t boundary = cut;
    if (U_SUCCESS(status) && !characters->isBoundary(static_cast<int32_t>(cut))) {
        int32_t before = characters->preceding(static_cast<int32_t>(cut));
        if (before > 0)
            boundary = static_cast<size_t>(before);
    }
    utext_close(region);
    return boundary;
}

}

bool isWhitespaceOrNewline(char32_t c)
{
    return c <= 0x10FFFF && u_isUWhiteSpace(static_cast<UChar32>(c));
}

std::string_view trimmingWhitespaceAndNewlines(std::string_view text)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t next = start;
        UChar32 c = nextCodePoint(text, next);
        if (c < 0 || !isWhitespaceOrNewline(static_cast<char32_t>(c)))
            break;
        start = next;
    }
    // The end of the last character that is content.
    size_t end = start;
    for (size_t at = start; at < text.size();) {
        UChar32 c = nextCodePoint(text, at);
        if (c < 0 || !isWhitespaceOrNewline(static_cast<char32_t>(c)))
            end = at;
    }
    return text.substr(start, end - start);
}

bool isBlank(std::string_view text)
{
    return trimmingWhitespaceAndNewlines(text).empty();
}

std::string displayPrefix(std::string_view text, size_t maximumCharacters)
{
    size_t at = 0;
    for (size_t count = 0; count < maximumCharacters && at < text.size(); ++count)
        nextCodePoint(text, at);
    if (at >= text.size())
        return std::string(text);
    return std::string(text.substr(0, characterBoundary(text, at))) + "\u2026";
}

}
