/*
 * Puts a send step on top of the base text screen: the overrides supply title, placeholder, length
 * limit and button key, and a press on the button starts the call. doneButtonClick hands the
 * operation from sendFeedback to the notice, and the call ends in either didSend, which leaves the
 * screen, or didFail, which makes the form usable again.
 */
#include "profile/FeedbackViewController.h"

#include "kit/base/Localization.h"
#include "service/requests/ReqFeedback.h"
#include "ui/NavigationBarButton.h"
#include "ui/TextViewInputView.h"
#include "ui/UIPlaceHolderTextView.h"

namespace {

constexpr const char* TitleKey = "setting_feedback";
constexpr const char* PlaceholderKey = "feedback_tips";
constexpr const char* SubmitKey = "submit";
constexpr const char* SuccessKey = "submit_success";

}

void FeedbackViewController::viewDidLoad()
{
    BaseTextInputViewController::viewDidLoad();
    setTitle(kit::localizedString(TitleKey));
    textViewInputView()->textView().setPlaceholder(kit::localizedString(PlaceholderKey));
}

long FeedbackViewController::maximumLength() const
{
    return MaximumLength;
}

const char* FeedbackViewController::doneButtonTitleKey() const
{
    return SubmitKey;
}

void FeedbackViewController::doneButtonClick(kit::Control*)
{
    auto& textView = textViewInputView()->textView();
    textView.resignFirstResponder();
    // Disabled before the call goes out, so a second press cannot send the same text twice. Only
    // didFail enables it again; after didSend the screen goes back, so the button stays off.
    doneButton().setEnabled(false);
    sharedHudWithOperation(sendFeedback(textView.text()));
}

std::shared_ptr<kit::HttpOperation> FeedbackViewController::sendFeedback(const std::string& content)
{
    auto request = std::make_shared<ReqFeedback>();
    request->setContent(content);
    // A user action: the call holds the screen weakly (the screen's notice holds the call, and a
    // screen that is left hears nothing).
    std::weak_ptr<FeedbackViewController> weakSelf = sharedAs<FeedbackViewController>();
    return request->request(
        [weakSelf](const std::shared_ptr<kit::HttpOperation>&) {
            if (auto screen = weakSelf.lock())
                screen->didSend();
        },
        [weakSelf](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome& outcome) {
            if (auto screen = weakSelf.lock())
                screen->didFail(outcome);
        });
}

void FeedbackViewController::didSend()
{
    std::weak_ptr<FeedbackViewController> weakSelf = sharedAs<FeedbackViewController>();
    // Going back waits in the notice's callback; calling it right here would take the screen away
    // before the user could read the message.
    sharedHudWithErrorText(kit::localizedString(SuccessKey), [weakSelf] {
        if (auto screen = weakSelf.lock())
            screen->navigationBackAction(nullptr);
    });
}

void FeedbackViewController::didFail(const RequestOutcome& outcome)
{
    // The text view was never cleared, so the next press sends the same content again unless the
    // user edits it.
    doneButton().setEnabled(true);
    sharedHudWithError(outcome, nullptr);
}
