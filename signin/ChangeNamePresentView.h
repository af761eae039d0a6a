#pragma once

#include "kit/base/Observations.h"
#include "ui/BasePresentView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {
class ActivityIndicatorView;
class Button;
class Label;
class TapGestureRecognizer;
class TextField;
}
class LargeClickZoneButton;

// The card that asks a user with a generated name for a new one: a title naming the current name,
// a red error line, one field, a green submit button, a close button and a spinner. A passive view:
// its owner wires the buttons, sends the rename and reports back through setErrorString and the
// spinner. While the keyboard is up the panel sits on top of it; a new layout centres it again.
// A tap on the glass does nothing; a logout closes it, as every popup.
// Main thread.
class ChangeNamePresentView : public BasePresentView {
public:
    static constexpr double PanelWidth = 250;
    // The submit button's colour.
    static constexpr const char* SubmitColor = "0D9558";

    ChangeNamePresentView();
    ~ChangeNamePresentView() override;

    LargeClickZoneButton& closeButton() const { return *m_closeButton; }
    kit::Button& submitButton() const { return *m_submitButton; }
    kit::Label& titleLabel() const { return *m_titleLabel; }
    kit::Label& errorLabel() const { return *m_errorLabel; }
    kit::View& textFieldContent() const { return *m_textFieldContent; }
    kit::TextField& textField() const { return *m_textField; }
    kit::ActivityIndicatorView& indicatorView() const { return *m_indicatorView; }

    const std::string& userName() const { return m_userName; }
    // The title becomes the localized "change_name_tips" with the name in it.
    void setUserName(std::string);
    const std::optional<std::string>& errorString() const { return m_errorString; }
    // Shows the text in the error line (none clears it; an empty text counts as set, and the title
    // goes below the line) and lays the card out again.
    void setErrorString(std::optional<std::string>);
    bool keyboardHidden() const { return m_keyboardHidden; }

    void layoutSubviews() override;
    // 250 wide, as high as the parts need, centred in the card.
    kit::Rect contentFrame() const override;
    // Places the parts in the panel and returns the panel's height.
    double getcontentFrameHeight() const;
    void dismissKeyboard(kit::TapGestureRecognizer*);

    void keyboardWillShow(const kit::Notification&);
    void keyboardWillChange(const kit::Notification&);
    void keyboardWillHide(const kit::Notification&);

private:
    // Places the parts; returns the panel's height (the submit button's bottom + 10).
    double doLayout() const;
    // Puts the panel's bottom on the keyboard's top edge.
    void followKeyboard(const kit::Notification&);

    std::shared_ptr<LargeClickZoneButton> m_closeButton;
    std::shared_ptr<kit::Button> m_submitButton;
    std::shared_ptr<kit::Label> m_titleLabel;
    std::shared_ptr<kit::Label> m_errorLabel;
    std::shared_ptr<kit::View> m_textFieldContent;
    std::shared_ptr<kit::TextField> m_textField;
    std::shared_ptr<kit::ActivityIndicatorView> m_indicatorView;
    std::string m_userName;
    std::optional<std::string> m_errorString;
    bool m_keyboardHidden = true;
    // The keyboard observations live exactly as long as the card.
    kit::Observations m_keyboardObservations;
};
