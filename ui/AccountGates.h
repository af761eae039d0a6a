#pragma once

#include <memory>

namespace kit {
class AlertView;
class NavigationController;
}
class ResUserSession;

// The checks an action makes before it runs when it needs an account. Each answers whether the
// action may go on; when it may not, the gate has already opened what the user needs (through the
// SignInOpener) and the action is dropped, not resumed later:
// - the login gate: nobody logged in → the shared login screen;
// - the bound-mobile gate (commenting, posting, tips): the login gate, then a session without a
//   mobile number → an alert whose "band" button opens the bind-mobile form (for a guest, the
//   guest-binding form);
// - the guest gate (following a user): the login gate, then a guest → the guest-binding form at once.
// Main thread.
class AccountGates {
public:
    enum class Gate {
        Login,
        BoundMobile,
        Guest,
    };
    enum class Decision {
        Proceed,
        // Present the login screen.
        Login,
        // Show the alert that offers binding a mobile number.
        BindMobileAlert,
        // Push the guest-binding form.
        GuestBinding,
    };
    // What a gate decides for a session (none: nobody logged in).
    static Decision decide(Gate, const ResUserSession*);

    // The gates on the current session. `navigation` pushes the forms a gate opens; the alert of the
    // bound-mobile gate uses it when its "band" button is tapped (it is not kept alive).
    static bool loginGate();
    static bool boundMobileGate(kit::NavigationController& navigation);
    static bool guestGate(kit::NavigationController& navigation);

    // The bound-mobile alert on its own ("band_phone", "MOBILE_NOT_BINDED", "cancel" and "band"); a
    // tap on "band" opens the form the session at that moment needs.
    static std::shared_ptr<kit::AlertView> showBindMobileAlert(kit::NavigationController& navigation);
};
