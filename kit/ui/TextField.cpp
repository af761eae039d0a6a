/*
 * Keeps the text in m_text and mirrors it into two labels and a clear button through
 * updateLabels(), which also asks for a layout. Typing and deleting go through replace(), which
 * asks the delegate, and then textDidChange(), which announces the result; setText() skips both.
 * The first-responder methods switch m_editing, on which key input, the caret and the editing
 * layout depend. Caret and selection rectangles are worked out from the bounds and measured text,
 * so they don't wait for a layout pass.
 */
#include "kit/ui/TextField.h"

#include "kit/base/NotificationCenter.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextMeasurer.h"

#include <algorithm>

namespace kit {

namespace {

constexpr double BorderPadding = 7;
constexpr double ClearButtonSide = 19;
constexpr double ClearButtonMargin = 5;
constexpr double TextFieldCaretWidth = 2;

// One bullet per character, as a secure field shows its text.
std::string bullets(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        // Skips UTF-8 continuation bytes (10xxxxxx), so the two bytes of "é" give one bullet. What
        // is counted is code points: a letter followed by a combining accent gives two.
        if ((c & 0xC0) != 0x80)
            out += "\u2022";
    }
    return out;
}

}

TextField::TextField()
    : TextField(Rect {})
{
}

TextField::TextField(const Rect& frame)
    : Control(frame)
    , m_textLabel(std::make_shared<Label>())
    , m_placeholderLabel(std::make_shared<Label>())
    , m_clearButton(std::make_shared<Button>(ButtonType::Custom))
{
    setOpaque(false);
    setContentVerticalAlignment(ContentVerticalAlignment::Top);
    m_placeholderLabel->setTextColor(Color::colorWithWhite(0.7));
    addSubview(m_placeholderLabel);
    addSubview(m_textLabel);
    // Drawn as a picture: no font is sure to have a cross.
    m_clearButton->setImage(Image::imageNamed("text_field_clear"), ControlStateNormal);
    // The lambda holds the field by plain pointer, so the field and the button it owns form no
    // reference cycle.
    m_clearButton->addTarget(this, "clearButtonTapped", ControlEventTouchUpInside, [this](Control&) { clearButtonTapped(); });
    addSubview(m_clearButton);
    updateLabels();
}

TextField::~TextField() = default;

void TextField::setText(std::string_view text)
{
    m_text.setText(text);
    updateLabels();
    // Only while editing: restart() would activate the caret and start its timer in an idle field
    // too.
    if (m_editing)
        m_caret.restart();
}

void TextField::setSelectedRange(TextRange range)
{
    m_text.setSelectedRange(range);
    if (m_editing)
        m_caret.restart();
}

std::optional<std::string> TextField::placeholder() const
{
    // Plain and attributed placeholders share one member, so setting either replaces the other.
    if (!m_attributedPlaceholder)
        return std::nullopt;
    return m_attributedPlaceholder->string();
}

void TextField::setPlaceholder(std::optional<std::string> placeholder)
{
    if (placeholder)
        m_attributedPlaceholder = AttributedString(std::move(*placeholder));
    else
        m_attributedPlaceholder.reset();
    updateLabels();
}

void TextField::setAttributedPlaceholder(std::optional<AttributedString> placeholder)
{
    m_attributedPlaceholder = std::move(placeholder);
    updateLabels();
}

void TextField::setFont(const Font& font)
{
    m_font = font;
    updateLabels();
}

void TextField::setTextColor(const Color& color)
{
    m_textColor = color;
    updateLabels();
}

void TextField::setTextAlignment(TextAlignment alignment)
{
    m_textAlignment = alignment;
    updateLabels();
}

void TextField::setBorderStyle(TextBorderStyle style)
{
    m_borderStyle = style;
    // Line and Bezel look alike here; only RoundedRect adds a corner radius. The layout request
    // below is needed because the style also decides the text's side padding.
    layer().setBorderWidth(style == TextBorderStyle::None ? 0 : 0.5);
    layer().setBorderColor(style == TextBorderStyle::None ? std::nullopt : std::optional(Color::lightGrayColor()));
    layer().setCornerRadius(style == TextBorderStyle::RoundedRect ? 5 : 0);
    setNeedsLayout();
}

