/*
 * Covers the login screen from its presentation to a finished login: the fields' checks, the
 * request, the keyboard layout and the ways to registration and password reset. The screen is
 * presented inside its own navigation controller, from the one that holds the opener, and it can
 * be presented again after closing. A tap on the button waits 0.25 s before the request goes to
 * the scripted transport; success stores a session on NetworkManager and closes the screen, while
 * failure leaves it up. Tests advance time step by step to look at the states in between, and
 * loops reset the session and window between rows.
 */
#include "kit/base/Localization.h"
#include "kit/services/AnalyticsReporter.h"
#include "kit/ui/ActivityIndicatorView.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResUserSession.h"
#include "signin/LoginView.h"
#include "signin/LoginViewController.h"
#include "signin/RegisterViewController.h"
#include "signin/ResetPasswordViewController.h"
#include "tests/signin/LoginViewControllerTestApi.h"
#include "tests/signin/SignInTest.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/TextInputCell.h"

namespace signintest {
namespace {

class LoginScreenTest : public SignInTest {
protected:
    // A login screen of its own, presented from the opener's navigation controller.
    void present()
    {
        login = std::make_shared<LoginViewController>();
        login->setMasterViewController(opener);
        login->presentAnimated(false, nullptr);
        finish();
        ASSERT_TRUE(login->accountCell());
        ASSERT_TRUE(login->passwordCell());
    }
    kit::TextField& account() { return login->accountCell()->textField(); }
    kit::TextField& password() { return login->passwordCell()->textField(); }
    LoginView& view() { return LoginViewControllerTestApi(*login).loginView(); }
    // Asks the opener's navigation controller, not the login screen, so it tells whether any modal
    // screen is up.
    bool presented() { return navigation().presentedViewController() != nullptr; }

    std::shared_ptr<LoginViewController> login;
};

TEST_F(LoginScreenTest, SharedInstanceIsOneScreen)
{
    EXPECT_EQ(LoginViewController::sharedInstance(), LoginViewController::sharedInstance());
    EXPECT_TRUE(LoginViewController::sharedInstance());
}

TEST_F(LoginScreenTest, PresentsInAFreshNavigationControllerWithoutABar)
{
    login = std::make_shared<LoginViewController>();
    // Deliberately called without a master view controller.
    login->presentAnimated(true, nullptr);
    finish();
    EXPECT_FALSE(presented()) << "nothing before the root screen is known";

    bool completed = false;
    login->setMasterViewController(opener);
    // The callback captures a local by reference, so it must not run after this test. It is there
    // to show that presenting does not call it.
    login->presentAnimated(false, [&] { completed = true; });
    finish();
    ASSERT_TRUE(presented());
    // A raw pointer into the presented stack, valid only while that stack is up.
    auto* stack = dynamic_cast<kit::NavigationController*>(navigation().presentedViewController());
    ASSERT_TRUE(stack);
    EXPECT_TRUE(stack->isNavigationBarHidden());
    EXPECT_EQ(stack->viewControllers().front(), login);
    EXPECT_FALSE(completed) << "the completion is not used";
    login->presentAnimated(true, nullptr);
    finish();
    EXPECT_EQ(navigation().presentedViewController(), stack) << "a second call while it is up changes nothing";
    EXPECT_EQ(login->navigationController(), stack);
    EXPECT_EQ(login->accountCell()->textField().placeholder(), kit::localizedString("login_account_placeholder"));
    EXPECT_TRUE(login->passwordCell()->textField().isSecureTextEntry());
    EXPECT_TRUE(login->passwordCell()->textField().clearsOnBeginEditing());

    // Posted by hand with the manager as sender, without any session being changed.
    kit::NotificationCenter::defaultCenter().post(kNotificationLogout, &NetworkManager::manager());
    finish();
    EXPECT_TRUE(presented()) << "a logout leaves the login screen up";
    EXPECT_TRUE(view().window());

    // Closing and presenting again wraps the same screen in a new stack.
    std::weak_ptr<kit::ViewController> firstStack = stack->shared_from_this();
    // From here on stack must not be used: closing releases the controller it points to. The weak
    // pointer taken just before can still be asked whether it is gone, which also proves that the
    // login screen does not keep its old stack alive.
    kit::ViewQuery::tap(view().closeButton());
    finish();
    EXPECT_FALSE(presented());
    login->presentAnimated(true, nullptr);
    finish();
    ASSERT_TRUE(presented());
    EXPECT_TRUE(firstStack.expired()) << "the first stack is gone";
    EXPECT_EQ(login->navigationController(), navigation().presentedViewController());
}

TEST_F(LoginScreenTest, TheButtonSendsOnlyWhenBothFieldsHoldText)
{
    struct Case {
        const char* account;
        const char* password;
        bool sends;
    } cases[] = {
        { "", "", false },
        { "zhangwei", "", false },
        { "", "secret", false },
        { " ", " ", true },
        { "zhangwei", "secret", true },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.account) + "/" + c.password);
        present();
        account().setText(c.account);
        password().setText(c.password);
        // The transport's count grows from row to row, so each row compares with its own start.
        auto before = transport->callCount();
        kit::ViewQuery::tap(view().loginButton());
        // 0.24 s is just inside the wait; the following 0.01 s completes it and the request goes
        // out.
        advance(0.24);
        settle();
        EXPECT_EQ(transport->callCount(), before) << "the request waits 0.25 s";
        advance(0.01);
        settle();
        EXPECT_EQ(transport->callCount(), before + (c.sends ? 1 : 0));
        // A tap with an empty field is ignored silently, without a failure notice.
        EXPECT_FALSE(shows(kit::localizedString("request_failed")));
        finish();
        // Rows that send nothing leave the login screen up. Dropping the session and rebuilding
        // the window from the opener lets the next row present a new screen.
        NetworkManager::manager().setSession(nullptr);
        window->setRootViewController(nullptr);
        show(opener);
    }
}

