/*
 * Drives the registration form with taps and typed text against a scripted transport, once as
 * plain sign-up and once as the binding of a guest account. The usual path is to script an answer,
 * open a fresh form, fill its four rows, tap a button and call finish, so that transitions and
 * answers have run before anything is checked. The session and the guest UUID are held by the
 * shared NetworkManager, not by the form, so a test that runs several rounds has to clear them
 * itself. One test reaches the form through the login screen instead, where it sits on a different
 * navigation stack.
 */
#include "kit/base/Localization.h"
#include "kit/ui/Application.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/KeyInput.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "service/KeyChainHelper.h"
#include "service/models/ResUserSession.h"
#include "signin/LoginView.h"
#include "signin/LoginViewController.h"
#include "signin/RegisterView.h"
#include "signin/RegisterViewController.h"
#include "signin/VerifyCodeTextInputCell.h"
#include "tests/signin/LoginViewControllerTestApi.h"
#include "tests/signin/RegisterViewControllerTestApi.h"
#include "tests/signin/SignInTest.h"
#include "ui/TextInputCell.h"

namespace signintest {
namespace {

// Keeps the form in a shared pointer, so its fields can still be read after the navigation stack
// has let it go. Each open replaces the pointer, but a form opened earlier stays on the stack
// unless something popped it.
class RegisterFormTest : public SignInTest {
protected:
    // The code request and the registration share the path; both get the new account's answer.
    void answerRegistered() { transport->on("user/signup", Answer::file("user/signup@registered")); }
    // The mode is set before the push, so the form knows it by the time its view loads. Without a
    // stack the form goes onto the opener's own navigation controller.
    void open(bool band, kit::NavigationController* stack = nullptr)
    {
        form = std::make_shared<RegisterViewController>();
        form->setIsBandAccount(band);
        (stack ? *stack : navigation()).pushViewController(form, false);
        finish();
        // The rows are looked up only after finish has let the form build them. A fatal assertion
        // in a helper ends the helper alone, so the calling test would run on.
        ASSERT_TRUE(form->accountCell() && form->verifyCodeCell() && form->userNameCell() && form->passwordCell());
    }
    // The URL checks search for these exact values, and "Secret2" is also the text that must not
    // turn up in a URL, so a change here has to be repeated there.
    void fill()
    {
        form->accountCell()->textField().setText("13900139000");
        form->verifyCodeCell()->textField().setText("654321");
        form->userNameCell()->textField().setText("LiHua");
        form->passwordCell()->textField().setText("Secret2");
    }
    kit::Button& mainButton() { return form->formView().loginButton(); }

