#pragma once

#include "ui/DataEmptyView.h"

// The empty view of content that needs an account: a bordered "login" button in the place of the
// refresh button (or, with isShowLoginButton off, the refresh button again).
class EmptyLoginView : public DataEmptyView {
public:
    explicit EmptyLoginView(const kit::Rect& frame = {});

    bool isShowLoginButton() const { return m_isShowLoginButton; }
    // Shows the login button and hides the refresh button, or the reverse.
    void setIsShowLoginButton(bool);
    LargeClickZoneButton& loginButton() const { return *m_loginButton; }

    void loginButtonClick(kit::Control*);

    void layoutSubviews() override;

private:
    bool m_isShowLoginButton = true;
    std::shared_ptr<LargeClickZoneButton> m_loginButton;
};
