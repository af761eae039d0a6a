/*
 * Runs a four-row registration form on the flow inherited from ResetPasswordViewController. The
 * base class wires the view, delays the submit, tracks waiting and counts down the code button;
 * the overrides here supply the rows, the order of the return key and the two requests. A tap
 * passes the checks in loginButtonClick, goes through beginSubmit and comes back after the delay
 * in doRegister. m_isBandAccount switches the texts, demands a guest UUID and sends it along, and
 * it has to be set before viewDidLoad reads it.
 */
#include "signin/RegisterViewController.h"

#include "kit/base/Localization.h"
#include "kit/net/URL.h"
#include "kit/ui/Application.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "service/NetworkManager.h"
#include "service/requests/ReqGetVerifyCode.h"
#include "service/requests/ReqRegister.h"
#include "signin/LoginViewController.h"
#include "signin/RegisterView.h"
#include "signin/SignInForm.h"
#include "signin/VerifyCodeTextInputCell.h"

namespace {

// The first two rows match the base form; the user name pushes the password from index 2 to 3.
// Because the base class uses its own indexes, the row methods are overridden together.
enum RegisterRow : long {
    RegisterMobileRow = 0,
    RegisterCodeRow = 1,
    RegisterUserNameRow = 2,
    RegisterPasswordRow = 3,
    RegisterRowCount = 4,
};

// The leading slash makes the path replace the whole path of the base URL when it is resolved,
// instead of being appended to it.
constexpr const char* AgreementPath = "/api/duty.html";

}

RegisterView& RegisterViewController::registerView() const
{
    // Holds because loadView below sets a RegisterView, which the base class handles through
    // formView as a LoginView.
    return static_cast<RegisterView&>(formView());
}

void RegisterViewController::loadView()
{
    setView(std::make_shared<RegisterView>());
}

void RegisterViewController::viewDidLoad()
{
    // The base goes first: it fills the button title, the password placeholder and the page name
    // for its own modes, and the lines below overwrite them. It also binds the main button to the
    // virtual loginButtonClick, so the override here is what a tap runs.
    ResetPasswordViewController::viewDidLoad();
    auto& view = registerView();
    // Stored as well as shown, because the base setWaiting passes m_buttonTitle along whenever
    // waiting starts or ends.
    m_buttonTitle = kit::localizedString(m_isBandAccount ? "band_account" : "register");
    view.agreementLabel().setText(kit::localizedString(m_isBandAccount ? "agreement_info_band" : "agreement_info"));
    view.loginButton().setTitle(m_buttonTitle, kit::ControlStateNormal);
    view.serviceAgreementButton().addTarget(sharedAs<RegisterViewController>(), KIT_ACTION(&RegisterViewController::serviceAgreementButtonClick), kit::ControlEventTouchUpInside);
    m_passwordCellString = kit::localizedString("login_password_placeholder");
    setAnalyticsPageName(kit::localizedString("regiter_user"));
}

long RegisterViewController::numberOfRowsInSection(kit::TableView&, long)
{
    return RegisterRowCount;
}

std::shared_ptr<kit::TableViewCell> RegisterViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    if (indexPath.row == RegisterCodeRow)
        return newVerifyCodeRow();
    auto self = sharedAs<RegisterViewController>();
    auto cell = reusableRow(table, indexPath);
    switch (indexPath.row) {
    case RegisterMobileRow:
        SignInForm::configureRow(*cell, self, { "Account_light", kit::localizedString("user_mobile"), kit::KeyboardType::NumberPad, kit::ReturnKeyType::Next, false, false });
        m_accountCell = cell;
        // Returns before the emptying below, so a reused mobile cell keeps its number while the
        // user name and the password start empty.
        return cell;
    case RegisterUserNameRow:
        SignInForm::configureRow(*cell, self, { "account_light", kit::localizedString("user_name"), kit::KeyboardType::Default, kit::ReturnKeyType::Done, false, false });
        m_userNameCell = cell;
        break;
    default:
        SignInForm::configureRow(*cell, self, { "password_light", m_passwordCellString, kit::KeyboardType::ASCIICapable, kit::ReturnKeyType::Done, true, true });
        m_passwordCell = cell;
        break;
    }
    cell->textField().setText("");
    return cell;
}

void RegisterViewController::setCellImages(bool editing)
{
    // The base recolours the mobile, code and password rows, which leaves the user name to this
    // class.
    ResetPasswordViewController::setCellImages(editing);
    if (auto cell = m_userNameCell.lock())
        SignInForm::setIcon(*cell, editing, "account", "account_light");
}

