/*
 * Exercises the form that asks for a verification code, in its three modes: resetting a password,
 * binding a mobile number and binding an e-mail address. Tests open a form in one mode, fill it,
 * tap the code button or the main button, and move a simulated clock to let answers, the countdown
 * and transitions happen. Requests are recorded by the transport over the whole test, so loops
 * compare counts with a value taken at the start of the round. A successful binding sends a second
 * request that renews the session before the form leaves, which is why the order of calls matters
 * here.
 */
#include "kit/base/Json.h"
#include "kit/base/Localization.h"
#include "kit/ui/ActivityIndicatorView.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/NavigationController.h"
#include "service/models/ResUserSession.h"
#include "signin/ResetPasswordView.h"
#include "signin/ResetPasswordViewController.h"
#include "signin/VerifyCodeTextInputCell.h"
#include "tests/signin/ResetPasswordViewControllerTestApi.h"
#include "tests/signin/SignInTest.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/TextInputCell.h"
#include <nlohmann/json.hpp>

namespace signintest {
namespace {

// Reset has no flag of its own on the form: it is the state in which both binding flags are off.
enum class Mode { Reset,
    BindMobile,
    BindEmail };

// The accessors read through form on each call, so they follow the newest form and must not be
// used once form is null.
class VerifyCodeFormTest : public SignInTest {
protected:
    // Both flags are written before the push, so at most one of them is on when the view loads.
    void open(Mode mode = Mode::Reset)
    {
        form = std::make_shared<ResetPasswordViewController>();
        form->setIsBandMobile(mode == Mode::BindMobile);
        form->setIsBandEmail(mode == Mode::BindEmail);
        navigation().pushViewController(form, false);
        finish();
        ASSERT_TRUE(form->accountCell() && form->verifyCodeCell() && form->passwordCell());
    }
    // The user has an e-mail address but no mobile number, which is the state in which binding a
    // number makes sense.
    void logInWithoutMobile()
    {
        NetworkManager::manager().setSession(makeSession("2001",
            { { "/username", R"("zhangwei")" }, { "/email", R"("zhangwei@mail.example")" }, { "/mobile", "undefined" }, { "/coin", "undefined" }, { "/access", R"({"token":"T","secret":"S","expires":1900000000})" } }));
    }
    kit::TextField& account() { return form->accountCell()->textField(); }
    kit::TextField& code() { return form->verifyCodeCell()->textField(); }
    kit::TextField& password() { return form->passwordCell()->textField(); }
    kit::Button& getCode() { return form->verifyCodeCell()->getVerifyCodeButton(); }
    kit::Button& mainButton() { return form->formView().loginButton(); }
    // The title is optional; the fallback makes a missing one show up as "(none)" in a failed
    // comparison.
    std::string getCodeTitle() { return getCode().titleForState(kit::ControlStateNormal).value_or("(none)"); }
    bool onTop() { return navigation().viewControllers().back() == form; }
    void fill(const char* accountText = "13800138000")
    {
        account().setText(accountText);
        code().setText("123456");
        password().setText("Secret1");
    }

