/*
 * Shows and edits text of many lines by pairing an EditableText, which holds the string and the
 * selection, with a Label subview inside the scroll view. Setters that affect the layout store
 * their value and call updateContent, which reapplies everything to the label and works out the
 * content size again. Typed changes go through replace, which asks the delegate first, and then
 * textDidChange, which refreshes the label and caret before telling listeners. Caret and selection
 * rectangles come from text measurement alone, with the label's font and width.
 */
#include "kit/ui/TextView.h"

#include "kit/base/NotificationCenter.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextMeasurer.h"

#include <algorithm>
#include <cmath>

namespace kit {

TextView::TextView()
    : TextView(Rect {})
{
}

TextView::TextView(const Rect& frame)
    : ScrollView(frame)
    , m_label(std::make_shared<Label>())
{
    setBackgroundColor(Color::whiteColor());
    m_label->setNumberOfLines(0);
    m_label->setLineBreakMode(LineBreakMode::WordWrapping);
    addSubview(m_label);
    updateContent();
}

TextView::~TextView() = default;

std::shared_ptr<TextViewDelegate> TextView::textViewDelegate() const
{
    // Null both when there is no delegate and when it is only a scroll delegate, so callers test
    // the result.
    return std::dynamic_pointer_cast<TextViewDelegate>(delegate());
}

void TextView::setText(std::string_view text)
{
    m_text.setText(text);
    updateContent();
    if (isEditing())
        m_caret.restart();
}

void TextView::setSelectedRange(TextRange range)
{
    m_text.setSelectedRange(range);
    if (isEditing())
        m_caret.restart();
}

void TextView::setFont(const Font& font)
{
    m_font = font;
    updateContent();
}

void TextView::setTextColor(const Color& color)
{
    m_textColor = color;
    updateContent();
}

void TextView::setTextAlignment(TextAlignment alignment)
{
    m_textAlignment = alignment;
    updateContent();
}

void TextView::setEditable(bool editable)
{
    m_editable = editable;
    if (!editable && isFirstResponder())
        resignFirstResponder();
}

void TextView::setTextContainerInset(const EdgeInsets& insets)
{
    m_textContainerInset = insets;
    updateContent();
}

// ---- text layout ----

double TextView::containerWidth() const
{
    // With side insets of 0, a view 320 wide sets lines of 310. The clamp keeps the width from
    // going negative in a view narrower than its insets and padding.
    return std::max(0.0, bounds().width() - m_textContainerInset.left - m_textContainerInset.right - 2 * LinePadding);
}

double TextView::textHeight() const
{
    double line = TextMeasurer::current().lineHeight(m_font);
    // Empty text measures as no room, but the caret still needs a line to stand on.
    if (m_text.empty())
        return line;
    return std::max(line, TextMeasurer::current().sizeOfText(m_text.text(), m_font, containerWidth()).height);
}

void TextView::updateContent()
{
    m_label->setFont(m_font);
    m_label->setTextColor(m_textColor);
    m_label->setTextAlignment(m_textAlignment);
    m_label->setText(m_text.text());
    double height = textHeight();
    m_label->setFrame({ m_textContainerInset.left + LinePadding, m_textContainerInset.top, containerWidth(), height });
    // As wide as the view, so the text can outgrow the view only in height.
    setContentSize({ bounds().width(), height + m_textContainerInset.top + m_textContainerInset.bottom });
}

void TextView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    // A changed width rewraps the text. Bounds changes request layout, so the new height is picked
    // up here.
    updateContent();
}

