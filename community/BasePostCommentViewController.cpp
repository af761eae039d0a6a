#include "community/BasePostCommentViewController.h"

#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/base/NotificationCenter.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/MemberAction.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/NavigationItem.h"
#include "service/NetworkManager.h"
#include "service/models/ResComment.h"
#include "service/models/ResUserSession.h"
#include "ui/AccountGates.h"
#include "ui/NavigationBarButton.h"
#include "ui/TextLengthLimit.h"
#include "ui/TextViewInputView.h"
#include "ui/UIPlaceHolderTextView.h"

#include <algorithm>

namespace {

constexpr kit::Rect SendButtonFrame { 0, 0, 50, 44 };
constexpr int32_t RightSide = 1;
constexpr const char* TitleKey = "post_comments";
constexpr const char* SendKey = "send";
constexpr const char* ReplyKey = "reply";
constexpr const char* SuccessKey = "comment_success";
// The word for reply, "@", the answered user's name, ":" and the answered text.
constexpr const char* PlaceholderFormat = "%@@%@:%@";

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}

BasePostCommentViewController::BasePostCommentViewController() = default;

BasePostCommentViewController::~BasePostCommentViewController() = default;

void BasePostCommentViewController::viewDidLoad()
{
    BaseHudViewController::viewDidLoad();
    setTitle(kit::localizedString(TitleKey));
    // What the keyboard leaves below the text area is white too.
    view()->setBackgroundColor(kit::Color::whiteColor());

    // The panel has its size before the keyboard comes, which it shortens the text area for.
    m_textViewInputView = std::make_shared<TextViewInputView>(view()->bounds());
    auto& textView = m_textViewInputView->textView();
    if (m_replyToComment) {
        const auto& user = m_replyToComment->user();
        textView.setPlaceholder(kit::format(PlaceholderFormat,
            { kit::localizedString(ReplyKey), user ? user->userName().value_or("") : std::string(), m_replyToComment->comment().value_or("") }));
    }
    textView.setDelegate(std::static_pointer_cast<kit::TextViewDelegate>(sharedAs<BasePostCommentViewController>()));
    view()->addSubview(m_textViewInputView);

    m_sendButton = std::make_shared<NavigationBarButton>(SendButtonFrame);
    m_sendButton->setPostion(RightSide);
    m_sendButton->setTitle(kit::localizedString(SendKey), kit::ControlStateNormal);
    m_sendButton->addTarget(sharedAs<BasePostCommentViewController>(), KIT_ACTION(&BasePostCommentViewController::doneButtonClick), kit::ControlEventTouchUpInside);
    navigationItem().setRightBarButtonItem(std::make_shared<kit::BarButtonItem>(m_sendButton));
    m_sendButton->setEnabled(false);
}

void BasePostCommentViewController::viewDidAppear(bool animated)
{
    BaseHudViewController::viewDidAppear(animated);
    view()->layoutIfNeeded();
    m_textViewInputView->textView().becomeFirstResponder();
}

void BasePostCommentViewController::viewWillDisappear(bool animated)
{
    BaseHudViewController::viewWillDisappear(animated);
    m_textViewInputView->textView().resignFirstResponder();
}

void BasePostCommentViewController::viewDidLayoutSubviews()
{
    BaseHudViewController::viewDidLayoutSubviews();
    m_textViewInputView->setFrame(view()->bounds());
}

bool BasePostCommentViewController::isWithinLimit(const std::string& current, kit::TextRange range, const std::string& replacement)
{
    return TextLengthLimit::allowsEdit(current, range, replacement, MaximumLength);
}

bool BasePostCommentViewController::hasContent(const std::string& text)
{
    return !std::all_of(text.begin(), text.end(), isBlank);
}

bool BasePostCommentViewController::shouldChangeTextInRange(kit::TextView& textView, kit::TextRange range, const std::string& text)
{
    return isWithinLimit(textView.text(), range, text);
}

void BasePostCommentViewController::textViewDidChange(kit::TextView& textView)
{
    m_sendButton->setEnabled(hasContent(textView.text()));
}

void BasePostCommentViewController::doneButtonClick(kit::Control*)
{
    // Every way into the editor is gated alike: a session, and a bound mobile number.
    if (auto* navigation = navigationController()) {
        if (!AccountGates::boundMobileGate(*navigation))
            return;
    } else if (AccountGates::decide(AccountGates::Gate::BoundMobile, NetworkManager::manager().session().get()) != AccountGates::Decision::Proceed) {
        return;
    }
    auto& textView = m_textViewInputView->textView();
    textView.resignFirstResponder();
    m_sendButton->setEnabled(false);

    std::optional<std::string> replyToId;
    if (m_replyToComment)
        replyToId = m_replyToComment->id();
    // The request's handlers hold the editor until the request ends.
    auto self = sharedAs<BasePostCommentViewController>();
    auto operation = sendComment(
        textView.text(), replyToId, [self](const std::shared_ptr<kit::HttpOperation>&) { self->didSend(); },
        [self](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome& outcome) { self->didFail(outcome); });
    sharedHudWithOperation(operation);
}

void BasePostCommentViewController::didSend()
{
    // The lists reload now, whether or not the notice below can still show.
    kit::NotificationCenter::defaultCenter().post(refreshNotificationName(), this);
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
    m_sendButton->setEnabled(true);
    sharedHudWithError(outcome, nullptr);
}
