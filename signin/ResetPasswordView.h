#pragma once

#include "signin/LoginView.h"

// The login view restyled as a pushed form: a back arrow for the close button, no small buttons,
// and a three-row form over the main button. Main thread.
class ResetPasswordView : public LoginView {
public:
    ResetPasswordView();

    void layoutSubviews() override;
};