Rect TextView::caretRectForPosition(long position) const
{
    const TextMeasurer& measurer = TextMeasurer::current();
    double line = measurer.lineHeight(m_font);
    double width = containerWidth();
    std::string prefix = m_text.substring({ 0, m_text.normalized({ position, 0 }).location });
    auto linesOf = [&](std::string_view s) -> long {
        return s.empty() ? 0 : std::lround(measurer.sizeOfText(s, m_font, width).height / line);
    };
    double x = 0;
    double y = 0;
    long lines = linesOf(prefix);
    if (!prefix.empty() && prefix.back() == '\n') {
        // A prefix ending in a line break puts the caret at the start of the next line. This
        // counts on the measurer leaving out the empty line after the break: "ab\n" measured as
        // one line gives y of one line height and x of 0.
        y = static_cast<double>(lines) * line;
    } else if (lines > 0) {
        y = static_cast<double>(lines - 1) * line;
        // Character boundaries (byte offsets) of the prefix.
        std::vector<size_t> cuts;
        for (size_t i = 0; i < prefix.size(); ++i) {
            // UTF-8 continuation bytes (binary 10xxxxxx) are no boundary, so a cut never splits a
            // character: "aé" gets the cuts 0, 1 and, from the line after the loop, 3.
            if ((static_cast<unsigned char>(prefix[i]) & 0xC0) != 0x80)
                cuts.push_back(i);
        }
        cuts.push_back(prefix.size());
        auto linesBefore = [&](size_t k) { return linesOf(std::string_view(prefix).substr(0, cuts[k])); };
        // The longest start of the prefix that still ends on an earlier line...
        size_t lo = 0;
        // Cut 0 has no lines and the last cut is the whole prefix with all its lines, so lo starts
        // on an earlier line and hi does not; each step keeps that. On a first line lo stays 0 and
        // x is the width of the whole prefix.
        size_t hi = cuts.size() - 1;
        while (hi - lo > 1) {
            size_t mid = (lo + hi) / 2;
            if (linesBefore(mid) <= lines - 1)
                lo = mid;
            else
                hi = mid;
        }
        // ...moved back to where a line may break (after a blank, around a non-ASCII character, after
        // a line break), as long as that stays on the same earlier line; a word broken inside keeps
        // the cut found.
        auto breakable = [&](size_t k) {
            size_t at = cuts[k];
            if (at == 0 || at >= prefix.size())
                return true;
            // One byte on each side is enough, because every byte of a non-ASCII character in
            // UTF-8 is 0x80 or more.
            unsigned char before = static_cast<unsigned char>(prefix[at - 1]);
            unsigned char after = static_cast<unsigned char>(prefix[at]);
            return before == ' ' || before == '\t' || before == '\n' || before >= 0x80 || after >= 0x80;
        };
        size_t start = lo;
        // For the prefix "hello wor" where only "hello w" fits by itself, lo is 7; the cut moves
        // back to 6, after the blank, and x becomes the width of "wor".
        for (size_t k = lo; k > 0 && linesBefore(k) == lines - 1; --k) {
            if (breakable(k)) {
                start = k;
                break;
            }
        }
        // Measured without a maximum width, so this piece is not wrapped a second time.
        x = measurer.sizeOfText(std::string_view(prefix).substr(cuts[start]), m_font).width;
    }
    return { m_textContainerInset.left + LinePadding + x, m_textContainerInset.top + y, 2, line };
}

std::optional<Rect> TextView::shownCaretRect() const
{
    // A selection with a length is shown by selectionRects, so there is no caret then.
    if (!isEditing() || !m_caret.isShown() || m_text.selectedRange().length > 0)
        return std::nullopt;
    return caretRectForPosition(m_text.selectedRange().location);
}

std::vector<Rect> TextView::selectionRects() const
{
    TextRange range = m_text.selectedRange();
    if (!isEditing() || range.length == 0)
        return {};
    Rect start = caretRectForPosition(range.location);
    Rect end = caretRectForPosition(range.end());
    double left = m_textContainerInset.left + LinePadding;
    double right = left + containerWidth();
    if (end.y() <= start.y())
        return { { start.x(), start.y(), std::max(0.0, end.x() - start.x()), start.height() } };
    // The first line from the start to the line's end, the lines between whole, the last from the
    // line's start to the end.
    std::vector<Rect> rects { { start.x(), start.y(), std::max(0.0, right - start.x()), start.height() } };
    if (end.y() > start.maxY())
        rects.push_back({ left, start.maxY(), containerWidth(), end.y() - start.maxY() });
    rects.push_back({ left, end.y(), std::max(0.0, end.x() - left), end.height() });
    return rects;
}