    std::shared_ptr<RegisterViewController> form;
};

TEST_F(RegisterFormTest, SignUpAndGuestBindingDifferInTextsAndTheUUID)
{
    answerRegistered();
    for (bool band : { false, true }) {
        SCOPED_TRACE(band ? "guest binding" : "sign-up");
        // A guest UUID exists in both rounds, so the sign-up round proves that the form leaves it
        // out, not merely that there was none. The local copy is needed because a successful
        // binding removes the stored one before the round ends.
        NetworkManager::manager().createYoukeUUID();
        auto uuid = *NetworkManager::manager().youkeUUID();
        open(band);
        EXPECT_EQ(mainButton().titleForState(kit::ControlStateNormal), kit::localizedString(band ? "band_account" : "register"));
        EXPECT_EQ(RegisterViewControllerTestApi(*form).registerView().agreementLabel().text(), kit::localizedString(band ? "agreement_info_band" : "agreement_info"));
        EXPECT_EQ(form->passwordCell()->textField().placeholder(), kit::localizedString("login_password_placeholder"));
        EXPECT_EQ(form->userNameCell()->textField().keyboardType(), kit::KeyboardType::Default);
        EXPECT_EQ(form->analyticsPageName(), kit::localizedString("regiter_user"));

        fill();
        kit::ViewQuery::tap(form->verifyCodeCell()->getVerifyCodeButton());
        finish();
        auto codeCall = transport->lastCall().url();
        // The number must come directly after the question mark and be followed by another
        // parameter, which pins both its place and its full length.
        EXPECT_NE(codeCall.find("/v2/user/signup?mobile=13900139000&"), std::string::npos) << codeCall;

        kit::ViewQuery::tap(mainButton());
        finish();
        auto url = transport->lastCall().url();
        EXPECT_NE(url.find("/v2/user/signup?"), std::string::npos) << url;
        EXPECT_NE(url.find("code=654321"), std::string::npos) << url;
        EXPECT_NE(url.find("username=LiHua"), std::string::npos) << url;
        EXPECT_NE(url.find("mobile=13900139000"), std::string::npos) << url;
        EXPECT_EQ(url.find("Secret2"), std::string::npos) << "the password travels encrypted";
        // Compares two truths: in the binding round the UUID must be found, in the sign-up round
        // it must be absent, where the search yields npos and false equals false.
        EXPECT_EQ(url.find("uuid=" + uuid) != std::string::npos, band);

        ASSERT_TRUE(NetworkManager::manager().session());
        EXPECT_EQ(NetworkManager::manager().session()->userId(), "3001");
        EXPECT_EQ(navigation().viewControllers().back(), opener) << "back on the screen that opened the form";
        // A binding uses the guest up, so the UUID must be gone from memory and from the key chain
        // alike. A plain sign-up leaves both in place.
        EXPECT_EQ(NetworkManager::manager().youkeUUID().has_value(), !band);
        EXPECT_EQ(KeyChainHelper::load(KeyChainHelper::YoukeUUIDKey).has_value(), !band);
        // Clears what the round left behind: the session in both rounds, and after a sign-up the
        // guest UUID too, so the next round starts logged out with a UUID of its own.
        NetworkManager::manager().setSession(nullptr);
        NetworkManager::manager().deleteYoukeUUID();
    }
}

TEST_F(RegisterFormTest, GuestBindingWithoutAGuestUUIDSendsNothing)
{
    // The whole case rests on there being no guest, so a UUID left over from elsewhere stops the
    // test here instead of failing later in a confusing way.
    ASSERT_FALSE(NetworkManager::manager().youkeUUID());
    open(true);
    fill();
    kit::ViewQuery::tap(mainButton());
    finish();
    EXPECT_TRUE(shows(kit::localizedString("band_account_no_guest")));
    EXPECT_EQ(callsTo("user/signup"), 0u);
    EXPECT_FALSE(NetworkManager::manager().session());
    EXPECT_EQ(navigation().viewControllers().back(), form) << "the form stays";
}

TEST_F(RegisterFormTest, EveryFieldIsNeededAndOneSubmitRunsAtATime)
{
    open(false);
    const char* names[] = { "mobile", "code", "user name", "password" };
    for (int empty = 0; empty < 4; ++empty) {
        SCOPED_TRACE(names[empty]);
        // The form is the same in all four rounds, so it is filled again each time and exactly one
        // row is then emptied: with empty = 2 only the user name is missing. The order of rows has
        // to match that of names.
        fill();
        TextInputCell* rows[] = { form->accountCell(), form->verifyCodeCell(), form->userNameCell(), form->passwordCell() };
        rows[empty]->textField().setText("");
        kit::ViewQuery::tap(mainButton());
        finish();
        EXPECT_EQ(callsTo("user/signup"), 0u);
    }
    // The answer is held back for one second. The second tap comes at 0.3 s and the count is read
    // at 0.6 s, both while the first submit is still open; the further second then carries the
    // clock past the answer.
    transport->on("user/signup", Answer::file("user/signup@registered").after(1));
    fill();
    kit::ViewQuery::tap(mainButton());
    advance(0.3);
    kit::ViewQuery::tap(mainButton());
    advance(0.3);
    settle();
    EXPECT_EQ(callsTo("user/signup"), 1u);
    advance(1);
    finish();
    EXPECT_TRUE(NetworkManager::manager().session());
}

// A refused binding must change nothing the user needs for another try: the form, the typed
// password, the button's title and the guest UUID, without which a binding sends no request.
TEST_F(RegisterFormTest, AFailedRegistrationKeepsTheFormAndTheGuest)
{
    NetworkManager::manager().createYoukeUUID();
    transport->on("user/signup", Answer::file("user/signup@code_refused"));
    open(true);
    fill();
    kit::ViewQuery::tap(mainButton());
    finish();
    EXPECT_TRUE(shows("手机号已注册"));
    EXPECT_EQ(navigation().viewControllers().back(), form);
    EXPECT_EQ(form->passwordCell()->textField().text(), "Secret2");
    EXPECT_TRUE(NetworkManager::manager().youkeUUID());
    EXPECT_EQ(mainButton().titleForState(kit::ControlStateNormal), kit::localizedString("band_account"));
}

TEST_F(RegisterFormTest, SignUpFromTheLoginScreenClosesIt)
{
    answerRegistered();
    auto& login = LoginViewController::sharedInstance();
    // presentAnimated is not told which screen to appear over, so the master has to be set first.
    login->setMasterViewController(opener);
    login->presentAnimated(true, nullptr);
    finish();
    ASSERT_TRUE(navigation().presentedViewController());
    login->accountCell()->textField().setText("someone");
    kit::ViewQuery::tap(LoginViewControllerTestApi(*login).loginView().registerButton());
    finish();
    // The register button pushes onto the login screen's own navigation controller, not the
    // opener's, so the form is fetched from there instead of through open. The cast gives null if
    // another kind of screen is on top.
    form = std::dynamic_pointer_cast<RegisterViewController>(login->navigationController()->viewControllers().back());
    ASSERT_TRUE(form);
    finish();
    fill();
    kit::ViewQuery::tap(mainButton());
    finish();
    finish();
    EXPECT_FALSE(navigation().presentedViewController()) << "the login screen is closed";
    // The login screen is a shared instance that lives on after it closes, so the "someone" typed
    // above would still be there the next time it is shown.
    EXPECT_EQ(login->accountCell()->textField().text(), "");
    EXPECT_TRUE(NetworkManager::manager().session());
}

// At a desk: the number typed, "get the code" clicked (the form ends the editing), then Tab goes
// on from that button, never back into the number.
TEST_F(RegisterFormTest, TabAfterAskingForTheCodeGoesOnFromTheButton)
{
    answerRegistered();
    struct Case {
        const char* name;
        bool backwards;
        // A function rather than a pointer, because no form exists yet when the table is built and
        // each round opens a new one.
        std::function<TextInputCell*()> lands;
    } cases[] = {
        { "Tab: the field after the button", false, [this] { return form->userNameCell(); } },
        { "Shift+Tab: the code beside it", true, [this] { return form->verifyCodeCell(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(false);
        // Calls add up over the rounds, so each round counts from its own start: 0 to 1 in the
        // first, 1 to 2 in the second.
        const size_t asked = callsTo("user/signup");
        auto& mobile = form->accountCell()->textField();
        ASSERT_TRUE(kit::ViewQuery::tap(mobile));
        mobile.insertText("13900139000");
        ASSERT_TRUE(kit::ViewQuery::tap(form->verifyCodeCell()->getVerifyCodeButton()));
        EXPECT_FALSE(mobile.isEditing());
        // No field is being edited at this point, so the move cannot start from a focused field
        // and has to start from the button last clicked.
        EXPECT_TRUE(kit::KeyInput::moveToNextInput(*window, c.backwards));
        auto& landed = c.lands()->textField();
        EXPECT_TRUE(landed.isEditing());
        landed.insertText("654321");
        EXPECT_EQ(mobile.text(), "13900139000");
        EXPECT_EQ(landed.text(), "654321");
        finish(1);
        EXPECT_EQ(callsTo("user/signup"), asked + 1) << "the code was asked for";
    }
}

TEST_F(RegisterFormTest, RowsReturnKeysAndTheAgreement)
{
    open(false);
    auto& mobile = form->accountCell()->textField();
    auto& code = form->verifyCodeCell()->textField();
    auto& name = form->userNameCell()->textField();
    auto& password = form->passwordCell()->textField();
    EXPECT_EQ(form->passwordCell()->imageView()->image(), kit::Image::imageNamed("password_light"));
    // A phone's on-screen keyboard, for which the form makes room.
    kit::Keyboard::setHeight(kit::Keyboard::PhoneHeight);
    // A newline inserted into a field acts as its Return key and hands the editing to the next
    // row.
    mobile.becomeFirstResponder();
    mobile.insertText("\n");
    EXPECT_TRUE(code.isEditing());
    code.insertText("\n");
    EXPECT_TRUE(name.isEditing());
    EXPECT_EQ(form->userNameCell()->imageView()->image(), kit::Image::imageNamed("account"));
    name.insertText("\n");
    EXPECT_TRUE(password.isEditing()) << "the user name's Done moves on";
    EXPECT_EQ(form->passwordCell()->imageView()->image(), kit::Image::imageNamed("password"));
    EXPECT_EQ(form->userNameCell()->imageView()->image(), kit::Image::imageNamed("account_light"));

    // The agreement line stays at the bottom while the form rises.
    auto agreement = RegisterViewControllerTestApi(*form).registerView().serviceAgreementButton().frame();
    // Measured while the keyboard is up: the form has risen to y 100, yet the agreement still ends
    // at 568. When the editing ends, the form goes back down to 225.
    EXPECT_EQ(agreement.maxY(), 568);
    EXPECT_EQ(form->formView().animationContentView().frame().y(), 100);
    EXPECT_EQ(RegisterViewControllerTestApi(*form).registerView().serviceAgreementButton().frame(), agreement);
    // The label's lower edge reaches 5 points into the top of the button.
    EXPECT_EQ(RegisterViewControllerTestApi(*form).registerView().agreementLabel().frame().maxY(), agreement.y() + 5);
    form->view()->endEditing(true);
    advance(0.25);
    EXPECT_EQ(form->formView().animationContentView().frame(), (kit::Rect { 0, 225, 320, 240 }));
    // The button closes off the form: 196 + 44 gives the content height of 240, and 18 + 284
    // leaves the same margin of 18 on the right of the 320 wide content.
    EXPECT_EQ(form->formView().loginButton().frame(), (kit::Rect { 18, 196, 284, 44 }));

    kit::ViewQuery::tap(RegisterViewControllerTestApi(*form).registerView().serviceAgreementButton());
    ASSERT_EQ(kit::Application::sharedApplication().openedURLs().size(), 1u);
    EXPECT_EQ(kit::Application::sharedApplication().openedURLs().back(), RegisterViewControllerTestApi::serviceAgreementURL());
    EXPECT_NE(RegisterViewControllerTestApi::serviceAgreementURL().find("/api/duty.html"), std::string::npos);
}

}
}
