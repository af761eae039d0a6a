/*
 * Runs a form of account, verify code and password that binds a mobile number, binds an e-mail
 * address or, with neither flag set, resets the password. viewDidLoad turns the mode into texts
 * and icons, and doGetVerifyCode and doRegister pick their request by the same flags. m_waiting
 * covers both the code request and the submit, while the code button has its own lock and a
 * countdown that goes on after waiting has ended, so the form can be submitted while the button
 * still counts. Subclasses replace rows and requests and keep this flow.
 */
#include "signin/ResetPasswordViewController.h"

#include "kit/base/Localization.h"
#include "kit/base/RunLoop.h"
#include "kit/ui/ActivityIndicatorView.h"
#include "kit/ui/Button.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/NavigationController.h"
#include "service/requests/ReqBandEmail.h"
#include "service/requests/ReqBandMobile.h"
#include "service/requests/ReqResetPassword.h"
#include "service/requests/ReqResetPasswordGetVerifyCode.h"
#include "signin/ResetPasswordView.h"
#include "signin/SignInForm.h"
#include "signin/VerifyCodeTextInputCell.h"
#include "ui/LargeClickZoneButton.h"

#include <algorithm>

namespace {

// Also the order in which the return key walks the form. The password has no test of its own in
// cellForRowAtIndexPath: it is what remains after the account and the code.
enum ResetPasswordRow : long {
    ResetAccountRow = 0,
    ResetCodeRow = 1,
    ResetPasswordRow = 2,
    ResetRowCount = 3,
};

}

ResetPasswordViewController::~ResetPasswordViewController()
{
    // Stops the timer at once; without this it would fire one more time before its callback
    // noticed that the form is gone.
    if (m_updateTimer)
        m_updateTimer->invalidate();
}

LoginView& ResetPasswordViewController::formView() const
{
    // Cast to LoginView rather than ResetPasswordView, which is enough for the users here; a
    // subclass that overrides loadView must still set a view derived from LoginView.
    return static_cast<LoginView&>(*const_cast<ResetPasswordViewController*>(this)->view());
}

void ResetPasswordViewController::loadView()
{
    setView(std::make_shared<ResetPasswordView>());
}

void ResetPasswordViewController::viewDidLoad()
{
    BaseHudViewController::viewDidLoad();
    // Starts full, because codeRequestSucceeded shows this number before the first tick.
    m_countDown = CountDownTicks;
    auto self = sharedAs<ResetPasswordViewController>();
    auto& view = formView();
    view.loginTableView().registerClass<TextInputCell>(CellIdentifier);
    view.loginTableView().setDataSource(self);
    view.loginTableView().setDelegate(self);
    // The action names a virtual method, so a subclass's loginButtonClick runs without being bound
    // again.
    view.loginButton().addTarget(self, KIT_ACTION(&ResetPasswordViewController::loginButtonClick), kit::ControlEventTouchUpInside);
    view.closeButton().addTarget(self, KIT_ACTION(&ResetPasswordViewController::closeButtonClick), kit::ControlEventTouchUpInside);

    // With both flags set, the mobile mode wins. doGetVerifyCode and doRegister test the flags in
    // the same order and have to keep doing so, or the texts would not fit the request.
    if (m_isBandMobile) {
        m_accountCellString = kit::localizedString("user_mobile");
        m_buttonTitle = kit::localizedString("band");
        m_passwordCellString = kit::localizedString("login_password_placeholder");
        m_accountCellImageNormal = "Account_normal";
        m_accountCellImageLight = "Account_light";
    } else if (m_isBandEmail) {
        m_accountCellString = kit::localizedString("user_email");
        m_buttonTitle = kit::localizedString("band");
        m_passwordCellString = kit::localizedString("login_password_placeholder");
        // Image names with a small and a capital first letter are separate names: the e-mail row
        // takes the small one, the mobile row the capital one.
        m_accountCellImageNormal = "account";
        m_accountCellImageLight = "account_light";
    } else {
        m_accountCellString = kit::localizedString("user_mobile");
        m_buttonTitle = kit::localizedString("reset");
        m_passwordCellString = kit::localizedString("reset_password_placeholder");
        m_accountCellImageNormal = "Account_normal";
        m_accountCellImageLight = "Account_light";
    }
    setAnalyticsPageName(kit::localizedString("forget_password"));
    view.loginButton().setTitle(m_buttonTitle, kit::ControlStateNormal);
}

