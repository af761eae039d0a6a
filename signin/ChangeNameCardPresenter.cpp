/*
 * Runs the rename card from its creation to its dismissal. m_card holds the card from
 * showChangeNameCard() on, before it is visible, until the dismissal callback clears it.
 * Submitting blocks both buttons, waits, compares the name with the session's and then sends it; a
 * refused name unblocks them for another try, and closing ends the session.
 */
#include "signin/ChangeNameCardPresenter.h"

#include "kit/base/Localization.h"
#include "kit/base/RunLoop.h"
#include "kit/ui/ActivityIndicatorView.h"
#include "kit/ui/Button.h"
#include "kit/ui/TextField.h"
#include "service/NetworkManager.h"
#include "service/models/ResUserSession.h"
#include "service/requests/ReqChangeUserName.h"
#include "signin/ChangeNamePresentView.h"
#include "ui/LargeClickZoneButton.h"

void ChangeNameCardPresenter::showChangeNameCard(const std::string& userName)
{
    // This covers a card still waiting for its delay: a second call neither replaces it nor
    // changes its name.
    if (m_card)
        return;
    auto card = std::make_shared<ChangeNamePresentView>();
    m_card = card;
    card->setUserName(userName);
    auto self = shared_from_this();
    card->closeButton().addTarget(self, KIT_ACTION(&ChangeNameCardPresenter::closeButtonClick), kit::ControlEventTouchUpInside);
    card->submitButton().addTarget(self, KIT_ACTION(&ChangeNameCardPresenter::submitButtonClick), kit::ControlEventTouchUpInside);
    std::weak_ptr<ChangeNameCardPresenter> weakSelf = weak_from_this();
    // Whatever ends the card (close, a rename, the logout that every popup answers), the card is
    // forgotten once it has left the screen.
    card->setDismissCompeltion([weakSelf, raw = card.get()] {
        // The raw pointer is only compared, never followed. Capturing the shared pointer would let
        // the card own itself through its callback, and the comparison keeps an old card's
        // callback from clearing a newer card.
        auto presenter = weakSelf.lock();
        if (presenter && presenter->m_card.get() == raw)
            presenter->m_card = nullptr;
    });
    // The task holds the card itself, so no new card can take its address while the delay runs and
    // the comparison with m_card is reliable.
    kit::RunLoop::main().afterDelay(PresentDelay, [weakSelf, card] {
        auto presenter = weakSelf.lock();
        // Not when the card was forgotten or its session ended in the meantime.
        if (!presenter || presenter->m_card != card || !NetworkManager::manager().session())
            return;
        card->presentAnimated(true);
    });
}

void ChangeNameCardPresenter::setButtonsEnabled(ChangeNamePresentView& card, bool enabled)
{
    card.submitButton().setUserInteractionEnabled(enabled);
    card.closeButton().setUserInteractionEnabled(enabled);
}

void ChangeNameCardPresenter::submitButtonClick(kit::Control*)
{
    // The local copy keeps the card alive even if m_card is cleared meanwhile.
    auto card = m_card;
    if (!card || card->textField().text().empty())
        return;
    // Blocked before the delay starts, or a second tap within it would queue a second submission.
    setButtonsEnabled(*card, false);
    card->endEditing(true);
    std::weak_ptr<ChangeNameCardPresenter> weakSelf = weak_from_this();
    kit::RunLoop::main().afterDelay(SubmitDelay, [weakSelf, card] {
        auto presenter = weakSelf.lock();
        if (!presenter)
            return;
        // The field is read after the delay, and a name equal to the session's is answered here
        // without a request.
        auto& session = NetworkManager::manager().session();
        if (session && session->userName() == card->textField().text()) {
            card->setErrorString(kit::localizedString("username_same"));
            presenter->setButtonsEnabled(*card, true);
            return;
        }
        presenter->sendName(card);
    });
}

void ChangeNameCardPresenter::sendName(const std::shared_ptr<ChangeNamePresentView>& card)
{
    auto request = std::make_shared<ReqChangeUserName>();
    request->setUserName(card->textField().text());
    std::weak_ptr<ChangeNameCardPresenter> weakSelf = weak_from_this();
    // Undoes the busy state for both outcomes. The spinner and title are restored even when the
    // presenter is gone; the buttons need it, as setButtonsEnabled() is its method.
    auto idle = [weakSelf, card] {
        card->indicatorView().stopAnimating();
        card->submitButton().setTitle(kit::localizedString("submit"), kit::ControlStateNormal);
        if (auto presenter = weakSelf.lock())
            presenter->setButtonsEnabled(*card, true);
    };
    request->request(
        // The request has renamed the session, stored it and told the screens already.
        [idle, card](const std::shared_ptr<kit::HttpOperation>&) {
            idle();
            card->dismissAnimated(true);
        },
        [idle, card](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome& outcome) {
            idle();
            card->setErrorString(outcome.message());
        });
    // The title gives way to the spinner until idle() brings it back.
    card->submitButton().setTitle(std::nullopt, kit::ControlStateNormal);
    card->indicatorView().startAnimating();
}

void ChangeNameCardPresenter::closeButtonClick(kit::Control*)
{
    // The copy outlives a dismissal callback that clears m_card. The session is ended below
    // whether or not there is a card.
    if (auto card = m_card)
        card->dismissAnimated(true);
    NetworkManager::manager().setSession(nullptr);
}
