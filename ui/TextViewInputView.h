#pragma once

#include "kit/base/Observations.h"
#include "kit/ui/View.h"

#include <memory>

namespace kit {
struct Notification;
}
class UIPlaceHolderTextView;

// A writing panel: one placeholder text view filling the panel, shortened so that it ends where
// the keyboard begins while a keyboard is up (over the keyboard's own animation time). The panel
// has no buttons and no length limit of its own. It watches the keyboard notices from creation to
// destruction. Main thread.
class TextViewInputView : public kit::View {
public:
    explicit TextViewInputView(const kit::Rect& frame = {});
    ~TextViewInputView() override;

    UIPlaceHolderTextView& textView() const { return *m_textView; }
    bool keyboardHidden() const { return m_keyboardHidden; }

    // Every will-show notice counts, also one while a keyboard is up.
    void keyboardWillShow(const kit::Notification&);
    // Only leaves the keyboard-shown state; otherwise changes nothing.
    void keyboardWillHide(const kit::Notification&);

    // While no keyboard is up the text view fills the panel; otherwise it is left alone.
    void layoutSubviews() override;

private:
    std::shared_ptr<UIPlaceHolderTextView> m_textView;
    bool m_keyboardHidden = true;
    kit::Observations m_observations;
};