void ResetPasswordViewController::viewWillAppear(bool animated)
{
    BaseHudViewController::viewWillAppear(animated);
    // Repeated on each appearance, because the stack the form is pushed on may show its bar. A
    // screen that wants the bar back has to show it itself.
    if (auto* navigation = navigationController())
        navigation->setNavigationBarHidden(true, false);
}

void ResetPasswordViewController::viewDidAppear(bool animated)
{
    BaseHudViewController::viewDidAppear(animated);
    // Made once appeared, so they end once the form has disappeared.
    // A keyboard that covers no part of the screen (the desktop's own) needs no room made.
    observeWhileVisible(kit::KeyboardWillShowNotification, [this](const kit::Notification& notification) {
        if (auto info = kit::Keyboard::info(notification); info && info->coversScreen())
            formView().moveUp();
    });
    observeWhileVisible(kit::KeyboardWillHideNotification, [this](const kit::Notification&) {
        formView().moveDown();
        setCellImages(false);
    });
}

void ResetPasswordViewController::viewDidDisappear(bool animated)
{
    BaseHudViewController::viewDidDisappear(animated);
    // Left for good (popped, or its stack dismissed) rather than covered by a pushed screen: the
    // countdown and the handlers may keep the form alive a while, but not the password.
    auto* navigation = navigationController();
    // Both tests are needed. Covered by a pushed screen, the form is still listed and the stack is
    // in a window, so the password stays. After a pop the form is no longer listed, and after a
    // dismissal the stack may still list it but its view has no window; in both cases the password
    // is emptied.
    bool inStack = navigation && navigation->view()->window()
        && std::ranges::any_of(navigation->viewControllers(), [this](const auto& screen) { return screen.get() == this; });
    if (!inStack)
        clearPasswordFields();
}

void ResetPasswordViewController::clearPasswordFields()
{
    if (auto cell = m_passwordCell.lock())
        cell->textField().setText("");
}

long ResetPasswordViewController::numberOfRowsInSection(kit::TableView&, long)
{
    return ResetRowCount;
}

double ResetPasswordViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return RowHeight;
}

std::shared_ptr<TextInputCell> ResetPasswordViewController::reusableRow(kit::TableView& table, const kit::IndexPath& indexPath)
{
    return table.dequeueReusableCellWithIdentifier<TextInputCell>(CellIdentifier, indexPath);
}

std::shared_ptr<VerifyCodeTextInputCell> ResetPasswordViewController::newVerifyCodeRow()
{
    // Made new instead of dequeued, so the button below gets its target exactly once.
    // m_verifyCodeCell then points at the latest row, which is the one the request handlers and
    // the countdown act on.
    auto cell = std::make_shared<VerifyCodeTextInputCell>();
    auto self = sharedAs<ResetPasswordViewController>();
    SignInForm::configureRow(*cell, self, { "verify_code_light", kit::localizedString("verify_code"), kit::KeyboardType::NumberPad, kit::ReturnKeyType::Done, false, true });
    cell->textField().setText("");
    cell->getVerifyCodeButton().addTarget(self, KIT_ACTION(&ResetPasswordViewController::getVerifyCodeButtonClick), kit::ControlEventTouchUpInside);
    m_verifyCodeCell = cell;
    return cell;
}

