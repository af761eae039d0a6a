/*
 * Computes text sizes from font sizes alone, without consulting real glyph shapes. sizeOfText()
 * decodes the runs into glyphs, gathers them until a line break, and has layParagraph() cut each
 * paragraph greedily into lines that collect in one vector. After the line limit is applied, the
 * widest line gives the width and the summed line heights give the height.
 */
#include "tests/support/DeterministicTextMeasurer.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <vector>

namespace kit {

namespace {

struct Glyph {
    double width;
    double fontSize;
    bool blank;
    bool ascii;
};

struct Line {
    double width = 0;
    double fontSize = 0;
};

// Lays one paragraph (no line breaks inside) into lines.
void layParagraph(const std::vector<Glyph>& glyphs, double emptyFontSize, double maxWidth, std::vector<Line>& lines)
{
    // An empty paragraph still takes a line, as high as the font of its "\n" asks: "a\n\nb" has
    // three lines.
    if (glyphs.empty()) {
        lines.push_back({ 0, emptyFontSize });
        return;
    }
    // Measures glyphs [from, to) as a line. Trailing blanks add no width, but their font size
    // still counts towards the height.
    auto lineOf = [&](size_t from, size_t to) {
        Line line;
        size_t end = to;
        while (end > from && glyphs[end - 1].blank)
            --end;
        for (size_t i = from; i < to; ++i) {
            if (i < end)
                line.width += glyphs[i].width;
            line.fontSize = std::max(line.fontSize, glyphs[i].fontSize);
        }
        return line;
    };
    // A break is allowed before glyph i when it follows a blank, or when either side is non-ASCII.
    auto breakBefore = [&](size_t i) {
        if (i == 0)
            return false;
        const Glyph& prev = glyphs[i - 1];
        const Glyph& cur = glyphs[i];
        if (cur.blank)
            return false;
        return prev.blank || !prev.ascii || !cur.ascii;
    };
    size_t start = 0;
    // Equal to `start` as long as the current line has no place to break.
    size_t lastBreak = 0;
    double width = 0; // of glyphs [start, i) without trailing blanks
    double pendingBlanks = 0;
    size_t i = 0;
    while (i < glyphs.size()) {
        const Glyph& g = glyphs[i];
        if (i > start && breakBefore(i))
            lastBreak = i;
        if (g.blank) {
            pendingBlanks += g.width;
            ++i;
            continue;
        }
        // "ab cd" in 12 pt at width 24: "c" brings the line to 12 + 6 + 6 = 24 and fits, "d" would
        // make 30, so the cut falls before "c" and both lines are 12 wide. Testing i > start
        // leaves at least one glyph on a line; otherwise a width below one glyph would loop
        // forever.
        if (i > start && width + pendingBlanks + g.width > maxWidth) {
            size_t cut = lastBreak > start ? lastBreak : i;
            lines.push_back(lineOf(start, cut));
            start = cut;
            lastBreak = start;
            // Goes back to the cut, so glyphs already measured after the break are counted again
            // on the new line.
            i = start;
            width = 0;
            pendingBlanks = 0;
            continue;
        }
        width += pendingBlanks + g.width;
        pendingBlanks = 0;
        ++i;
    }
    lines.push_back(lineOf(start, glyphs.size()));
}

}

Size DeterministicTextMeasurer::sizeOfText(const AttributedString& text, double maxWidth, int maximumNumberOfLines) const
{
    const double defaultSize = Font().pointSize();
    std::vector<Line> lines;
    // Kept across runs: a paragraph ends at "\n", not where the font changes, so one line can mix
    // sizes.
    std::vector<Glyph> paragraph;
    double lastSize = defaultSize;
    bool sawText = false;
    bool endsWithBreak = false;
    for (const auto& run : text.runs()) {
        double size = run.attributes.font ? run.attributes.font->pointSize() : defaultSize;
        const auto* bytes = reinterpret_cast<const uint8_t*>(run.text.data());
        int32_t length = static_cast<int32_t>(run.text.size());
        int32_t offset = 0;
        while (offset < length) {
            UChar32 c;
            U8_NEXT(bytes, offset, length, c);
            sawText = true;
            lastSize = size;
            if (c == '\n') {
                layParagraph(paragraph, size, maxWidth, lines);
                paragraph.clear();
                endsWithBreak = true;
                continue;
            }
            endsWithBreak = false;
            // U8_NEXT gives a negative value for malformed UTF-8, which therefore counts as a
            // full-width, non-ASCII character.
            bool ascii = c >= 0 && c < 0x80;
            paragraph.push_back({ ascii ? size / 2 : size, size, c == ' ' || c == '\t', ascii });
        }
    }
    // Text without a character takes no line, whereas a lone "\n" takes one.
    if (!sawText)
        return {};
    if (!endsWithBreak)
        layParagraph(paragraph, lastSize, maxWidth, lines);
    // Lines over the limit are dropped before measuring, so they affect neither width nor height.
    // Zero or less means no limit.
    if (maximumNumberOfLines > 0 && lines.size() > static_cast<size_t>(maximumNumberOfLines))
        lines.resize(static_cast<size_t>(maximumNumberOfLines));
    Size size;
    for (const auto& line : lines) {
        size.width = std::max(size.width, line.width);
        size.height += line.fontSize * LineHeightFactor;
    }
    return size;
}

}