void TextField::setClearButtonMode(TextFieldViewMode mode)
{
    m_clearButtonMode = mode;
    updateLabels();
}

void TextField::setSecureTextEntry(bool secure)
{
    TextInputTraits::setSecureTextEntry(secure);
    updateLabels();
}

void TextField::setEnabled(bool enabled)
{
    Control::setEnabled(enabled);
    // Goes through the usual end of editing, including the delegate's question and the end
    // notifications.
    if (!enabled && isFirstResponder())
        resignFirstResponder();
}

// ---- geometry ----

Rect TextField::textRectForBounds(const Rect& b) const
{
    // With a border, a field 200 wide gives its text x 7 and width 186; one narrower than 14 gives
    // width 0.
    double padding = m_borderStyle == TextBorderStyle::None ? 0 : BorderPadding;
    return { b.x() + padding, b.y(), std::max(0.0, b.width() - 2 * padding), b.height() };
}

Rect TextField::editingRectForBounds(const Rect& b) const
{
    Rect r = textRectForBounds(b);
    // Stops the line at the button's left edge. In a bordered field 200 wide the button starts at
    // 176, so the width drops from 186 to 169. Both rectangles come from virtual methods, so a
    // subclass's overrides count here.
    if (clearButtonShows())
        r.size.width = std::max(0.0, std::min(r.maxX(), clearButtonRectForBounds(b).minX()) - r.x());
    return r;
}

Rect TextField::placeholderRectForBounds(const Rect& b) const
{
    return textRectForBounds(b);
}

Rect TextField::clearButtonRectForBounds(const Rect& b) const
{
    return { b.maxX() - ClearButtonMargin - ClearButtonSide, b.y() + (b.height() - ClearButtonSide) / 2, ClearButtonSide, ClearButtonSide };
}

bool TextField::clearButtonShows() const
{
    // Comes before the mode: even Always shows no button in an empty field.
    if (m_text.empty())
        return false;
    switch (m_clearButtonMode) {
    case TextFieldViewMode::Never:
        return false;
    case TextFieldViewMode::WhileEditing:
        return m_editing;
    case TextFieldViewMode::UnlessEditing:
        return !m_editing;
    case TextFieldViewMode::Always:
        return true;
    }
    return false;
}

// The rectangle of one line of text within `r`, by the vertical alignment.
Rect TextField::placed(const Rect& r, const Font& font) const
{
    // Capped so that a line taller than the rectangle doesn't spill out of it. Centred, a 20-point
    // line in a 30-point height starts 5 points down.
    double h = std::min(r.height(), font.lineHeight());
    switch (contentVerticalAlignment()) {
    case ContentVerticalAlignment::Top:
        return { r.x(), r.y(), r.width(), h };
    case ContentVerticalAlignment::Bottom:
        return { r.x(), r.maxY() - h, r.width(), h };
    case ContentVerticalAlignment::Fill:
        return r;
    case ContentVerticalAlignment::Center:
        break;
    }
    return { r.x(), r.y() + (r.height() - h) / 2, r.width(), h };
}

void TextField::layoutSubviews()
{
    Rect b = bounds();
    // caretRectForPosition makes the same choice of rectangle and font; change both together, or
    // the caret drifts from the text.
    m_textLabel->setFrame(placed(m_editing ? editingRectForBounds(b) : textRectForBounds(b), m_font));
    Font placeholderFont = m_font;
    // Only the first run's font sizes the placeholder's line; without one the field's own font
    // does.
    if (m_attributedPlaceholder && !m_attributedPlaceholder->runs().empty() && m_attributedPlaceholder->runs().front().attributes.font)
        placeholderFont = *m_attributedPlaceholder->runs().front().attributes.font;
    m_placeholderLabel->setFrame(placed(placeholderRectForBounds(b), placeholderFont));
    m_clearButton->setFrame(clearButtonRectForBounds(b));
}

