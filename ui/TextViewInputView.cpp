/*
 * Fits a text view to the room a keyboard leaves. The keyboard notices and the layout pass share
 * the keyboard-hidden flag: a show notice clears it and shortens the text view, a hide notice sets
 * it and restores the full height, and layout touches the frame only while it is set.
 */
#include "ui/TextViewInputView.h"

#include "kit/base/NotificationCenter.h"
#include "kit/ui/Keyboard.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"
#include "ui/UIPlaceHolderTextView.h"
#include "ui/ViewPosition.h"

#include <algorithm>

namespace {

constexpr double TextViewInputFontSize = 14;

}

TextViewInputView::TextViewInputView(const kit::Rect& frame)
    : kit::View(frame)
    , m_textView(std::make_shared<UIPlaceHolderTextView>())
{
    m_textView->setBackgroundColor(kit::Color::whiteColor());
    m_textView->setTextColor(ColorAdditional::textBlackColor());
    m_textView->setFont(FontAdditional::defaultFontWithSize(TextViewInputFontSize));
    m_textView->setPlaceholderColor(ColorAdditional::textFieldPlaceholderColor());
    m_textView->setPlaceholderFont(FontAdditional::defaultFontWithSize(TextViewInputFontSize));
    addSubview(m_textView);
    // They end with the panel, so the handlers never see a dead one.
    m_observations.observe(kit::KeyboardWillShowNotification, [this](const kit::Notification& n) { keyboardWillShow(n); });
    m_observations.observe(kit::KeyboardWillHideNotification, [this](const kit::Notification& n) { keyboardWillHide(n); });
}

TextViewInputView::~TextViewInputView() = default;

void TextViewInputView::keyboardWillShow(const kit::Notification& notification)
{
    // Cleared before the animation, so that a layout pass during it does not stretch the text view
    // back over the whole panel.
    m_keyboardHidden = false;
    auto info = kit::Keyboard::info(notification).value_or(kit::KeyboardInfo {});
    // Brings the keyboard's frame into the panel's own coordinates, since its top is compared with
    // the panel's height: in a panel 600 high a top at 380 gives 380, one at 700 gives 600.
    kit::Rect keyboard = convertRectFrom(info.frameEnd, nullptr);
    // Down to the keyboard's top, never past the panel's own bottom (a keyboard that takes no room
    // on the screen leaves the text view whole).
    double top = std::min(keyboard.y(), bounds().height());
    kit::View::animate(info.animationDuration, [textView = m_textView, top] { ViewPosition::resizeToHeight(*textView, top); });
}

void TextViewInputView::keyboardWillHide(const kit::Notification& notification)
{
    // A repeated hide notice ends here and starts no second animation.
    if (m_keyboardHidden)
        return;
    m_keyboardHidden = true;
    auto info = kit::Keyboard::info(notification).value_or(kit::KeyboardInfo {});
    kit::View::animate(info.animationDuration, [this] { m_textView->setFrame(bounds()); });
}

void TextViewInputView::layoutSubviews()
{
    kit::View::layoutSubviews();
    if (m_keyboardHidden)
        m_textView->setFrame(bounds());
}
