/*
 * Drives a two-row login form from its presentation to the answer of the login request. Building
 * the rows fills m_accountCell and m_passwordCell, the weak pointers through which the other
 * methods read, empty and recolour the fields. The login button and the return key on the password
 * row both lead to loginButtonClick, which sets m_loggingIn, waits and hands over to doLogin.
 * Either answer passes through finishLogin, which clears the flag; success then closes the screen,
 * while failure shows the error and leaves the text for another try.
 */
#include "signin/LoginViewController.h"

#include "kit/base/Localization.h"
#include "kit/base/RunLoop.h"
#include "kit/ui/ActivityIndicatorView.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/NavigationController.h"
#include "service/requests/ReqLogin.h"
#include "signin/LoginView.h"
#include "signin/RegisterViewController.h"
#include "signin/ResetPasswordViewController.h"
#include "signin/SignInForm.h"
#include "ui/BaseNavigationController.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/TextInputCell.h"

namespace {

// The values are table row indexes, and LoginRowCount has to stay last because it is the row count
// given to the table. cellForRowAtIndexPath treats whatever is not row 0 as the password, so a new
// row needs a branch of its own there.
enum LoginRow : long {
    LoginAccountRow = 0,
    LoginPasswordRow = 1,
    LoginRowCount = 2,
};

}

const std::shared_ptr<LoginViewController>& LoginViewController::sharedInstance()
{
    // Never destroyed: the screen lives as long as the app.
    static auto* instance = new std::shared_ptr<LoginViewController>(std::make_shared<LoginViewController>());
    return *instance;
}

void LoginViewController::setMasterViewController(std::weak_ptr<kit::ViewController> master)
{
    m_masterViewController = std::move(master);
}

void LoginViewController::presentAnimated(bool, std::function<void()>)
{
    auto master = m_masterViewController.lock();
    if (!master)
        return;
    // Already presented (perhaps under a pushed form): the one screen cannot sit in two stacks.
    if (auto* stack = parentViewController(); stack && stack->presentingViewController())
        return;
    // A root screen that sits in no navigation controller presents the login itself.
    kit::ViewController* presenter = master->navigationController();
    if (!presenter)
        presenter = master.get();
    auto navigation = std::make_shared<BaseNavigationController>(sharedAs<LoginViewController>());
    // Done before the presentation and without animation, so the bar is not seen sliding away as
    // the screen comes up.
    navigation->setNavigationBarHidden(true, false);
    presenter->presentViewController(navigation, true);
}

LoginView& LoginViewController::loginView() const
{
    // The downcast holds because loadView sets a LoginView; changing the view class there means
    // changing it here.
    return static_cast<LoginView&>(*const_cast<LoginViewController*>(this)->view());
}

void LoginViewController::loadView()
{
    setView(std::make_shared<LoginView>());
}

void LoginViewController::viewDidLoad()
{
    BaseHudViewController::viewDidLoad();
    setAnalyticsPageName(kit::localizedString("login"));
    auto self = sharedAs<LoginViewController>();
    auto& view = loginView();
    auto& table = view.loginTableView();
    // Registered before the table gets its data source, because cellForRowAtIndexPath dequeues by
    // this identifier.
    table.registerClass<TextInputCell>(CellIdentifier);
    table.setDataSource(self);
    table.setDelegate(self);
    view.loginButton().addTarget(self, KIT_ACTION(&LoginViewController::loginButtonClick), kit::ControlEventTouchUpInside);
    view.registerButton().addTarget(self, KIT_ACTION(&LoginViewController::registerButtonClick), kit::ControlEventTouchUpInside);
    view.forgetPasswordButton().addTarget(self, KIT_ACTION(&LoginViewController::forgetPasswordButtonClick), kit::ControlEventTouchUpInside);
    view.closeButton().addTarget(self, KIT_ACTION(&LoginViewController::closeButtonClick), kit::ControlEventTouchUpInside);
}

void LoginViewController::viewDidAppear(bool animated)
{
    BaseHudViewController::viewDidAppear(animated);
    // Made once appeared, so they end once the screen has disappeared.
    // A keyboard that covers no part of the screen (the desktop's own) needs no room made.
    observeWhileVisible(kit::KeyboardWillShowNotification, [this](const kit::Notification& notification) {
        if (auto info = kit::Keyboard::info(notification); info && info->coversScreen())
            loginView().moveUp();
    });
    // Runs for a hide even when the show before it moved nothing, so moveDown has to cope with a
    // form that is already down.
    observeWhileVisible(kit::KeyboardWillHideNotification, [this](const kit::Notification&) {
        loginView().moveDown();
        setCellImages(false);
    });
}

void LoginViewController::navigationBackAction(kit::Control*)
{
    // RegisterViewController::doRegister calls this too, possibly when this screen was never
    // presented, so either row may be missing and is then skipped.
    if (auto cell = m_accountCell.lock())
        cell->textField().setText("");
    if (auto cell = m_passwordCell.lock())
        cell->textField().setText("");
    dismissViewControllerAnimated(true);
}

long LoginViewController::numberOfRowsInSection(kit::TableView&, long)
{
    return LoginRowCount;
}

double LoginViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return RowHeight;
}

std::shared_ptr<kit::TableViewCell> LoginViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier<TextInputCell>(CellIdentifier, indexPath);
    auto self = sharedAs<LoginViewController>();
    if (indexPath.row == LoginAccountRow) {
        SignInForm::configureRow(*cell, self, { "Account_light", kit::localizedString("login_account_placeholder"), kit::KeyboardType::Default, kit::ReturnKeyType::Next, false, false });
        // Held weakly, so users must lock the pointer and expect null before the row is built or
        // after it has gone.
        m_accountCell = cell;
    } else {
        SignInForm::configureRow(*cell, self, { "password_light", kit::localizedString("login_password_placeholder"), kit::KeyboardType::ASCIICapable, kit::ReturnKeyType::Done, true, true });
        m_passwordCell = cell;
    }
    // A reused cell can still carry old text, so rebuilding a row drops whatever was typed in it.
    cell->textField().setText("");
    return cell;
}

void LoginViewController::setCellImages(bool editing)
{
    // Both rows get the same flag together with their own cell; telling the edited row from the
    // other is left to SignInForm::setIcon. The dark image name comes first, the light one second.
    if (auto cell = m_accountCell.lock())
        SignInForm::setIcon(*cell, editing, "Account_normal", "Account_light");
    if (auto cell = m_passwordCell.lock())
        SignInForm::setIcon(*cell, editing, "password", "password_light");
}

void LoginViewController::textFieldDidBeginEditing(kit::TextField&)
{
    setCellImages(true);
}

bool LoginViewController::textFieldShouldReturn(kit::TextField& field)
{
    auto account = m_accountCell.lock();
    auto password = m_passwordCell.lock();
    // One delegate serves both fields, so they are told apart by address. Return on the account
    // moves the focus to the password, and return on the password acts like a tap on the login
    // button.
    if (account && &field == &account->textField()) {
        if (password)
            password->textField().becomeFirstResponder();
    } else if (password && &field == &password->textField()) {
        loginButtonClick(nullptr);
    }
    return true;
}

void LoginViewController::loginButtonClick(kit::Control*)
{
    auto account = m_accountCell.lock();
    auto password = m_passwordCell.lock();
    // These checks come before the flag is set: a refused tap must not leave m_loggingIn true,
    // since no request would follow to clear it.
    if (!account || !password || account->textField().text().empty() || password->textField().text().empty())
        return;
    // One login at a time: a tap while one runs (also during the delay) starts nothing.
    if (m_loggingIn)
        return;
    // Set before the delay rather than in doLogin, so a second tap within the 0.25 s is refused as
    // well. From here on the login has to reach finishLogin, or later taps stay blocked.
    m_loggingIn = true;
    view()->endEditing(true);
    std::weak_ptr<LoginViewController> weakSelf = sharedAs<LoginViewController>();
    kit::RunLoop::main().afterDelay(SubmitDelay, [weakSelf] {
        if (auto self = weakSelf.lock())
            self->doLogin();
    });
}

void LoginViewController::doLogin()
{
    // The fields are read after the delay, so the request carries what they hold now, not what
    // they held at the tap. A missing row counts as empty text.
    auto account = m_accountCell.lock();
    auto password = m_passwordCell.lock();
    auto request = std::make_shared<ReqLogin>();
    request->setAccount(account ? account->textField().text() : std::string());
    request->setPassword(password ? password->textField().text() : std::string());
    std::weak_ptr self = sharedAs<LoginViewController>();
    request->request(
        [self](const std::shared_ptr<kit::HttpOperation>&, const std::shared_ptr<ResUserSession>&) {
            auto screen = self.lock();
            if (!screen)
                return;
            // Waiting ends first, because the view is kept for the next presentation and must not
            // come back with its spinner running.
            screen->finishLogin();
            screen->navigationBackAction(nullptr);
        },
        [self](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome& outcome) {
            auto screen = self.lock();
            if (!screen)
                return;
            screen->finishLogin();
            screen->sharedHudWithError(outcome, nullptr);
        });
    // Relies on the handlers running after request() has returned: an answer delivered inside it
    // would end the waiting state before this line starts it.
    SignInForm::setWaiting(loginView().loginButton(), loginView().indicatorView(), true, kit::localizedString("login"));
}

void LoginViewController::finishLogin()
{
    m_loggingIn = false;
    SignInForm::setWaiting(loginView().loginButton(), loginView().indicatorView(), false, kit::localizedString("login"));
}

void LoginViewController::registerButtonClick(kit::Control*)
{
    // A new form is made for each tap, so nothing typed in an earlier one comes back.
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::make_shared<RegisterViewController>(), true);
}

void LoginViewController::forgetPasswordButtonClick(kit::Control*)
{
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::make_shared<ResetPasswordViewController>(), true);
}

void LoginViewController::closeButtonClick(kit::Control*)
{
    // The keyboard goes down while the hide observer from viewDidAppear is still active, so the
    // form moves back and the icons turn light before the screen goes. The kept view would
    // otherwise carry that state into its next presentation.
    view()->endEditing(true);
    navigationBackAction(nullptr);
}
