#pragma once

#include "signin/ResetPasswordViewController.h"

// What the tests read of the code forms (reset, binding, registration): whether a request is under
// way.
class ResetPasswordViewControllerTestApi {
public:
    explicit ResetPasswordViewControllerTestApi(ResetPasswordViewController& screen)
        : m_screen(screen)
    {
    }

    bool isWaiting() const { return m_screen.isWaiting(); }

private:
    ResetPasswordViewController& m_screen;
};
