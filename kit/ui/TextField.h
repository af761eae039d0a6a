#pragma once

#include "kit/ui/AttributedString.h"
#include "kit/ui/Control.h"
#include "kit/ui/EditableText.h"
#include "kit/ui/KeyInput.h"
#include "kit/ui/TextCaret.h"
#include "kit/ui/TextInputTraits.h"

#include <memory>
#include <optional>
#include <string>

namespace kit {

class Button;
class Label;
class TextField;

// Posted with the field as the object.
inline constexpr const char* TextFieldTextDidBeginEditingNotification = "TextFieldTextDidBeginEditingNotification";
inline constexpr const char* TextFieldTextDidChangeNotification = "TextFieldTextDidChangeNotification";
inline constexpr const char* TextFieldTextDidEndEditingNotification = "TextFieldTextDidEndEditingNotification";

enum class TextFieldViewMode {
    Never,
    WhileEditing,
    UnlessEditing,
    Always,
};

enum class TextBorderStyle {
    None,
    Line,
    Bezel,
    RoundedRect,
};

// What a text field asks and tells its delegate; every operation is optional.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) { }
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) { }
    // Typing, pasting or deleting is about to replace `range` (UTF-16 units) with `replacement`
    // ("" for a deletion); false keeps the text as it is.
    virtual bool shouldChangeCharactersInRange(TextField&, TextRange /*range*/, const std::string& /*replacement*/) { return true; }
    virtual bool textFieldShouldClear(TextField&) { return true; }
    // The return key; true also sends EditingDidEndOnExit to the field's targets.
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

// A single line of editable text. Tapping it (or becomeFirstResponder) starts editing: the
// delegate may refuse, the keyboard comes up, and typing goes through insertText and
// deleteBackward, each asking the delegate with the range it replaces and then sending
// EditingChanged and the text-did-change notification. Text set by code tells nobody. The text
// and the placeholder are shown by two labels placed in the text and placeholder rectangles
// (subclasses override those), the clear button by a button at the right as the mode says.
// Main thread.
class TextField : public Control, public KeyInput, public TextInputTraits {
public:
    TextField();
    explicit TextField(const Rect& frame);
    ~TextField() override;

    const std::string& text() const { return m_text.text(); }
    void setText(std::string_view);
    std::optional<std::string> placeholder() const;
    void setPlaceholder(std::optional<std::string>);
    const std::optional<AttributedString>& attributedPlaceholder() const { return m_attributedPlaceholder; }
    void setAttributedPlaceholder(std::optional<AttributedString>);
    const Font& font() const { return m_font; }
    void setFont(const Font&);
    const Color& textColor() const { return m_textColor; }
    void setTextColor(const Color&);
    TextAlignment textAlignment() const { return m_textAlignment; }
    void setTextAlignment(TextAlignment);
    TextBorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(TextBorderStyle);
    TextFieldViewMode clearButtonMode() const { return m_clearButtonMode; }
    void setClearButtonMode(TextFieldViewMode);
    bool clearsOnBeginEditing() const { return m_clearsOnBeginEditing; }
    void setClearsOnBeginEditing(bool c) { m_clearsOnBeginEditing = c; }
    void setSecureTextEntry(bool) override;

    std::shared_ptr<TextFieldDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<TextFieldDelegate> d) { m_delegate = std::move(d); }

    bool isEditing() const { return m_editing; }
    TextRange selectedRange() const { return m_text.selectedRange(); }
    void setSelectedRange(TextRange);
    // The caret before the character at a UTF-16 position, in the field's coordinates: 2 points
    // wide and as high as the line of text, where the text is shown (while editing: within the
    // editing rectangle).
    Rect caretRectForPosition(long position) const;
    const TextCaret& caret() const { return m_caret; }

    // Where the text is drawn (while editing: the editing rectangle), where the placeholder is
    // drawn, and where the clear button sits.
    virtual Rect textRectForBounds(const Rect& bounds) const;
    virtual Rect editingRectForBounds(const Rect& bounds) const;
    virtual Rect placeholderRectForBounds(const Rect& bounds) const;
    virtual Rect clearButtonRectForBounds(const Rect& bounds) const;
    // The clear button, shown as clearButtonMode says while there is text.
    Button* clearButton() const { return m_clearButton.get(); }

    // KeyInput: only while editing. "\n" is the return key.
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

    void setEnabled(bool) override;
    void layoutSubviews() override;
    void touchesEnded(const TouchSet&, const Event*) override;
    std::optional<std::string> displayedText() const override;
    std::vector<std::string> dumpAttributes() const override;

private:
    void clearButtonTapped();
    void replace(TextRange, const std::string&);
    void textDidChange();
    void updateLabels();
    bool clearButtonShows() const;
    Rect placed(const Rect&, const Font&) const;

    EditableText m_text;
    std::optional<AttributedString> m_attributedPlaceholder;
    Font m_font = Font::systemFontOfSize(17);
    Color m_textColor = Color::blackColor();
    TextAlignment m_textAlignment = TextAlignment::Left;
    TextBorderStyle m_borderStyle = TextBorderStyle::None;
    TextFieldViewMode m_clearButtonMode = TextFieldViewMode::Never;
    bool m_clearsOnBeginEditing = false;
    bool m_editing = false;
    std::weak_ptr<TextFieldDelegate> m_delegate;
    std::shared_ptr<Label> m_textLabel;
    std::shared_ptr<Label> m_placeholderLabel;
    std::shared_ptr<Button> m_clearButton;
    TextCaret m_caret { *this };
};

}