    std::shared_ptr<ResetPasswordViewController> form;
};

TEST_F(VerifyCodeFormTest, EachModeHasItsTextsAndRequests)
{
    struct Case {
        Mode mode;
        const char* title;
        const char* accountPlaceholder;
        const char* passwordPlaceholder;
        kit::KeyboardType keyboard;
        const char* accountIcon;
        const char* codePath;
        const char* codeQuery;
        const char* submitPath;
        // The account sits between code and password in the submit, and the password's value is
        // left out because it is encrypted. The e-mail row also fixes the encoding: "@" becomes
        // %40 while the capitals of "Li.Hua" are kept.
        const char* submitQuery;
    } cases[] = {
        { Mode::Reset, "reset", "user_mobile", "reset_password_placeholder", kit::KeyboardType::NumberPad, "Account_light",
            "/v1/user/reset_password?", "mobile=13800138000&", "/v1/user/reset_password?", "code=123456&mobile=13800138000&password=" },
        { Mode::BindMobile, "band", "user_mobile", "login_password_placeholder", kit::KeyboardType::NumberPad, "Account_light",
            "/v1/user/bind_mobile?", "mobile=13800138000&", "/v1/user/bind_mobile?", "code=123456&mobile=13800138000&password=" },
        { Mode::BindEmail, "band", "user_email", "login_password_placeholder", kit::KeyboardType::Default, "account_light",
            "/v1/user/change_email?", "email=Li.Hua%40Mail.example&", "/v1/user/change_email?", "code=123456&email=Li.Hua%40Mail.example&password=" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.title);
        logInWithoutMobile();
        open(c.mode);
        EXPECT_EQ(mainButton().titleForState(kit::ControlStateNormal), kit::localizedString(c.title));
        EXPECT_EQ(account().placeholder(), kit::localizedString(c.accountPlaceholder));
        EXPECT_EQ(password().placeholder(), kit::localizedString(c.passwordPlaceholder));
        EXPECT_EQ(account().keyboardType(), c.keyboard);
        EXPECT_EQ(form->accountCell()->imageView()->image(), kit::Image::imageNamed(c.accountIcon));
        EXPECT_EQ(form->analyticsPageName(), kit::localizedString("forget_password"));
        EXPECT_TRUE(navigation().isNavigationBarHidden());

        fill(c.mode == Mode::BindEmail ? "Li.Hua@Mail.example" : "13800138000");
        // Taken after the form is open, so only the calls caused by the two taps count.
        auto before = transport->callCount();
        kit::ViewQuery::tap(getCode());
        finish();
        ASSERT_EQ(transport->callCount(), before + 1);
        auto codeCall = transport->lastCall().url();
        EXPECT_NE(codeCall.find(c.codePath), std::string::npos) << codeCall;
        EXPECT_NE(codeCall.find(c.codeQuery), std::string::npos) << codeCall;
        EXPECT_EQ(codeCall.find("code="), std::string::npos) << "only the account goes with the code request";
        EXPECT_EQ(codeCall.find("password="), std::string::npos);

        kit::ViewQuery::tap(mainButton());
        finish();
        // Picked by index because a binding's renewal follows the submit and would be the last
        // call. With before = 0 the code request is call 0, the submit call 1 and the renewal call
        // 2.
        auto submitCall = transport->call(before + 1).url();
        EXPECT_NE(submitCall.find(c.submitPath), std::string::npos) << submitCall;
        EXPECT_NE(submitCall.find(c.submitQuery), std::string::npos) << submitCall;
        EXPECT_EQ(submitCall.find("Secret1"), std::string::npos) << "the password travels encrypted";
        if (c.mode != Mode::Reset) {
            EXPECT_NE(transport->lastCall().url().find("/v1/user?"), std::string::npos) << "a binding renews the session";
        }
        finish();
        EXPECT_FALSE(onTop()) << "success leaves the form";
        // Can be read only because the fixture still holds the form after the stack has dropped
        // it.
        EXPECT_EQ(password().text(), "") << "a form that is left keeps no password";
        NetworkManager::manager().setSession(nullptr);
    }
}

// The countdown shows 60 when the code request succeeds, 59 a second later and 1 after 59 seconds.
// The sixtieth tick does not show 0 but brings back the title, the colour and the taps.
TEST_F(VerifyCodeFormTest, TheGetCodeButtonCountsDownSixtyTicks)
{
    open();
    kit::ViewQuery::tap(getCode());
    EXPECT_EQ(callsTo("reset_password"), 0u) << "an empty account asks for nothing";
    EXPECT_TRUE(getCode().isUserInteractionEnabled());

    account().setText("13800138000");
    kit::ViewQuery::tap(getCode());
    // The button closes on the tap itself, before any answer is there. Were it to wait for the
    // answer, the second tap below would send another request.
    EXPECT_FALSE(getCode().isUserInteractionEnabled()) << "closed at once";
    kit::ViewQuery::tap(getCode());
    advance(0.25);
    settle();
    EXPECT_EQ(callsTo("reset_password"), 1u) << "two quick taps send one request";
    EXPECT_EQ(getCodeTitle(), "60");
    EXPECT_EQ(getCode().backgroundColor(), kit::Color::grayColor());
    advance(1);
    EXPECT_EQ(getCodeTitle(), "59");
    advance(58);
    EXPECT_EQ(getCodeTitle(), "1");
    EXPECT_FALSE(getCode().isUserInteractionEnabled());
    advance(1);
    EXPECT_EQ(getCodeTitle(), kit::localizedString("get_verify_code"));
    EXPECT_EQ(getCode().backgroundColor(), kit::Color::colorWithHexRGB("F26767"));
    EXPECT_TRUE(getCode().isUserInteractionEnabled());
    // The counter is back at its starting value, so a second request would count down from 60
    // again.
    EXPECT_EQ(form->countDown(), 60);
    // A timer still running would have changed the title within these five seconds.
    advance(5);
    EXPECT_EQ(getCodeTitle(), kit::localizedString("get_verify_code")) << "the timer has stopped";
}

// The button is closed while the request runs, so a failure has to open it again by itself; no
// countdown starts that would do so later.
TEST_F(VerifyCodeFormTest, AFailedCodeRequestLeavesTheButtonReady)
{
    transport->on("reset_password", Answer::json(R"({"result":"failure","status":400,"error":"手机号未注册"})"));
    open();
    account().setText("13800138000");
    kit::ViewQuery::tap(getCode());
    finish();
    EXPECT_TRUE(shows("手机号未注册"));
    EXPECT_TRUE(getCode().isUserInteractionEnabled());
    EXPECT_EQ(getCodeTitle(), kit::localizedString("get_verify_code"));
    EXPECT_EQ(mainButton().titleForState(kit::ControlStateNormal), kit::localizedString("reset"));
    EXPECT_FALSE(form->formView().indicatorView().isAnimating());
}

TEST_F(VerifyCodeFormTest, SubmitNeedsAllThreeFieldsAndRunsOnce)
{
    struct Case {
        const char *account, *code, *password;
        bool sends;
    } cases[] = {
        { "", "1", "p", false },
        { "1", "", "p", false },
        { "1", "1", "", false },
        { " ", " ", " ", true },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.account) + "/" + c.code + "/" + c.password);
        // The answer takes a second, so the tap at 0.3 s falls into the running submit and the
        // count at 0.6 s is read before the form can leave.
        transport->on("reset_password", Answer::file("user/reset_password").after(1));
        open();
        account().setText(c.account);
        code().setText(c.code);
        password().setText(c.password);
        auto before = transport->callCount();
        kit::ViewQuery::tap(mainButton());
        advance(0.3);
        kit::ViewQuery::tap(mainButton());
        advance(0.3);
        settle();
        EXPECT_EQ(transport->callCount(), before + (c.sends ? 1 : 0)) << "a second tap while a submit runs starts nothing";
        advance(1);
        finish();
        EXPECT_EQ(onTop(), !c.sends);
        // A form that sent nothing is still on top and has to be popped, or the next round would
        // open above it.
        if (onTop())
            navigation().popViewControllerAnimated(false);
        finish();
    }
}