std::shared_ptr<kit::TableViewCell> ResetPasswordViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto self = sharedAs<ResetPasswordViewController>();
    if (indexPath.row == ResetCodeRow)
        return newVerifyCodeRow();
    auto cell = reusableRow(table, indexPath);
    if (indexPath.row == ResetAccountRow) {
        // An e-mail address needs letters, a mobile number digits alone.
        auto keyboard = m_isBandEmail ? kit::KeyboardType::Default : kit::KeyboardType::NumberPad;
        SignInForm::configureRow(*cell, self, { m_accountCellImageLight, m_accountCellString, keyboard, kit::ReturnKeyType::Next, false, false });
        m_accountCell = cell;
    } else {
        SignInForm::configureRow(*cell, self, { "password_light", m_passwordCellString, kit::KeyboardType::ASCIICapable, kit::ReturnKeyType::Done, true, true });
        // The account row is not emptied this way, so a reused account cell keeps its text when
        // the table rebuilds it.
        cell->textField().setText("");
        m_passwordCell = cell;
    }
    return cell;
}

void ResetPasswordViewController::setCellImages(bool editing)
{
    // The account icons depend on the mode and come from viewDidLoad; the other two rows have the
    // same icons in all modes.
    if (auto cell = m_accountCell.lock())
        SignInForm::setIcon(*cell, editing, m_accountCellImageNormal, m_accountCellImageLight);
    if (auto cell = m_verifyCodeCell.lock())
        SignInForm::setIcon(*cell, editing, "verify_code", "verify_code_light");
    if (auto cell = m_passwordCell.lock())
        SignInForm::setIcon(*cell, editing, "password", "password_light");
}

void ResetPasswordViewController::textFieldDidBeginEditing(kit::TextField&)
{
    setCellImages(true);
}

bool ResetPasswordViewController::textFieldShouldReturn(kit::TextField& field)
{
    auto account = m_accountCell.lock();
    auto code = m_verifyCodeCell.lock();
    auto password = m_passwordCell.lock();
    // Return moves from the account to the code and on to the password, where it submits. A
    // missing next row just leaves the focus where it is.
    if (account && &field == &account->textField()) {
        if (code)
            code->textField().becomeFirstResponder();
    } else if (code && &field == &code->textField()) {
        if (password)
            password->textField().becomeFirstResponder();
    } else if (password && &field == &password->textField()) {
        loginButtonClick(nullptr);
    }
    return true;
}

std::string ResetPasswordViewController::textOf(const std::weak_ptr<TextInputCell>& row)
{
    // A row that has not been built or has gone reads as empty text, so the empty() checks of the
    // callers cover both cases.
    auto cell = row.lock();
    return cell ? cell->textField().text() : std::string();
}

