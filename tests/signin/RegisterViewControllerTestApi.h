#pragma once

#include "signin/RegisterViewController.h"

#include <string>

// What the tests read of the registration form: its view and the agreement page's address.
class RegisterViewControllerTestApi {
public:
    explicit RegisterViewControllerTestApi(RegisterViewController& screen)
        : m_screen(screen)
    {
    }

    RegisterView& registerView() const { return m_screen.registerView(); }
    static std::string serviceAgreementURL() { return RegisterViewController::serviceAgreementURL(); }

private:
    RegisterViewController& m_screen;
};