TEST_F(VerifyCodeFormTest, AFailedBindingKeepsTheFormAndItsFields)
{
    logInWithoutMobile();
    transport->on("bind_mobile", Answer::file("user/bind_mobile@wrong_code"));
    open(Mode::BindMobile);
    fill();
    kit::ViewQuery::tap(mainButton());
    finish();
    EXPECT_TRUE(shows("验证码错误"));
    EXPECT_TRUE(onTop());
    EXPECT_EQ(password().text(), "Secret1");
    // The renewal belongs to a successful binding only, so a refused one must not cause it.
    EXPECT_EQ(callsTo("/v1/user?"), 0u);
    EXPECT_FALSE(ResetPasswordViewControllerTestApi(*form).isWaiting());
}

TEST_F(VerifyCodeFormTest, ABindingWhoseRenewalFailsSaysSoThenLeaves)
{
    logInWithoutMobile();
    // Only the renewal times out; the binding before it succeeds. The change therefore stands, and
    // the form still leaves, but only after its notice has been shown.
    transport->on("/v1/user?", Answer::failure(kit::URLError::TimedOut));
    open(Mode::BindMobile);
    fill();
    kit::ViewQuery::tap(mainButton());
    finish();
    EXPECT_TRUE(shows(kit::localizedString("band_success_refresh_failed")));
    EXPECT_TRUE(form->formView().indicatorView().isAnimating()) << "waiting until the notice hides";
    EXPECT_TRUE(onTop());
    // The form leaves once the notice has hidden, so the clock must pass the notice's time and
    // then the transition's.
    advance(2);
    finish(1);
    EXPECT_FALSE(onTop());
    EXPECT_FALSE(form->formView().indicatorView().isAnimating());
}

