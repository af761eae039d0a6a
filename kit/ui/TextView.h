#pragma once

#include "kit/ui/AttributedString.h"
#include "kit/ui/EditableText.h"
#include "kit/ui/KeyInput.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TextCaret.h"
#include "kit/ui/TextInputTraits.h"

#include <memory>
#include <string>

namespace kit {

class Label;
class TextView;

// Posted with the text view as the object.
inline constexpr const char* TextViewTextDidBeginEditingNotification = "TextViewTextDidBeginEditingNotification";
inline constexpr const char* TextViewTextDidChangeNotification = "TextViewTextDidChangeNotification";
inline constexpr const char* TextViewTextDidEndEditingNotification = "TextViewTextDidEndEditingNotification";

// What a text view asks and tells its delegate (also its scroll delegate); all optional.
class TextViewDelegate : public virtual ScrollViewDelegate {
public:
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) { }
    virtual bool textViewShouldEndEditing(TextView&) { return true; }
    virtual void textViewDidEndEditing(TextView&) { }
    // Typing, pasting or deleting is about to replace `range` (UTF-16 units) with `text` ("" for
    // a deletion); false keeps the text as it is.
    virtual bool shouldChangeTextInRange(TextView&, TextRange /*range*/, const std::string& /*text*/) { return true; }
    // After a change made by typing (not by setText).
    virtual void textViewDidChange(TextView&) { }
};

// Editable text of many lines that scrolls. The text is set in lines as wide as the view less the
// text container insets and a line padding of 5 points on each side, and the content size follows
// it. Editing works as in a text field ("\n" types a line break); a change made by typing tells
// the delegate and posts the text-did-change notification, text set by code tells nobody.
// Main thread.
class TextView : public ScrollView, public KeyInput, public TextInputTraits {
public:
    static constexpr double LinePadding = 5;

    TextView();
    explicit TextView(const Rect& frame);
    ~TextView() override;

    const std::string& text() const { return m_text.text(); }
    virtual void setText(std::string_view);
    const Font& font() const { return m_font; }
    void setFont(const Font&);
    const Color& textColor() const { return m_textColor; }
    void setTextColor(const Color&);
    TextAlignment textAlignment() const { return m_textAlignment; }
    void setTextAlignment(TextAlignment);
    bool isEditable() const { return m_editable; }
    void setEditable(bool);
    bool isSelectable() const { return m_selectable; }
    void setSelectable(bool s) { m_selectable = s; }
    const EdgeInsets& textContainerInset() const { return m_textContainerInset; }
    void setTextContainerInset(const EdgeInsets&);

    // The scroll delegate, when it is a text view delegate.
    std::shared_ptr<TextViewDelegate> textViewDelegate() const;

    bool isEditing() const { return isFirstResponder(); }
    TextRange selectedRange() const { return m_text.selectedRange(); }
    void setSelectedRange(TextRange);
    // The caret before the character at a UTF-16 position, in the view's content coordinates: 2
    // points wide and one line high.
    Rect caretRectForPosition(long position) const;
    const TextCaret& caret() const { return m_caret; }

    // KeyInput: only while editing.
    bool hasText() const override { return !m_text.empty(); }
    void insertText(const std::string&) override;
    void deleteBackward() override;
    void selectAll() override;
    std::optional<std::string> selectedText() const override;
    std::optional<Rect> shownCaretRect() const override;
    std::vector<Rect> selectionRects() const override;

    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    void layoutSubviews() override;
    void touchesEnded(const TouchSet&, const Event*) override;
    // While editable.
    bool handlesOwnTaps() const override { return isEditable(); }
    std::optional<std::string> displayedText() const override;

private:
    void replace(TextRange, const std::string&);
    void textDidChange();
    double containerWidth() const;
    double textHeight() const;
    void updateContent();

    EditableText m_text;
    Font m_font = Font::systemFontOfSize(12);
    Color m_textColor = Color::blackColor();
    TextAlignment m_textAlignment = TextAlignment::Left;
    EdgeInsets m_textContainerInset { 8, 0, 8, 0 };
    bool m_editable = true;
    bool m_selectable = true;
    std::shared_ptr<Label> m_label;
    TextCaret m_caret { *this };
};

}