TEST_F(LoginScreenTest, LogsInWithTheTextAsTypedAndCloses)
{
    // The answer takes one second after the request, so the waiting state can be seen at 0.25 s.
    transport->on("user/login", Answer::file("user/login").after(1));
    present();
    account().setText("ZhangWei ");
    password().setText("Secret");
    kit::ViewQuery::tap(view().loginButton());
    advance(0.25);
    EXPECT_FALSE(view().loginButton().titleForState(kit::ControlStateNormal)) << "no title while waiting";
    EXPECT_TRUE(view().indicatorView().isAnimating());
    advance(1);
    finish();
    auto url = transport->lastCall().url();
    EXPECT_NE(url.find("/v1/user/login?"), std::string::npos) << url;
    // The trailing space arrives as %20 and the capitals are unchanged, so the account is neither
    // trimmed nor lowered.
    EXPECT_NE(url.find("user=ZhangWei%20"), std::string::npos) << url;
    EXPECT_NE(url.find("pass="), std::string::npos);
    EXPECT_EQ(url.find("Secret"), std::string::npos) << "the password never leaves as typed";

    ASSERT_TRUE(NetworkManager::manager().session());
    EXPECT_EQ(NetworkManager::manager().session()->userId(), "2001");
    EXPECT_FALSE(presented());
    // The screen object can be presented again, so a successful login must leave no account or
    // password in it.
    EXPECT_EQ(account().text(), "");
    EXPECT_EQ(password().text(), "");
    EXPECT_EQ(view().loginButton().titleForState(kit::ControlStateNormal), kit::localizedString("login"));
    EXPECT_FALSE(view().indicatorView().isAnimating());
}

