#pragma once

namespace kit {
class NavigationController;
}

// The account forms of the sign-in area, as the other areas open them (through the gates of
// AccountGates, or directly from the profile screens). Main thread.
class SignInOpener {
public:
    virtual ~SignInOpener() = default;
    // Presents the one shared login screen (nothing before start-up has told it the root screen).
    virtual void presentLogin() = 0;
    // Pushes the verify-code form that binds a mobile number to the logged-in account.
    virtual void openBindMobile(kit::NavigationController&) = 0;
    // Pushes the verify-code form that binds an e-mail address.
    virtual void openBindEmail(kit::NavigationController&) = 0;
    // Pushes the registration form that turns the guest account into a registered one.
    virtual void openGuestBinding(kit::NavigationController&) = 0;
    // Pushes the change of password, titled.
    virtual void openChangePassword(kit::NavigationController&) = 0;
};
