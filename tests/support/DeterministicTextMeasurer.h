#pragma once

#include "kit/ui/TextMeasurer.h"

namespace kit {

// A measurer whose sizes can be worked out by hand, for tests:
// - an ASCII character is half the font size wide, any other character the full font size;
// - a line is 1.25 × the largest font size in it high (12 pt text: 15 pt lines);
// - lines wrap at the last blank that keeps them within the width (blanks at a line's end take no
//   room), may also break before and after any non-ASCII character, and break inside a word only
//   when the word alone is too wide; "\n" always breaks, and a final "\n" adds no line.
// So "Hello 世界" in 12 pt is 5 × 6 + 6 + 2 × 12 = 60 wide and 15 high.
class DeterministicTextMeasurer final : public TextMeasurer {
public:
    static constexpr double LineHeightFactor = 1.25;

    Size sizeOfText(const AttributedString&, double maxWidth, int maximumNumberOfLines) const override;
    double lineHeight(const Font& font) const override { return font.pointSize() * LineHeightFactor; }
    using TextMeasurer::sizeOfText;
};

}