// Reads the text, the style members and m_editing, so callers must change those first. It is the
// one place that decides which of the three subviews are hidden.
void TextField::updateLabels()
{
    m_textLabel->setFont(m_font);
    m_textLabel->setTextColor(m_textColor);
    m_textLabel->setTextAlignment(m_textAlignment);
    m_textLabel->setText(isSecureTextEntry() ? bullets(m_text.text()) : m_text.text());
    m_textLabel->setHidden(m_text.empty());
    m_placeholderLabel->setFont(m_font);
    m_placeholderLabel->setTextAlignment(m_textAlignment);
    if (m_attributedPlaceholder)
        m_placeholderLabel->setAttributedText(m_attributedPlaceholder);
    else
        m_placeholderLabel->setText(std::nullopt);
    m_placeholderLabel->setHidden(!m_text.empty() || !m_attributedPlaceholder);
    m_clearButton->setHidden(!clearButtonShows());
    setNeedsLayout();
}

// ---- the caret ----

Rect TextField::caretRectForPosition(long position) const
{
    // Where the text label is placed (layoutSubviews), worked out from the bounds now.
    Rect line = placed(m_editing ? editingRectForBounds(bounds()) : textRectForBounds(bounds()), m_font);
    const TextMeasurer& measurer = TextMeasurer::current();
    auto shown = [this](const std::string& text) { return isSecureTextEntry() ? bullets(text) : text; };
    // Measures the text as shown: in a secure field the part before the caret is measured as
    // bullets, not as the letters typed.
    double before = measurer.sizeOfText(shown(m_text.substring({ 0, m_text.normalized({ position, 0 }).location })), m_font).width;
    double whole = measurer.sizeOfText(shown(m_text.text()), m_font).width;
    // Where the label starts its line, by its alignment; a text wider than the line starts at its
    // left edge (the label shows its start).
    double start = line.x();
    // For a line at x 7, 186 wide, and text 86 wide, the room is 100: centred text starts at 57,
    // right-aligned text at 107.
    double room = line.width() - whole;
    if (room > 0 && m_textAlignment == TextAlignment::Center)
        start += room / 2;
    else if (room > 0 && m_textAlignment == TextAlignment::Right)
        start += room;
    // Keeps the whole caret inside the line, so text that overflows pins it at the right end. The
    // inner max matters for a line narrower than the caret, as std::clamp needs its upper bound
    // not to be below the lower.
    double x = std::clamp(start + before, line.x(), std::max(line.x(), line.maxX() - TextFieldCaretWidth));
    return { x, line.y(), TextFieldCaretWidth, line.height() };
}

std::optional<Rect> TextField::shownCaretRect() const
{
    // Caret and selection exclude each other: selectionRects() returns something only for a range
    // that isn't empty.
    if (!m_editing || !m_caret.isShown() || m_text.selectedRange().length > 0)
        return std::nullopt;
    return caretRectForPosition(m_text.selectedRange().location);
}

std::vector<Rect> TextField::selectionRects() const
{
    TextRange range = m_text.selectedRange();
    if (!m_editing || range.length == 0)
        return {};
    // Both ends are clamped caret positions, so the selection stays within the line; a part wholly
    // beyond the right end gets width 0.
    Rect start = caretRectForPosition(range.location);
    Rect end = caretRectForPosition(range.end());
    return { { start.x(), start.y(), std::max(0.0, end.x() - start.x()), start.height() } };
}

// ---- editing ----

bool TextField::canBecomeFirstResponder() const
{
    return isEnabled() && window();
}

bool TextField::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder())
        return false;
    // Holds the field through the callbacks below, since a delegate or target may drop the last
    // other reference to it.
    auto keep = sharedView();
    if (auto d = delegate(); d && !d->textFieldShouldBeginEditing(*this))
        return false;
    // Nothing in the field has changed yet, so a refusal here or above needs no undoing.
    if (!takeFirstResponder(*this))
        return false;
    m_editing = true;
    // A silent clear: neither textFieldShouldClear nor EditingChanged is involved.
    if (m_clearsOnBeginEditing)
        m_text.setText("");
    m_text.setSelectedRange({ m_text.length(), 0 });
    updateLabels();
    m_caret.restart();
    // Listeners are told only once text, selection, labels and caret are in their editing state:
    // first the delegate, then the targets, then the notification.
    if (auto d = delegate())
        d->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(ControlEventEditingDidBegin);
    NotificationCenter::defaultCenter().post(TextFieldTextDidBeginEditingNotification, this);
    keyboardWillBeUsed();
    return true;
}

