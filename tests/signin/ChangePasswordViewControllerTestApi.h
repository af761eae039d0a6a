#pragma once

#include "signin/ChangePasswordViewController.h"
#include "ui/NavigationBarButton.h"

// What the tests reach of the password change: its "done" button in the navigation bar.
class ChangePasswordViewControllerTestApi {
public:
    explicit ChangePasswordViewControllerTestApi(ChangePasswordViewController& screen)
        : m_screen(screen)
    {
    }

    NavigationBarButton& doneButton() const { return m_screen.doneButton(); }

private:
    ChangePasswordViewController& m_screen;
};
