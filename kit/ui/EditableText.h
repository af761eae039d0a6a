#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kit {

// A range of text counted in UTF-16 code units, as the platform counts text (a character outside
// the basic plane takes two).
struct TextRange {
    long location = 0;
    long length = 0;

    long end() const { return location + length; }
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// The text of an input and its selection, and the edits that typing makes. Ranges given from
// outside are brought within the text and widened to whole characters (never splitting a pair of
// UTF-16 units); text that is not valid UTF-8 has its bad bytes replaced. Main thread.
class EditableText {
public:
    const std::string& text() const { return m_text; }
    // Puts the caret at the end.
    void setText(std::string_view);
    long length() const { return static_cast<long>(m_units.size()); }
    bool empty() const { return m_units.empty(); }

    TextRange selectedRange() const { return m_selection; }
    void setSelectedRange(TextRange);

    // What deleting backwards removes: the selection, else the character before the caret; none
    // with the caret at the start.
    std::optional<TextRange> rangeForDeleteBackward() const;
    // The range as the edit would apply it.
    TextRange normalized(TextRange) const;
    // Replaces the range and puts the caret after the replacement.
    void replace(TextRange, std::string_view replacement);
    // The UTF-8 text of a range.
    std::string substring(TextRange) const;

    static long utf16Length(std::string_view utf8);

private:
    void updateText();

    std::u16string m_units;
    std::string m_text;
    TextRange m_selection;
};

}
