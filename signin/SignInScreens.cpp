/*
 * Routes sign-in requests to their screens. Login goes through one shared LoginViewController,
 * which also holds the master screen, while the binding and password forms are built anew for each
 * opening and pushed on the caller's navigation controller.
 */
#include "signin/SignInScreens.h"

#include "kit/base/Localization.h"
#include "kit/ui/NavigationController.h"
#include "service/NetworkManager.h"
#include "signin/ChangeNameCardPresenter.h"
#include "signin/ChangePasswordViewController.h"
#include "signin/LoginViewController.h"
#include "signin/RegisterViewController.h"
#include "signin/ResetPasswordViewController.h"
#include "ui/ScreenOpener.h"

void SignInScreens::install()
{
    ScreenOpener<SignInOpener>::install(std::make_shared<SignInScreens>());
    NetworkManager::manager().setChangeUserNamePresenter(std::make_shared<ChangeNameCardPresenter>());
}

void SignInScreens::setMasterViewController(const std::shared_ptr<kit::ViewController>& master)
{
    // Goes to the same shared instance that presentLogin uses, so the master has to be set before
    // login is first presented.
    LoginViewController::sharedInstance()->setMasterViewController(master);
}

void SignInScreens::presentLogin()
{
    LoginViewController::sharedInstance()->presentAnimated(true, nullptr);
}

void SignInScreens::openBindMobile(kit::NavigationController& navigation)
{
    auto form = std::make_shared<ResetPasswordViewController>();
    // Set before the push, because with neither flag the same class is the forgotten-password
    // form.
    form->setIsBandMobile(true);
    navigation.pushViewController(form, true);
}

void SignInScreens::openBindEmail(kit::NavigationController& navigation)
{
    auto form = std::make_shared<ResetPasswordViewController>();
    form->setIsBandEmail(true);
    navigation.pushViewController(form, true);
}

void SignInScreens::openGuestBinding(kit::NavigationController& navigation)
{
    // Guest binding uses the registration form, which derives from the reset form but has its own
    // mode flag.
    auto form = std::make_shared<RegisterViewController>();
    form->setIsBandAccount(true);
    navigation.pushViewController(form, true);
}

void SignInScreens::openChangePassword(kit::NavigationController& navigation)
{
    auto form = std::make_shared<ChangePasswordViewController>();
    form->setTitle(kit::localizedString("change_password"));
    navigation.pushViewController(form, true);
}