// ---- editing ----

bool TextView::canBecomeFirstResponder() const
{
    return m_editable && window();
}

bool TextView::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder())
        return false;
    // Delegate and notification callbacks may drop the last other owner; this keeps the view alive
    // until the method returns.
    auto keep = sharedView();
    // Asked before the first responder changes hands, so a refusal leaves the present one editing.
    if (auto d = textViewDelegate(); d && !d->textViewShouldBeginEditing(*this))
        return false;
    if (!takeFirstResponder(*this))
        return false;
    // The caret goes to the end of the text before the delegate hears of the start, so a selection
    // the delegate sets in its callback stands.
    m_text.setSelectedRange({ m_text.length(), 0 });
    m_caret.restart();
    if (auto d = textViewDelegate())
        d->textViewDidBeginEditing(*this);
    NotificationCenter::defaultCenter().post(TextViewTextDidBeginEditingNotification, this);
    keyboardWillBeUsed();
    return true;
}

bool TextView::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    auto keep = sharedView();
    // A forced end, such as leaving the window, does not ask the delegate, which could refuse.
    if (!isEndingEditingByForce()) {
        if (auto d = textViewDelegate(); d && !d->textViewShouldEndEditing(*this))
            return false;
    }
    // Comes before the notices, so isEditing() is already false when the delegate and observers
    // hear of the end.
    View::resignFirstResponder();
    m_caret.stop();
    if (auto d = textViewDelegate())
        d->textViewDidEndEditing(*this);
    NotificationCenter::defaultCenter().post(TextViewTextDidEndEditingNotification, this);
    keyboardNoLongerUsed();
    return true;
}

void TextView::insertText(const std::string& typed)
{
    // With no selection the range has length 0, and the text is inserted at the caret.
    if (isEditing())
        replace(m_text.selectedRange(), typed);
}

void TextView::deleteBackward()
{
    if (!isEditing())
        return;
    // Without a range there is nothing to delete, and the delegate is not asked.
    if (auto range = m_text.rangeForDeleteBackward())
        replace(*range, "");
}

void TextView::selectAll()
{
    if (isEditing())
        setSelectedRange({ 0, m_text.length() });
}

std::optional<std::string> TextView::selectedText() const
{
    TextRange range = m_text.selectedRange();
    if (!isEditing() || range.length == 0)
        return std::nullopt;
    return m_text.substring(range);
}

void TextView::replace(TextRange range, const std::string& replacement)
{
    // Normalized first, so the delegate is asked about the same range that is then replaced.
    range = m_text.normalized(range);
    auto keep = sharedView();
    if (auto d = textViewDelegate(); d && !d->shouldChangeTextInRange(*this, range, replacement))
        return;
    m_text.replace(range, replacement);
    textDidChange();
}

void TextView::textDidChange()
{
    // Done before the notices, so listeners see the content size of the new text.
    updateContent();
    m_caret.restart();
    if (auto d = textViewDelegate())
        d->textViewDidChange(*this);
    NotificationCenter::defaultCenter().post(TextViewTextDidChangeNotification, this);
}

void TextView::touchesEnded(const TouchSet& touches, const Event* event)
{
    // The empty check must come first, since front() needs an element. A touch that ends a drag
    // scrolls and does not start editing.
    bool inside = !touches.empty() && pointInside(touches.front()->locationInView(this), event);
    if (inside && !isDragging())
        becomeFirstResponder();
}

std::optional<std::string> TextView::displayedText() const
{
    return m_text.text();
}

}