void ResetPasswordViewController::closeButtonClick(kit::Control*)
{
    view()->endEditing(true);
    if (auto* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void ResetPasswordViewController::getVerifyCodeButtonClick(kit::Control*)
{
    auto code = m_verifyCodeCell.lock();
    // Checked before the button is closed to touches: no request follows a refused tap, so nothing
    // would open the button again.
    if (!code || textOf(m_accountCell).empty())
        return;
    // Closed to touches from now until the code request fails or the countdown ends.
    code->getVerifyCodeButton().setUserInteractionEnabled(false);
    view()->endEditing(true);
    std::weak_ptr<ResetPasswordViewController> weakSelf = sharedAs<ResetPasswordViewController>();
    // A form that goes away during the pause sends no request. doGetVerifyCode is virtual, so a
    // subclass can ask for its own kind of code here.
    kit::RunLoop::main().afterDelay(SubmitDelay, [weakSelf] {
        if (auto self = weakSelf.lock())
            self->doGetVerifyCode();
    });
}

void ResetPasswordViewController::doGetVerifyCode()
{
    auto account = textOf(m_accountCell);
    std::weak_ptr<ResetPasswordViewController> weakSelf = sharedAs<ResetPasswordViewController>();
    // The same two handlers serve all three request classes. They hold the form weakly, so an
    // answer that arrives after it has gone does nothing.
    auto success = [weakSelf](const std::shared_ptr<kit::HttpOperation>&) {
        if (auto self = weakSelf.lock())
            self->codeRequestSucceeded();
    };
    auto failure = [weakSelf](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome& outcome) {
        if (auto self = weakSelf.lock())
            self->codeRequestFailed(outcome);
    };
    // The binding classes serve both steps: here just the account is set, in doRegister the code
    // and the password as well. The reset uses a separate class for each step.
    if (m_isBandMobile) {
        auto request = std::make_shared<ReqBandMobile>();
        request->setMobile(account);
        request->request(success, failure);
    } else if (m_isBandEmail) {
        auto request = std::make_shared<ReqBandEmail>();
        request->setEmail(account);
        request->request(success, failure);
    } else {
        auto request = std::make_shared<ReqResetPasswordGetVerifyCode>();
        request->setMobile(account);
        request->request(success, failure);
    }
    // Puts the main button into its waiting state and makes beginSubmit refuse taps until the code
    // request is answered.
    setWaiting(true);
}

void ResetPasswordViewController::codeRequestSucceeded()
{
    // Comes before the row is looked up, so the form can be used again even when the code row has
    // gone.
    setWaiting(false);
    auto code = m_verifyCodeCell.lock();
    if (!code)
        return;
    auto& button = code->getVerifyCodeButton();
    button.setBackgroundColor(kit::Color::grayColor());
    // The count is full here when no countdown was cut short: viewDidLoad and the end of a
    // countdown both set it to CountDownTicks.
    button.setTitle(std::to_string(m_countDown), kit::ControlStateNormal);
    // An older timer has to stop first, or two would lower the same count and it would run out too
    // early.
    if (m_updateTimer)
        m_updateTimer->invalidate();
    // The timer holds the form weakly and stops with it.
    std::weak_ptr<ResetPasswordViewController> weakSelf = sharedAs<ResetPasswordViewController>();
    m_updateTimer = kit::RunLoop::main().scheduleTimer(TickInterval, true, [weakSelf](kit::Timer& timer) {
        if (auto self = weakSelf.lock())
            self->updateGetVerifyButton();
        else
            timer.invalidate();
    });
}

void ResetPasswordViewController::codeRequestFailed(const RequestOutcome& outcome)
{
    // A failed code request starts no countdown: the button opens again at once, so the user can
    // correct the account and retry.
    setWaiting(false);
    sharedHudWithError(outcome, nullptr);
    if (auto code = m_verifyCodeCell.lock())
        code->getVerifyCodeButton().setUserInteractionEnabled(true);
}

void ResetPasswordViewController::updateGetVerifyButton()
{
    // With CountDownTicks at 3, the button shows 3 at once, then 2 and 1; the third tick writes 0
    // and replaces it in the same call with the normal title. The button is thus closed for three
    // tick intervals after the answer.
    --m_countDown;
    // A missing row skips the drawing alone. The count goes on, so the timer still ends and the
    // count is still reset.
    auto code = m_verifyCodeCell.lock();
    if (code)
        code->getVerifyCodeButton().setTitle(std::to_string(m_countDown), kit::ControlStateNormal);
    if (m_countDown > 0)
        return;
    if (m_updateTimer) {
        m_updateTimer->invalidate();
        m_updateTimer = nullptr;
    }
    // Reset before the check for the row, so the next countdown starts full even if the row is
    // gone now.
    m_countDown = CountDownTicks;
    if (!code)
        return;
    // Undoes the touch lock set by getVerifyCodeButtonClick and the colour and title set by
    // codeRequestSucceeded.
    auto& button = code->getVerifyCodeButton();
    button.setUserInteractionEnabled(true);
    button.setBackgroundColor(kit::Color::colorWithHexRGB(VerifyCodeTextInputCell::ReadyColor));
    button.setTitle(kit::localizedString("get_verify_code"), kit::ControlStateNormal);
}

void ResetPasswordViewController::setWaiting(bool waiting)
{
    // The flag is what beginSubmit checks; the call below changes just what the user sees. Both
    // are set here together so that they agree once a request is out.
    m_waiting = waiting;
    SignInForm::setWaiting(formView().loginButton(), formView().indicatorView(), waiting, m_buttonTitle);
}

void ResetPasswordViewController::loginButtonClick(kit::Control*)
{
    // Refused taps return before beginSubmit, so they never set m_waiting.
    if (textOf(m_accountCell).empty() || textOf(m_passwordCell).empty() || textOf(m_verifyCodeCell).empty())
        return;
    beginSubmit();
}

void ResetPasswordViewController::beginSubmit()
{
    // One request at a time: a tap while one runs (also during the delay) starts nothing.
    if (m_waiting)
        return;
    // Set directly rather than through setWaiting: during the pause further taps are refused, but
    // the button and the spinner do not change until doRegister has sent the request.
    m_waiting = true;
    view()->endEditing(true);
    std::weak_ptr<ResetPasswordViewController> weakSelf = sharedAs<ResetPasswordViewController>();
    kit::RunLoop::main().afterDelay(SubmitDelay, [weakSelf] {
        // Virtual, so RegisterViewController sends its own request from here. If the form has gone
        // by now, nothing is sent.
        if (auto self = weakSelf.lock())
            self->doRegister();
    });
}

namespace {

// Pops the form when it is still the top of its stack (a form already left stays left).
void popForm(ResetPasswordViewController& form)
{
    // The test for an empty stack must come before back(), which is undefined on an empty vector.
    auto* navigation = form.navigationController();
    if (navigation && !navigation->viewControllers().empty() && navigation->viewControllers().back().get() == &form)
        navigation->popViewControllerAnimated(true);
}

}

void ResetPasswordViewController::doRegister()
{
    auto account = textOf(m_accountCell);
    auto code = textOf(m_verifyCodeCell);
    auto password = textOf(m_passwordCell);
    std::weak_ptr<ResetPasswordViewController> weakSelf = sharedAs<ResetPasswordViewController>();
    // Waiting ends and the form leaves, if it is still there.
    auto leave = [weakSelf] {
        if (auto self = weakSelf.lock()) {
            self->setWaiting(false);
            popForm(*self);
        }
    };
    auto reset = [leave](const std::shared_ptr<kit::HttpOperation>&) { leave(); };
    // The binding stands, and its request has asked for the renewal that brings it into the session
    // (also when the form has been left); the spinner keeps running until that has answered.
    auto bound = [weakSelf, leave](AccountBindingRequestion& request) {
        // A failed renewal does not undo the binding, so the form still leaves instead of inviting
        // a second submit. In that case `leave` is handed over with the message rather than called
        // here, and waiting goes on until it runs.
        request.whenSessionRenewed([weakSelf, leave](bool renewed) {
            if (renewed)
                leave();
            else if (auto self = weakSelf.lock())
                self->sharedHudWithErrorText(kit::localizedString("band_success_refresh_failed"), leave);
        });
    };
    // The form stays open with its text, so the user can correct a field and submit again.
    auto failure = [weakSelf](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome& outcome) {
        if (auto self = weakSelf.lock()) {
            self->setWaiting(false);
            self->sharedHudWithError(outcome, nullptr);
        }
    };
    if (m_isBandMobile) {
        auto request = std::make_shared<ReqBandMobile>();
        request->setMobile(account);
        request->setVerifyCode(code);
        request->setPassword(password);
        // The handler captures the request because whenSessionRenewed is called on that same
        // object after the answer; the capture keeps it alive until then.
        request->request([bound, request](const std::shared_ptr<kit::HttpOperation>&) { bound(*request); }, failure);
    } else if (m_isBandEmail) {
        auto request = std::make_shared<ReqBandEmail>();
        request->setEmail(account);
        request->setVerifyCode(code);
        request->setPassword(password);
        request->request([bound, request](const std::shared_ptr<kit::HttpOperation>&) { bound(*request); }, failure);
    } else {
        auto request = std::make_shared<ReqResetPassword>();
        request->setMobile(account);
        request->setVerifyCode(code);
        request->setPassword(password);
        request->request(reset, failure);
    }
    // m_waiting is already true from beginSubmit; this adds the visible waiting state. It relies
    // on the handlers running after request() has returned, since one run inside it would have its
    // setWaiting(false) undone here.
    setWaiting(true);
}