bool TextField::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    auto keep = sharedView();
    // A forced end skips the delegate's question but still makes the announcements below.
    if (!isEndingEditingByForce()) {
        if (auto d = delegate(); d && !d->textFieldShouldEndEditing(*this))
            return false;
    }
    View::resignFirstResponder();
    // Must precede updateLabels(), which uses it to decide whether the clear button shows.
    m_editing = false;
    m_caret.stop();
    updateLabels();
    if (auto d = delegate())
        d->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(ControlEventEditingDidEnd);
    NotificationCenter::defaultCenter().post(TextFieldTextDidEndEditingNotification, this);
    keyboardNoLongerUsed();
    return true;
}

void TextField::insertText(const std::string& typed)
{
    if (!m_editing)
        return;
    // Only a lone line break is the return key. With no delegate the answer counts as yes, and
    // editing isn't ended here: the targets just get the event.
    if (typed == "\n") {
        auto keep = sharedView();
        auto d = delegate();
        if (!d || d->textFieldShouldReturn(*this))
            sendActionsForControlEvents(ControlEventEditingDidEndOnExit);
        return;
    }
    // One line: pasted line breaks become blanks.
    std::string line = typed;
    // Pasting "a\nb" inserts "a b".
    std::replace(line.begin(), line.end(), '\n', ' ');
    replace(m_text.selectedRange(), line);
}

void TextField::deleteBackward()
{
    if (!m_editing)
        return;
    // With no range to delete, the delegate isn't asked and nothing is announced.
    if (auto range = m_text.rangeForDeleteBackward())
        replace(*range, "");
}

void TextField::selectAll()
{
    if (m_editing)
        setSelectedRange({ 0, m_text.length() });
}

std::optional<std::string> TextField::selectedText() const
{
    TextRange range = m_text.selectedRange();
    // A secure field hands out no selected text, so a caller can't obtain what the bullets hide.
    if (!m_editing || range.length == 0 || isSecureTextEntry())
        return std::nullopt;
    return m_text.substring(range);
}

void TextField::replace(TextRange range, const std::string& replacement)
{
    // Normalized before the question, so the delegate judges the very range that is then replaced.
    range = m_text.normalized(range);
    auto keep = sharedView();
    if (auto d = delegate(); d && !d->shouldChangeCharactersInRange(*this, range, replacement))
        return;
    m_text.replace(range, replacement);
    textDidChange();
}

// Callers must hold a shared pointer to the field, as replace() and clearButtonTapped() do: a
// target may release it before the notification is posted.
void TextField::textDidChange()
{
    updateLabels();
    if (m_editing)
        m_caret.restart();
    sendActionsForControlEvents(ControlEventEditingChanged);
    NotificationCenter::defaultCenter().post(TextFieldTextDidChangeNotification, this);
}

void TextField::clearButtonTapped()
{
    auto keep = sharedView();
    if (auto d = delegate(); d && !d->textFieldShouldClear(*this))
        return;
    // Starts editing first, so listeners hear of the beginning before the change. The result isn't
    // used: the text is cleared even if editing is refused.
    if (!m_editing)
        becomeFirstResponder();
    m_text.setText("");
    textDidChange();
}

void TextField::touchesEnded(const TouchSet& touches, const Event* event)
{
    // Worked out before the base class handles the touch, which may end the tracking this reads.
    // Whether the field is enabled is asked afterwards, as an action may have changed it.
    bool inside = isTracking() && !touches.empty() && pointInside(touches.front()->locationInView(this), event);
    Control::touchesEnded(touches, event);
    if (inside && isEnabled())
        becomeFirstResponder();
}

// ---- dumps ----

std::optional<std::string> TextField::displayedText() const
{
    // Secure text appears as bullets here too, and an empty field reports its placeholder, or
    // nothing without one.
    if (!m_text.empty())
        return isSecureTextEntry() ? bullets(m_text.text()) : m_text.text();
    return placeholder();
}

std::vector<std::string> TextField::dumpAttributes() const
{
    auto out = Control::dumpAttributes();
    if (m_editing)
        out.push_back("editing");
    // Tells a reader of the dump that the displayed text is the placeholder, not something
    // entered.
    if (m_text.empty() && m_attributedPlaceholder)
        out.push_back("placeholder");
    return out;
}

}