// A form that is left goes at once, without its password: neither its countdown nor a call still
// open holds it, and the late answer of that call does nothing (a binding's renewal of the session
// still goes out).
TEST_F(VerifyCodeFormTest, ALeftFormIsReleasedAtOnceAndItsLateAnswersDoNothing)
{
    enum class Open { Countdown,
        CodeRequest,
        Binding };
    struct Case {
        const char* what;
        Open open;
        const char* answer;
        // How many renewals the late answer may cause: one after a successful binding, which must
        // reach the session even without its form, and none otherwise. A null answer means that no
        // call is left open.
        size_t renewals;
    } cases[] = {
        { "counting down", Open::Countdown, nullptr, 0 },
        { "a failed code request", Open::CodeRequest, R"({"result":"failure","status":400,"error":"手机号未注册"})", 0 },
        { "a successful code request", Open::CodeRequest, R"({"result":"ok"})", 0 },
        { "a failed binding", Open::Binding, R"({"result":"failure","status":400,"error":"验证码错误"})", 0 },
        { "a successful binding", Open::Binding, R"({"result":"ok"})", 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        logInWithoutMobile();
        if (c.open != Open::Countdown) {
            // Silence keeps a call open until respond is used on it. These settings stay for the
            // following rounds, so the countdown case, which needs its code request answered, has
            // to come first.
            transport->on("reset_password", Answer::silence());
            transport->on("bind_mobile", Answer::silence());
        }
        open(c.open == Open::Binding ? Mode::BindMobile : Mode::Reset);
        fill();
        kit::ViewQuery::tap(c.open == Open::Binding ? mainButton() : getCode());
        finish();
        // The tap sent the latest call, so its index is one less than the count. It is noted now
        // because the answer is delivered only after the form is gone.
        size_t call = transport->callCount() - 1;
        size_t renewalsBefore = callsTo("/v1/user?");
        // A weak pointer observes the form without keeping it alive, so it can tell whether
        // anything else does.
        std::weak_ptr<ResetPasswordViewController> left = form;
        form->formView().closeButton().sendActionsForControlEvents(kit::ControlEventTouchUpInside);
        finish();
        EXPECT_EQ(password().text(), "") << "the password goes when the form is left";
        // The fixture's own reference has to go before the check, and the password has to be read
        // before that, since password() goes through form.
        form = nullptr;
        EXPECT_TRUE(left.expired()) << "nothing holds a form that is left";

        if (c.answer)
            transport->respond(call, Answer::json(c.answer));
        finish();
        // As long as a whole countdown, so a timer that had survived the form would have had time
        // to act.
        advance(60);
        finish();
        EXPECT_EQ(navigation().viewControllers().size(), 1u) << "the opener stays where it was";
        EXPECT_FALSE(opener->hud());
        EXPECT_EQ(callsTo("/v1/user?") - renewalsBefore, c.renewals);
    }

    open();
    EXPECT_EQ(getCodeTitle(), kit::localizedString("get_verify_code")) << "a new form starts ready";
}

TEST_F(VerifyCodeFormTest, ReturnKeysAndIcons)
{
    open();
    // A phone's on-screen keyboard, for which the form makes room.
    kit::Keyboard::setHeight(kit::Keyboard::PhoneHeight);
    account().becomeFirstResponder();
    // The account icon changes with the editing: "Account_normal" while the field has the
    // keyboard, "Account_light" once the code row takes over.
    EXPECT_EQ(form->accountCell()->imageView()->image(), kit::Image::imageNamed("Account_normal"));
    EXPECT_EQ(form->formView().animationContentView().frame().y(), 100);
    account().insertText("\n");
    EXPECT_TRUE(code().isEditing());
    EXPECT_EQ(form->verifyCodeCell()->imageView()->image(), kit::Image::imageNamed("verify_code"));
    EXPECT_EQ(form->accountCell()->imageView()->image(), kit::Image::imageNamed("Account_light"));
    code().insertText("\n");
    EXPECT_TRUE(password().isEditing());
    // Return in the last row acts like the main button. All three fields are empty here, so the
    // same check that guards the button stops the request.
    password().insertText("\n");
    finish();
    EXPECT_EQ(transport->callCount(), 0u) << "Done submits only a full form";
    form->view()->endEditing(true);
    advance(0.25);
    EXPECT_EQ(form->formView().animationContentView().frame(), (kit::Rect { 0, 225, 320, 196 }));
    // Three rows end at 152, and the button's 44 make up the content height of 196.
    EXPECT_EQ(form->formView().loginButton().frame(), (kit::Rect { 18, 152, 284, 44 }));
}

// From the right the row holds a margin of 15, the button of 78, a gap of 10, and then the field,
// which starts 6 after the icon. In a row 320 wide the button would start at 227 and the field end
// at 217.
TEST_F(VerifyCodeFormTest, TheCodeRowPlacesItsButtonAtTheRightEnd)
{
    open();
    auto* cell = form->verifyCodeCell();
    auto content = cell->contentView()->bounds();
    auto button = getCode().frame();
    EXPECT_EQ(button.width(), 78);
    EXPECT_EQ(button.height(), 28);
    EXPECT_EQ(button.maxX(), content.width() - 15);
    EXPECT_EQ(code().frame().maxX() + 10, button.x());
    EXPECT_EQ(code().frame().x(), cell->imageView()->frame().maxX() + 6);
}

}
}
