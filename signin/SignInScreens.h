#pragma once

#include "ui/openers/SignInOpener.h"

#include <memory>

namespace kit {
class ViewController;
}

// The sign-in area as the rest of the app reaches it: the opener of its forms and the driver of
// the forced rename. install() is called once by start-up, before the first screen shows; the root
// screen is handed over with setMasterViewController once it exists. Main thread.
class SignInScreens : public SignInOpener {
public:
    // Installs the SignInOpener and the rename card's presenter on the network manager.
    static void install();
    // The screen whose navigation controller presents the login screen (the root screen).
    static void setMasterViewController(const std::shared_ptr<kit::ViewController>&);

    void presentLogin() override;
    void openBindMobile(kit::NavigationController&) override;
    void openBindEmail(kit::NavigationController&) override;
    void openGuestBinding(kit::NavigationController&) override;
    void openChangePassword(kit::NavigationController&) override;
};
