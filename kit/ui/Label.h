#pragma once

#include "kit/ui/AttributedString.h"
#include "kit/ui/View.h"

#include <optional>
#include <string>

namespace kit {

// Read-only text: plain text in one font and colour, or attributed text. Its size comes from the
// current TextMeasurer: one line unless numberOfLines allows more (0: as many as needed), wrapped
// at the width given to sizeThatFits (0 or less: no limit). A label takes no touches by default.
class Label : public View {
public:
    Label();
    explicit Label(const Rect& frame);

    const std::optional<std::string>& text() const { return m_text; }
    // Plain text; replaces any attributed text.
    void setText(std::optional<std::string>);
    // The text as set, or the plain text as runs of the label's font and colour.
    AttributedString attributedText() const;
    void setAttributedText(std::optional<AttributedString>);
    bool hasAttributedText() const { return m_attributedText.has_value(); }

    const Font& font() const { return m_font; }
    void setFont(const Font&);
    const Color& textColor() const { return m_textColor; }
    void setTextColor(const Color&);
    TextAlignment textAlignment() const { return m_textAlignment; }
    void setTextAlignment(TextAlignment a);
    int numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(int);
    LineBreakMode lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(LineBreakMode m);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool h)
    {
        m_highlighted = h;
        layer().markChanged();
    }
    const std::optional<Color>& highlightedTextColor() const { return m_highlightedTextColor; }
    void setHighlightedTextColor(std::optional<Color> c)
    {
        m_highlightedTextColor = c;
        layer().markChanged();
    }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool e) { m_enabled = e; }

    // The size the text needs: width limited by size.width when more than one line is allowed.
    Size sizeThatFits(Size) const override;
    // The rectangle the text is drawn in: its needed size within the bounds, centred vertically and
    // placed by the alignment horizontally.
    Rect textRectForBounds(const Rect& bounds) const;

    std::optional<std::string> displayedText() const override;

private:
    std::optional<std::string> m_text;
    std::optional<AttributedString> m_attributedText;
    Font m_font = Font::systemFontOfSize(17);
    Color m_textColor = Color::blackColor();
    std::optional<Color> m_highlightedTextColor;
    TextAlignment m_textAlignment = TextAlignment::Left;
    LineBreakMode m_lineBreakMode = LineBreakMode::TruncatingTail;
    int m_numberOfLines = 1;
    bool m_highlighted = false;
    bool m_enabled = true;
};

}
