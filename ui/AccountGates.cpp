/*
 * Splits each account check in two: decide() maps a gate and a session to a decision without side
 * effects, and act() reads the current session, carries the decision out and returns true only for
 * Proceed. The public gates differ just in the gate and navigation they pass to act(). The mobile
 * alert outlives the call that shows it, so its delegate looks up session and navigation again
 * when a button is tapped.
 */
#include "ui/AccountGates.h"

#include "kit/base/Localization.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/NavigationController.h"
#include "service/NetworkManager.h"
#include "service/models/ResUserSession.h"
#include "ui/ScreenOpener.h"
#include "ui/openers/SignInOpener.h"

namespace {

// Has to match the order of buttons in showBindMobileAlert, where "band" is the one title after
// "cancel".
constexpr long BandButtonIndex = 1;

// The alert's delegate: it keeps itself alive (m_self) from the alert's showing to its dismissal.
class BindMobileAlertDelegate : public kit::AlertViewDelegate {
public:
    explicit BindMobileAlertDelegate(std::weak_ptr<kit::ViewController> navigation)
        : m_navigation(std::move(navigation))
    {
    }

    void clickedButtonAtIndex(kit::AlertView&, long buttonIndex) override
    {
        // Held weakly, so the navigation may be gone by the time of the tap; the tap then opens
        // nothing.
        auto navigation = std::dynamic_pointer_cast<kit::NavigationController>(m_navigation.lock());
        if (buttonIndex != BandButtonIndex || !navigation)
            return;
        auto* opener = ScreenOpener<SignInOpener>::current();
        if (!opener)
            return;
        // Read at the tap and not when the alert was shown, since the session may have changed in
        // between.
        auto& session = NetworkManager::manager().session();
        if (session && session->isGuest())
            opener->openGuestBinding(*navigation);
        else
            opener->openBindMobile(*navigation);
    }

    // The alert is gone: the delegate lets go of itself (the alert holds it while telling).
    void didDismissWithButtonIndex(kit::AlertView&, long) override { m_self = nullptr; }

    std::shared_ptr<BindMobileAlertDelegate> m_self;

private:
    std::weak_ptr<kit::ViewController> m_navigation;
};

bool hasMobile(const ResUserSession& session)
{
    // An empty number counts as none.
    return session.mobile() && !session.mobile()->empty();
}

}

AccountGates::Decision AccountGates::decide(Gate gate, const ResUserSession* session)
{
    // Comes first for every gate, so the cases below can dereference the session. A guest without
    // a mobile then gets Proceed from Login, BindMobileAlert from BoundMobile and GuestBinding
    // from Guest.
    if (!session)
        return Decision::Login;
    switch (gate) {
    case Gate::Login:
        return Decision::Proceed;
    case Gate::BoundMobile:
        return hasMobile(*session) ? Decision::Proceed : Decision::BindMobileAlert;
    case Gate::Guest:
        return session->isGuest() ? Decision::GuestBinding : Decision::Proceed;
    }
    return Decision::Proceed;
}

namespace {

bool act(AccountGates::Gate gate, kit::NavigationController* navigation)
{
    auto decision = AccountGates::decide(gate, NetworkManager::manager().session().get());
    switch (decision) {
    case AccountGates::Decision::Proceed:
        return true;
    case AccountGates::Decision::Login:
        if (auto* opener = ScreenOpener<SignInOpener>::current())
            opener->presentLogin();
        return false;
    case AccountGates::Decision::BindMobileAlert:
        if (navigation)
            AccountGates::showBindMobileAlert(*navigation);
        return false;
    case AccountGates::Decision::GuestBinding:
        if (!navigation)
            return false;
        if (auto* opener = ScreenOpener<SignInOpener>::current())
            opener->openGuestBinding(*navigation);
        return false;
    }
    return false;
}

}

bool AccountGates::loginGate()
{
    // No navigation is needed: for this gate decide() yields only Proceed or Login, and the login
    // screen is presented without one.
    return act(Gate::Login, nullptr);
}

bool AccountGates::boundMobileGate(kit::NavigationController& navigation)
{
    return act(Gate::BoundMobile, &navigation);
}

bool AccountGates::guestGate(kit::NavigationController& navigation)
{
    return act(Gate::Guest, &navigation);
}

std::shared_ptr<kit::AlertView> AccountGates::showBindMobileAlert(kit::NavigationController& navigation)
{
    // Taking a weak reference goes through shared_from_this, so the navigation controller must
    // already be owned by a shared_ptr.
    auto delegate = std::make_shared<BindMobileAlertDelegate>(std::static_pointer_cast<kit::ViewController>(navigation.shared_from_this()));
    auto alert = std::make_shared<kit::AlertView>(kit::localizedString("band_phone"), kit::localizedString("MOBILE_NOT_BINDED"), delegate,
        kit::localizedString("cancel"), std::vector<std::string> { kit::localizedString("band") });
    // The alert holds its delegate only weakly; the delegate keeps itself until the alert is gone.
    delegate->m_self = delegate;
    // Shown only after m_self is set; the local pointer ends with this function, and without
    // m_self the delegate would be destroyed before any tap.
    alert->show();
    return alert;
}
