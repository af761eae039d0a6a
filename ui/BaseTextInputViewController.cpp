/*
 * Joins a text panel and a navigation bar button so that the button follows the text. viewDidLoad
 * builds both; after that an edit is first judged by shouldChangeTextInRange, and
 * textViewDidChange then sets the button from the resulting text.
 */
#include "ui/BaseTextInputViewController.h"

#include "kit/base/Localization.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/MemberAction.h"
#include "kit/ui/NavigationItem.h"
#include "ui/NavigationBarButton.h"
#include "ui/TextInputRules.h"
#include "ui/TextViewInputView.h"
#include "ui/UIPlaceHolderTextView.h"

namespace {

constexpr kit::Rect DoneButtonFrame { 0, 0, 50, 44 };
constexpr int32_t RightSide = 1;

}

BaseTextInputViewController::BaseTextInputViewController() = default;

BaseTextInputViewController::~BaseTextInputViewController() = default;

void BaseTextInputViewController::viewDidLoad()
{
    BaseHudViewController::viewDidLoad();
    // What the keyboard leaves below the text area is white too.
    view()->setBackgroundColor(kit::Color::whiteColor());

    // The panel has its size before the keyboard comes, which it shortens the text area for.
    m_textViewInputView = std::make_shared<TextViewInputView>(view()->bounds());
    m_textViewInputView->textView().setDelegate(std::static_pointer_cast<kit::TextViewDelegate>(sharedAs<BaseTextInputViewController>()));
    view()->addSubview(m_textViewInputView);

    m_doneButton = std::make_shared<NavigationBarButton>(DoneButtonFrame);
    m_doneButton->setPostion(RightSide);
    // The title key is a pure virtual of the subclass, which the base constructor could not call;
    // here the object is complete.
    m_doneButton->setTitle(kit::localizedString(doneButtonTitleKey()), kit::ControlStateNormal);
    m_doneButton->addTarget(sharedAs<BaseTextInputViewController>(), KIT_ACTION(&BaseTextInputViewController::doneButtonClick), kit::ControlEventTouchUpInside);
    navigationItem().setRightBarButtonItem(std::make_shared<kit::BarButtonItem>(m_doneButton));
    // The text area starts empty, and in this class only textViewDidChange enables the button
    // again.
    m_doneButton->setEnabled(false);
}

void BaseTextInputViewController::viewDidAppear(bool animated)
{
    BaseHudViewController::viewDidAppear(animated);
    // Pending layout is done now, so the panel has its final frame before focus brings up the
    // keyboard.
    view()->layoutIfNeeded();
    m_textViewInputView->textView().becomeFirstResponder();
}

void BaseTextInputViewController::viewWillDisappear(bool animated)
{
    BaseHudViewController::viewWillDisappear(animated);
    m_textViewInputView->textView().resignFirstResponder();
}

void BaseTextInputViewController::viewDidLayoutSubviews()
{
    BaseHudViewController::viewDidLayoutSubviews();
    m_textViewInputView->setFrame(view()->bounds());
}

bool BaseTextInputViewController::shouldChangeTextInRange(kit::TextView& textView, kit::TextRange range, const std::string& text)
{
    // An edit is taken or refused whole. With a limit of 10 and 9 units present, replacing 2 units
    // by 3 leaves 10 and passes, while adding 2 would leave 11 and is refused.
    return TextInputRules::isWithinLimit(textView.text(), range, text, maximumLength());
}

void BaseTextInputViewController::textViewDidChange(kit::TextView& textView)
{
    m_doneButton->setEnabled(TextInputRules::hasContent(textView.text()));
}
