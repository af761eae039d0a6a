#pragma once

#include "signin/ResetPasswordView.h"

#include <memory>

namespace kit {
class Button;
class Label;
}

// The verify-code form's view with a four-row form and, at the bottom of the panel (outside the
// moving holder, so it stays while the keyboard is up), the agreement line and its button.
// Main thread.
class RegisterView : public ResetPasswordView {
public:
    // The agreement button's title colour.
    static constexpr const char* AgreementColor = "8FD4FF";

    RegisterView();

    kit::Label& agreementLabel() const { return *m_agreementLabel; }
    kit::Button& serviceAgreementButton() const { return *m_serviceAgreementButton; }

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::Label> m_agreementLabel;
    std::shared_ptr<kit::Button> m_serviceAgreementButton;
};