TEST_F(LoginScreenTest, AFailedLoginShowsTheErrorAndKeepsTheFields)
{
    // An answer that refuses the password. Its message is shown as received, and both fields keep
    // their text so the user can correct them.
    transport->on("user/login", Answer::file("user/login@wrong_password"));
    present();
    account().setText("zhangwei");
    password().setText("wrong");
    kit::ViewQuery::tap(view().loginButton());
    finish();
    EXPECT_TRUE(shows("密码错误"));
    EXPECT_TRUE(presented());
    EXPECT_EQ(account().text(), "zhangwei");
    EXPECT_EQ(password().text(), "wrong");
    EXPECT_EQ(view().loginButton().titleForState(kit::ControlStateNormal), kit::localizedString("login"));
    EXPECT_FALSE(view().indicatorView().isAnimating());
    EXPECT_FALSE(NetworkManager::manager().session());
}

TEST_F(LoginScreenTest, ASecondTapWhileALoginRunsStartsNothing)
{
    transport->on("user/login", Answer::file("user/login").after(2));
    present();
    account().setText("zhangwei");
    password().setText("secret");
    // The three taps fall at 0, 0.1 and 0.6 s. The request leaves at 0.25 s and is answered two
    // seconds later, so the second tap hits the wait before the request and the third hits the
    // running request.
    kit::ViewQuery::tap(view().loginButton());
    advance(0.1);
    kit::ViewQuery::tap(view().loginButton());
    advance(0.5);
    settle();
    kit::ViewQuery::tap(view().loginButton());
    advance(0.5);
    settle();
    EXPECT_EQ(callsTo("user/login"), 1u);
    advance(2);
    finish();
    EXPECT_FALSE(presented());
    // The busy flag must be cleared when the login ends, or the screen would refuse a login the
    // next time it is shown.
    EXPECT_FALSE(LoginViewControllerTestApi(*login).isLoggingIn());
}

TEST_F(LoginScreenTest, TheReturnKeysMoveOnAndLogIn)
{
    present();
    account().becomeFirstResponder();
    account().insertText("zhangwei");
    account().insertText("\n");
    EXPECT_TRUE(password().isEditing()) << "Next moves to the password";
    // The password is still empty here, so the Done key must send nothing.
    password().insertText("\n");
    finish();
    EXPECT_EQ(callsTo("user/login"), 0u) << "the Done key tests the fields as the button does";
    password().becomeFirstResponder();
    password().insertText("secret");
    password().insertText("\n");
    finish();
    EXPECT_EQ(callsTo("user/login"), 1u);
    finish();
    EXPECT_FALSE(presented()) << "logged in and closed";
}

