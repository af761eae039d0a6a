#pragma once

#include "signin/LoginViewController.h"

// What the tests read of the login screen beyond what a user sees: its view and whether a login is
// under way.
class LoginViewControllerTestApi {
public:
    explicit LoginViewControllerTestApi(LoginViewController& screen)
        : m_screen(screen)
    {
    }

    LoginView& loginView() const { return m_screen.loginView(); }
    bool isLoggingIn() const { return m_screen.isLoggingIn(); }

private:
    LoginViewController& m_screen;
};