bool RegisterViewController::textFieldShouldReturn(kit::TextField& field)
{
    auto mobile = m_accountCell.lock();
    auto code = m_verifyCodeCell.lock();
    auto userName = m_userNameCell.lock();
    auto password = m_passwordCell.lock();
    // Return walks down the form: mobile, code, user name, password, then submit. The base version
    // would jump from the code straight to the password.
    if (mobile && &field == &mobile->textField()) {
        if (code)
            code->textField().becomeFirstResponder();
    } else if (code && &field == &code->textField()) {
        if (userName)
            userName->textField().becomeFirstResponder();
    } else if (userName && &field == &userName->textField()) {
        if (password)
            password->textField().becomeFirstResponder();
    } else if (password && &field == &password->textField()) {
        loginButtonClick(nullptr);
    }
    return true;
}

void RegisterViewController::loginButtonClick(kit::Control*)
{
    // All four fields must hold text; a row that has gone reads as empty and so stops the submit
    // too.
    if (textOf(m_accountCell).empty() || textOf(m_passwordCell).empty() || textOf(m_verifyCodeCell).empty() || textOf(m_userNameCell).empty())
        return;
    // Without the guest UUID the server would make a new account and leave the guest's behind.
    if (m_isBandAccount && !NetworkManager::manager().youkeUUID()) {
        sharedHudWithErrorText(kit::localizedString("band_account_no_guest"), nullptr);
        return;
    }
    beginSubmit();
}

void RegisterViewController::doGetVerifyCode()
{
    // Differs from the base version in the request class alone; the answers go to the inherited
    // handlers, which start the countdown or reopen the code button.
    auto request = std::make_shared<ReqGetVerifyCode>();
    request->setMobile(textOf(m_accountCell));
    std::weak_ptr<RegisterViewController> weakSelf = sharedAs<RegisterViewController>();
    request->request(
        [weakSelf](const std::shared_ptr<kit::HttpOperation>&) {
            if (auto self = weakSelf.lock())
                self->codeRequestSucceeded();
        },
        [weakSelf](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome& outcome) {
            if (auto self = weakSelf.lock())
                self->codeRequestFailed(outcome);
        });
    // This also makes beginSubmit refuse taps until the code request has been answered.
    setWaiting(true);
}

void RegisterViewController::doRegister()
{
    auto request = std::make_shared<ReqRegister>();
    request->setMobile(textOf(m_accountCell));
    request->setPassword(textOf(m_passwordCell));
    request->setVerifyCode(textOf(m_verifyCodeCell));
    request->setUsername(textOf(m_userNameCell));
    // A plain registration sends no UUID, even when the device has a guest account stored.
    if (m_isBandAccount)
        request->setUuid(NetworkManager::manager().youkeUUID());
    auto login = LoginViewController::sharedInstance();
    std::weak_ptr<RegisterViewController> weakSelf = sharedAs<RegisterViewController>();
    // Copied now, because the success handler may run after the form has gone and must still know
    // whether to forget the guest.
    bool band = m_isBandAccount;
    request->request(
        [weakSelf, login, band](const std::shared_ptr<kit::HttpOperation>&, const std::shared_ptr<ResUserSession>&) {
            if (auto self = weakSelf.lock()) {
                self->setWaiting(false);
                auto* navigation = self->navigationController();
                // Popped without animation because navigationBackAction below may dismiss the
                // whole stack with an animation of its own. A form that is no longer on top is
                // left where it is.
                if (navigation && navigation->viewControllers().back().get() == self.get())
                    navigation->popViewControllerAnimated(false);
            }
            // The account is made and logged in, also when the form has been left: the login
            // screen closes when the form was opened from it (otherwise it is not shown and only
            // its empty fields are emptied), and the guest UUID is forgotten.
            login->navigationBackAction(nullptr);
            // Forgotten on success alone, so a failed binding can be tried again with the same
            // UUID.
            if (band)
                NetworkManager::manager().deleteYoukeUUID();
        },
        [weakSelf](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome& outcome) {
            if (auto self = weakSelf.lock()) {
                self->setWaiting(false);
                self->sharedHudWithError(outcome, nullptr);
            }
        });
    setWaiting(true);
}

std::string RegisterViewController::serviceAgreementURL()
{
    // A base URL that cannot be parsed gives an empty string, and serviceAgreementButtonClick then
    // opens nothing.
    auto root = kit::URL::parse(NetworkManager::manager().baseURL());
    if (!root)
        return {};
    auto page = kit::URL::resolve(AgreementPath, *root);
    return page ? page->absoluteString() : std::string();
}

void RegisterViewController::serviceAgreementButtonClick(kit::Control*)
{
    auto url = serviceAgreementURL();
    if (!url.empty())
        kit::Application::sharedApplication().openURL(url);
}