TEST_F(LoginScreenTest, TheFormRisesWithAnOnScreenKeyboardOnly)
{
    struct Case {
        kit::Size screen;
        double keyboardHeight;
        // Top edges of the form and of the logo, first at rest and then with a field focused. On
        // the 480 high screen the form goes from 150 to 65, and on the taller ones from 225 to
        // 100.
        double rest, raised, logoRest, logoRaised;
    } cases[] = {
        { { 320, 568 }, kit::Keyboard::PhoneHeight, 225, 100, 100, 50 },
        { { 375, 667 }, kit::Keyboard::PhoneHeight, 225, 100, 100, 50 },
        { { 414, 736 }, kit::Keyboard::PhoneHeight, 225, 100, 100, 50 },
        { { 320, 480 }, kit::Keyboard::PhoneHeight, 150, 65, 55, 35 },
        // The desktop's keyboard takes no room: nothing moves under the pointer.
        { { 320, 568 }, 0, 225, 225, 100, 100 },
        { { 320, 480 }, 0, 150, 150, 55, 55 },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.height << " high, keyboard " << c.keyboardHeight);
        kit::Keyboard::setHeight(c.keyboardHeight);
        // The logo shrinks to 0.3 of its size when the keyboard takes room and keeps its size
        // otherwise. It stays centred: a logo 100 wide on a 320 wide screen goes from x 110 to x
        // 145.
        const double logoScale = c.keyboardHeight > 0 ? 0.3 : 1;
        useScreen(c.screen);
        // The root is taken away and shown again after the screen size changes, so the views of
        // this row are set up for the new size.
        window->setRootViewController(nullptr);
        show(opener);
        present();
        auto logo = kit::Image::imageNamed("login_logo")->size();
        // The form's height of 152 is the login button's top at 108 plus its height of 44. The
        // button keeps 18 free on both sides, so it is 284 wide on a 320 wide screen.
        EXPECT_EQ(view().animationContentView().frame(), (kit::Rect { 0, c.rest, c.screen.width, 152 }));
        EXPECT_EQ(view().iconImageView().frame(), (kit::Rect { (c.screen.width - logo.width) / 2, c.logoRest, logo.width, logo.height }));
        EXPECT_EQ(view().loginButton().frame(), (kit::Rect { 18, 108, c.screen.width - 36, 44 }));
        EXPECT_EQ(view().closeButton().frame().origin, (kit::Point { 18, 35 }));
        auto background = view().backgroundView().frame();
        EXPECT_EQ(background.origin, (kit::Point { 0, 0 }));
        EXPECT_GE(background.width(), c.screen.width) << "no bare edge";
        EXPECT_GE(background.height(), c.screen.height);

        account().becomeFirstResponder();
        // The move is animated, and the final frames are expected after 0.25 s.
        advance(0.25);
        EXPECT_EQ(view().animationContentView().frame().y(), c.raised);
        EXPECT_EQ(view().iconImageView().frame(), (kit::Rect { (c.screen.width - logo.width * logoScale) / 2, c.logoRaised, logo.width * logoScale, logo.height * logoScale }));
        // The focused row shows its normal icon and the other one its light icon; moving the focus
        // to the password swaps them.
        EXPECT_EQ(login->accountCell()->imageView()->image(), kit::Image::imageNamed("Account_normal"));
        EXPECT_EQ(login->passwordCell()->imageView()->image(), kit::Image::imageNamed("password_light"));
        password().becomeFirstResponder();
        EXPECT_EQ(login->accountCell()->imageView()->image(), kit::Image::imageNamed("Account_light"));
        EXPECT_EQ(login->passwordCell()->imageView()->image(), kit::Image::imageNamed("password"));

        // Ending the editing brings form and logo back to rest and turns the password's icon light
        // again.
        view().endEditing(true);
        advance(0.25);
        EXPECT_EQ(view().animationContentView().frame().y(), c.rest);
        EXPECT_EQ(view().iconImageView().frame().y(), c.logoRest);
        EXPECT_EQ(login->passwordCell()->imageView()->image(), kit::Image::imageNamed("password_light"));
        // Closes the login screen through its back action, so the next row starts with nothing
        // presented.
        login->navigationBackAction(nullptr);
        finish();
    }
}

TEST_F(LoginScreenTest, RegistrationAndResetArePushedOnTheLoginStack)
{
    present();
    auto* stack = login->navigationController();
    ASSERT_TRUE(stack);
    kit::ViewQuery::tap(view().registerButton());
    finish();
    EXPECT_TRUE(std::dynamic_pointer_cast<RegisterViewController>(stack->viewControllers().back()));
    // Goes back to the login screen first, since the reset button is on that screen.
    stack->popViewControllerAnimated(false);
    finish();
    kit::ViewQuery::tap(view().forgetPasswordButton());
    finish();
    auto reset = std::dynamic_pointer_cast<ResetPasswordViewController>(stack->viewControllers().back());
    ASSERT_TRUE(reset);
    // The type is tested both ways, so a registration screen cannot pass for the reset screen even
    // if one class derives from the other.
    EXPECT_FALSE(std::dynamic_pointer_cast<RegisterViewController>(reset));
    // The pushed screen must be in neither of its two binding modes, mobile or email.
    EXPECT_FALSE(reset->isBandMobile() || reset->isBandEmail());
}

}
}
