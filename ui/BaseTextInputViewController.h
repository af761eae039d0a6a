#pragma once

#include "kit/ui/TextView.h"
#include "ui/BaseHudViewController.h"

#include <memory>
#include <string>

namespace kit {
class Control;
}
class NavigationBarButton;
class TextViewInputView;

// The base of the writing screens (the comment editors, feedback): one full-screen text area on
// white, whose keyboard comes up as the screen appears and goes when it leaves, and one text button
// on the right of the navigation bar that sends. The text holds at most maximumLength() UTF-16
// units, measured on the text an edit leaves (TextInputRules); the button is enabled while the text
// holds more than white space and line breaks, and starts disabled. Main thread.
class BaseTextInputViewController : public BaseHudViewController, public kit::TextViewDelegate {
public:
    BaseTextInputViewController();
    ~BaseTextInputViewController() override;

    const std::shared_ptr<TextViewInputView>& textViewInputView() const { return m_textViewInputView; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // The tap on the send button.
    virtual void doneButtonClick(kit::Control*) = 0;
    bool shouldChangeTextInRange(kit::TextView&, kit::TextRange, const std::string& text) override;
    void textViewDidChange(kit::TextView&) override;

protected:
    // The longest text, in UTF-16 units.
    virtual long maximumLength() const = 0;
    // The strings key of the send button's title.
    virtual const char* doneButtonTitleKey() const = 0;
    NavigationBarButton& doneButton() const { return *m_doneButton; }

private:
    std::shared_ptr<TextViewInputView> m_textViewInputView;
    std::shared_ptr<NavigationBarButton> m_doneButton;
};
