#pragma once

#include "kit/base/NotificationCenter.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "ui/BaseHudViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace kit {
class Timer;
}
class LoginView;
class TextInputCell;
class VerifyCodeTextInputCell;

// The verify-code form in three modes, fixed by the opener before the push: resetting a forgotten
// password by mobile number (neither flag), binding a mobile number (isBandMobile) or an e-mail
// address (isBandEmail) to the logged-in account. The user asks for a code for the account, types
// it and a password, and submits; a binding's request then renews the session so that it carries
// the new binding (AccountBindingRequestion), and the form waits for that renewal before it leaves.
// The registration form derives from it and replaces the rows, requests and ending.
//
// States: idle, or waiting (spinner over the main button, no title) from a request until its answer
// (for a binding, until the renewal's answer); taps on the main button meanwhile start nothing. The
// get-code button is ready (red, takes taps), requesting (from the tap to the answer) or counting
// (grey, 60 down to 1, once a second) for 60 ticks after a code was sent.
//
// Lifetime: the delays, the handlers and the countdown timer hold the form weakly, so a form that is
// left is released at once and its late answers and ticks do nothing (a binding's renewal of the
// session, which is its request's, still runs); its password field is emptied when it is left.
// Main thread.
class ResetPasswordViewController : public BaseHudViewController,
                                    public kit::TableViewDataSource,
                                    public kit::TableViewDelegate,
                                    public kit::TextFieldDelegate {
public:
    static constexpr const char* CellIdentifier = "RegisterTableViewCellReuseIdentifier";
    static constexpr double RowHeight = 44;
    static constexpr long CountDownTicks = 60;
    static constexpr double TickInterval = 1.0;
    static constexpr double SubmitDelay = 0.25;

    ResetPasswordViewController() = default;
    // Stops the countdown.
    ~ResetPasswordViewController() override;

    bool isBandMobile() const { return m_isBandMobile; }
    void setIsBandMobile(bool band) { m_isBandMobile = band; }
    bool isBandEmail() const { return m_isBandEmail; }
    void setIsBandEmail(bool band) { m_isBandEmail = band; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    long numberOfRowsInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

    void textFieldDidBeginEditing(kit::TextField&) override;
    bool textFieldShouldReturn(kit::TextField&) override;

    // Submit; the main button's target and the password field's Done key.
    virtual void loginButtonClick(kit::Control*);
    void closeButtonClick(kit::Control*);
    void getVerifyCodeButtonClick(kit::Control*);
    // One tick of the countdown.
    void updateGetVerifyButton();

    LoginView& formView() const;
    TextInputCell* accountCell() const { return m_accountCell.lock().get(); }
    VerifyCodeTextInputCell* verifyCodeCell() const { return m_verifyCodeCell.lock().get(); }
    TextInputCell* passwordCell() const { return m_passwordCell.lock().get(); }
    long countDown() const { return m_countDown; }
    const std::string& buttonTitle() const { return m_buttonTitle; }

protected:
    // The mode's code request and submit request.
    virtual void doGetVerifyCode();
    virtual void doRegister();
    // The rows' icons: the edited row's dark while `editing`, the others light.
    virtual void setCellImages(bool editing);
    // Makes and configures the row of the reuse identifier (rows 0 and the password row), or a new
    // code row.
    std::shared_ptr<TextInputCell> reusableRow(kit::TableView&, const kit::IndexPath&);
    std::shared_ptr<VerifyCodeTextInputCell> newVerifyCodeRow();

    // The submit's start (after the emptiness test): refused while one runs; else the keyboard goes
    // down and doRegister runs after the delay.
    void beginSubmit();
    // The main button waiting or idle again; isWaiting follows.
    void setWaiting(bool waiting);
    // The code request's outcome: the countdown starts, or the button is ready again and the error
    // shows.
    void codeRequestSucceeded();
    void codeRequestFailed(const RequestOutcome&);
    // Empties the form's password fields.
    virtual void clearPasswordFields();
    // Text of a row's field, empty without the row.
    static std::string textOf(const std::weak_ptr<TextInputCell>&);

    std::weak_ptr<TextInputCell> m_accountCell;
    std::weak_ptr<VerifyCodeTextInputCell> m_verifyCodeCell;
    std::weak_ptr<TextInputCell> m_passwordCell;
    std::string m_accountCellString;
    std::string m_passwordCellString;
    std::string m_buttonTitle;
    std::string m_accountCellImageNormal;
    std::string m_accountCellImageLight;

private:
    friend class ResetPasswordViewControllerTestApi;

    // True from an accepted submit or a sent code request until its answer.
    bool isWaiting() const { return m_waiting; }

    bool m_isBandMobile = false;
    bool m_isBandEmail = false;
    long m_countDown = CountDownTicks;
    std::shared_ptr<kit::Timer> m_updateTimer;
    bool m_waiting = false;
};
