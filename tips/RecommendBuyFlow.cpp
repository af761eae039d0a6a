/*
 * Carries a tapped tip through to its purchase. offer acts on what decide returns and, for a sale,
 * stores the tip and shows the alert; clickedButtonAtIndex takes the stored tip, looks up its
 * current record and passes that to sendBuy. The stored tip links the two steps, so it is set
 * before the alert shows and taken out on confirmation.
 */
#include "tips/RecommendBuyFlow.h"

#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/ui/NavigationController.h"
#include "service/NetworkManager.h"
#include "service/models/ResRecommendBuyData.h"
#include "service/models/ResRecommendDetail.h"
#include "service/models/ResUserSession.h"
#include "service/requests/ReqBuyRecommend.h"
#include "tips/RecommendDisplayRules.h"
#include "ui/AccountGates.h"
#include "ui/BaseHudViewController.h"

namespace {

// The cancel title comes first, so "done" answers to index 1.
constexpr long ConfirmButtonIndex = 1;

}

RecommendBuyFlow::Decision RecommendBuyFlow::decide(const ResRecommendDetail& tip, long raceStatus, const ResUserSession* session)
{
    // This runs before the gates, so a readable tip opens even without a session or a bound
    // mobile.
    if (RecommendDisplayRules::mayReadPick(tip, raceStatus))
        return Decision::Open;
    switch (AccountGates::decide(AccountGates::Gate::BoundMobile, session)) {
    case AccountGates::Decision::Login:
        return Decision::Login;
    // Both outcomes lead to the same binding alert.
    case AccountGates::Decision::BindMobileAlert:
    case AccountGates::Decision::GuestBinding:
        return Decision::BindMobile;
    case AccountGates::Decision::Proceed:
        break;
    }
    return Decision::Confirm;
}

RecommendBuyFlow::RecommendBuyFlow(std::weak_ptr<BaseHudViewController> screen, Hooks hooks)
    : m_screen(std::move(screen))
    , m_hooks(std::move(hooks))
{
}

void RecommendBuyFlow::offer(const std::shared_ptr<ResRecommendDetail>& tip, long raceStatus, kit::NavigationController* navigation)
{
    if (!tip)
        return;
    switch (decide(*tip, raceStatus, NetworkManager::manager().session().get())) {
    case Decision::Open:
        if (m_hooks.openDirectly)
            m_hooks.openDirectly(tip);
        return;
    case Decision::Login:
        // Neither gate branch stores the tip, so this flow does not resume the offer afterwards;
        // the row has to be tapped again.
        AccountGates::loginGate();
        return;
    case Decision::BindMobile:
        if (navigation)
            m_bandPhoneAlertView = AccountGates::showBindMobileAlert(*navigation);
        return;
    case Decision::Confirm:
        break;
    }
    m_offered = tip;
    // weak_from_this needs the flow to be owned by a shared_ptr; otherwise the alert would get an
    // empty delegate.
    m_buyRecommendAlertView = std::make_shared<kit::AlertView>(
        kit::format(kit::localizedString("recommend_buy_tips"), { tip->chargeCoin().value_or("") }), std::nullopt,
        weak_from_this(), kit::localizedString("cancel"), std::vector<std::string> { kit::localizedString("done") });
    m_buyRecommendAlertView->show();
}

void RecommendBuyFlow::clickedButtonAtIndex(kit::AlertView& alert, long buttonIndex)
{
    // Comparing addresses ignores clicks from any alert but the latest offer's. A cancel also ends
    // here and leaves m_offered until the next offer replaces it.
    if (&alert != m_buyRecommendAlertView.get() || buttonIndex != ConfirmButtonIndex)
        return;
    // Taking the tip out first means a second click on the same alert finds nothing to buy.
    auto offered = std::move(m_offered);
    m_offered.reset();
    // listedTip is the one hook a purchase cannot do without; the others are skipped when unset.
    if (!offered || !offered->id() || !m_hooks.listedTip)
        return;
    // The list may have been reloaded while the alert was open: buy the record it holds now for
    // the offered tip, and nothing when it no longer holds one.
    auto listed = m_hooks.listedTip(*offered->id());
    if (!listed)
        return;
    if (m_hooks.beforeBuy)
        m_hooks.beforeBuy(*listed);
    sendBuy(listed);
}

void RecommendBuyFlow::sendBuy(const std::shared_ptr<ResRecommendDetail>& tip)
{
    auto screen = m_screen.lock();
    if (!screen)
        return;
    auto request = std::make_shared<ReqBuyRecommend>();
    request->setRecommendId(tip->id());
    std::weak_ptr<RecommendBuyFlow> weakSelf = weak_from_this();
    // The handler holds the tip strongly, so the record survives a list reload, but the flow
    // weakly, so a pending request does not keep it alive.
    request->request(
        [weakSelf, tip](const std::shared_ptr<kit::HttpOperation>&, const std::shared_ptr<ResRecommendBuyData>& bought) {
            auto self = weakSelf.lock();
            auto shown = self ? self->m_screen.lock() : nullptr;
            if (!shown)
                return;
            // The purchase renews the session itself (ReqBuyRecommend), also once the screen is gone.
            shown->hideHud();
            // The tip becomes readable even when the answer carries no usable pick; the pick
            // fields are copied together, or not at all.
            tip->setCanView(true);
            // The list withheld the pick of a tip not yet bought: it comes with the purchase.
            if (const auto* readable = bought ? bought->recommendDetail().get() : nullptr; readable && readable->yazhu() != 0 && readable->sp()) {
                tip->setYazhu(readable->yazhu());
                tip->setPankouData(readable->pankouData());
                tip->setSp(readable->sp());
                tip->setSpData(readable->spData());
            }
            // The tip is complete by now, so both the opened screen and the redrawn list see the
            // bought state.
            if (self->m_hooks.openBought)
                self->m_hooks.openBought(tip);
            if (self->m_hooks.reload)
                self->m_hooks.reload();
        },
        [weakSelf](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome& outcome) {
            auto self = weakSelf.lock();
            if (auto shown = self ? self->m_screen.lock() : nullptr)
                shown->sharedHudWithError(outcome);
        });
    // The indicator stays until the success handler hides it or the failure handler shows the
    // error.
    screen->sharedHudWithMode(kit::ProgressHudMode::Indeterminate);
}
