/*
 * Stores a label's text and style and measures it with the current TextMeasurer. Plain and
 * attributed text share m_text, which holds the bare string in both cases, while m_attributedText
 * is set only for attributed text and then wins. Measuring builds the attributed form anew from
 * the current font and colour.
 */
#include "kit/ui/Label.h"

#include "kit/ui/TextMeasurer.h"

#include <algorithm>

namespace kit {

Label::Label()
    : Label(Rect {})
{
}

Label::Label(const Rect& frame)
    : View(frame)
{
    setUserInteractionEnabled(false);
    setOpaque(false);
}

void Label::setText(std::optional<std::string> text)
{
    m_text = std::move(text);
    m_attributedText.reset();
    setNeedsDisplay();
}

AttributedString Label::attributedText() const
{
    if (m_attributedText)
        return m_attributedText->withDefaults(m_font, m_textColor);
    if (!m_text)
        return {};
    return AttributedString(*m_text, { m_font, m_textColor });
}

void Label::setAttributedText(std::optional<AttributedString> text)
{
    // The bare string is copied out before `text` is moved into m_attributedText below.
    if (text)
        m_text = text->string();
    else
        m_text.reset();
    m_attributedText = std::move(text);
    setNeedsDisplay();
}

void Label::setFont(const Font& font)
{
    m_font = font;
    setNeedsDisplay();
}

void Label::setTextColor(const Color& color)
{
    m_textColor = color;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment a)
{
    m_textAlignment = a;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int n)
{
    m_numberOfLines = std::max(0, n);
    setNeedsDisplay();
}

void Label::setLineBreakMode(LineBreakMode m)
{
    m_lineBreakMode = m;
    setNeedsDisplay();
}

Size Label::sizeThatFits(Size size) const
{
    // A one-line label ignores the offered width and reports its full length; otherwise a positive
    // width is where the text wraps.
    double maxWidth = (m_numberOfLines != 1 && size.width > 0) ? size.width : TextMeasurer::Unbounded;
    return TextMeasurer::current().sizeOfText(attributedText(), maxWidth, m_numberOfLines);
}

Rect Label::textRectForBounds(const Rect& bounds) const
{
    double maxWidth = bounds.width() > 0 ? bounds.width() : TextMeasurer::Unbounded;
    Size needed = TextMeasurer::current().sizeOfText(attributedText(), maxWidth, m_numberOfLines);
    // Capped to the bounds so the offsets below can't go negative. For text 40 wide in bounds 100
    // wide, centring adds 30 to x and right alignment adds 60.
    double width = std::min(needed.width, bounds.width());
    double height = std::min(needed.height, bounds.height());
    double x = bounds.x();
    if (m_textAlignment == TextAlignment::Center)
        x += (bounds.width() - width) / 2;
    else if (m_textAlignment == TextAlignment::Right)
        x += bounds.width() - width;
    return { x, bounds.y() + (bounds.height() - height) / 2, width, height };
}

std::optional<std::string> Label::displayedText() const
{
    return m_text;
}

}
