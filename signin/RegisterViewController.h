#pragma once

#include "signin/ResetPasswordViewController.h"

#include <memory>

class RegisterView;

// Registration with a mobile number, a verify code, a user name and a password; with isBandAccount
// set (before the push) the same form turns the device's guest account into a registered one by
// sending its guest UUID along. Success makes the new session current (the request does, before the
// handler), pops the form and closes the login screen when it is shown; guest binding also forgets
// the guest UUID. Guest binding without a stored guest UUID is refused with a message: it would
// create a new account instead. The agreement button opens the service agreement page.
// Main thread.
class RegisterViewController : public ResetPasswordViewController {
public:
    bool isBandAccount() const { return m_isBandAccount; }
    void setIsBandAccount(bool band) { m_isBandAccount = band; }

    void loadView() override;
    void viewDidLoad() override;

    long numberOfRowsInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    bool textFieldShouldReturn(kit::TextField&) override;

    void loginButtonClick(kit::Control*) override;
    void serviceAgreementButtonClick(kit::Control*);

    TextInputCell* userNameCell() const { return m_userNameCell.lock().get(); }

protected:
    void doGetVerifyCode() override;
    void doRegister() override;
    void setCellImages(bool editing) override;

private:
    friend class RegisterViewControllerTestApi;

    RegisterView& registerView() const;
    // The service agreement and privacy page: "api/duty.html" on the service's web site (the
    // scheme and host of the API root).
    static std::string serviceAgreementURL();

    bool m_isBandAccount = false;
    std::weak_ptr<TextInputCell> m_userNameCell;
};
