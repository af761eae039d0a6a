/*
 * Carries a comment from the tap on the done button to its outcome, leaving the request itself to
 * the subclass's sendComment. A tap passes the gates, locks the button and starts the request,
 * whose handlers lead to didSend or didFail. The subclass also picks how long the success notice
 * stays, and the answered comment supplies both the placeholder and the id sent along.
 */
#include "community/BasePostCommentViewController.h"

#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/ui/NavigationController.h"
#include "service/NetworkManager.h"
#include "service/models/ResComment.h"
#include "service/models/ResUserSession.h"
#include "ui/AccountGates.h"
#include "ui/NavigationBarButton.h"
#include "ui/TextViewInputView.h"
#include "ui/UIPlaceHolderTextView.h"

namespace {

constexpr const char* TitleKey = "post_comments";
constexpr const char* SendKey = "send";
constexpr const char* ReplyKey = "reply";
constexpr const char* SuccessKey = "comment_success";
// The word for reply, "@", the answered user's name, ":" and the answered text.
constexpr const char* PlaceholderFormat = "%@@%@:%@";

}

BasePostCommentViewController::BasePostCommentViewController() = default;

BasePostCommentViewController::~BasePostCommentViewController() = default;

void BasePostCommentViewController::viewDidLoad()
{
    BaseTextInputViewController::viewDidLoad();
    setTitle(kit::localizedString(TitleKey));
    // With "Reply" as the localized word, user "Ann" and text "hi", the placeholder reads
    // "Reply@Ann:hi"; a missing user or name leaves "Reply@:hi".
    if (m_replyToComment) {
        const auto& user = m_replyToComment->user();
        textViewInputView()->textView().setPlaceholder(kit::format(PlaceholderFormat,
            { kit::localizedString(ReplyKey), user ? user->userName().value_or("") : std::string(), m_replyToComment->comment().value_or("") }));
    }
}

long BasePostCommentViewController::maximumLength() const
{
    return MaximumLength;
}

const char* BasePostCommentViewController::doneButtonTitleKey() const
{
    return SendKey;
}

void BasePostCommentViewController::doneButtonClick(kit::Control*)
{
    // Every way into the editor is gated alike: a session, and a bound mobile number.
    if (auto* navigation = navigationController()) {
        if (!AccountGates::boundMobileGate(*navigation))
            return;
    } else if (AccountGates::decide(AccountGates::Gate::BoundMobile, NetworkManager::manager().session().get()) != AccountGates::Decision::Proceed) {
        // Without a navigation controller to pass to the gate, the decision is taken from the
        // current session alone, and anything but Proceed ends the tap silently.
        return;
    }
    auto& textView = textViewInputView()->textView();
    textView.resignFirstResponder();
    // Disabled before the request starts, so a second tap cannot send the same comment twice.
    // didFail enables it again; didSend leaves it alone because the editor is about to close.
    doneButton().setEnabled(false);

    // Stays empty for a new comment, which is how sendComment tells it from a reply.
    std::optional<std::string> replyToId;
    if (m_replyToComment)
        replyToId = m_replyToComment->id();
    std::weak_ptr<BasePostCommentViewController> weakSelf = sharedAs<BasePostCommentViewController>();
    auto operation = sendComment(
        textView.text(), replyToId,
        [weakSelf](const std::shared_ptr<kit::HttpOperation>&) {
            if (auto self = weakSelf.lock())
                self->didSend();
        },
        [weakSelf](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome& outcome) {
            if (auto self = weakSelf.lock())
                self->didFail(outcome);
        });
    sharedHudWithOperation(operation);
}

void BasePostCommentViewController::didSend()
{
    // Set before the notice is shown, so that the notice already uses the subclass's delay.
    if (auto delay = successNoticeDelay())
        setHudHideDelay(*delay);
    std::weak_ptr<BasePostCommentViewController> weakSelf = sharedAs<BasePostCommentViewController>();
    sharedHudWithErrorText(kit::localizedString(SuccessKey), [weakSelf] {
        if (auto self = weakSelf.lock())
            self->navigationBackAction(nullptr);
    });
}

void BasePostCommentViewController::didFail(const RequestOutcome& outcome)
{
    doneButton().setEnabled(true);
    sharedHudWithError(outcome, nullptr);
}
