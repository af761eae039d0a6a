/*
 * Checks that installing the sign-in screens makes them reachable from the rest of the app: a
 * rename card comes up by itself after a login, and the installed opener pushes or presents the
 * form asked for. The opener and the session are shared by the whole process, so each test
 * installs the opener itself and the fixture removes it afterwards.
 */
#include "signin/SignInScreens.h"
#include "kit/base/Json.h"
#include "kit/base/Localization.h"
#include "kit/ui/NavigationController.h"
#include "service/models/ResUserSession.h"
#include "signin/ChangeNamePresentView.h"
#include "signin/ChangePasswordViewController.h"
#include "signin/LoginViewController.h"
#include "signin/RegisterViewController.h"
#include "signin/ResetPasswordViewController.h"
#include "tests/signin/SignInTest.h"
#include "ui/ScreenOpener.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace signintest {
namespace {

class SignInScreensTest : public SignInTest {
protected:
    // The installed opener would outlive the test and be found by the next one, so it is taken out
    // here.
    void TearDown() override
    {
        ScreenOpener<SignInOpener>::install(nullptr);
        SignInTest::TearDown();
    }
};

TEST_F(SignInScreensTest, InstallMakesTheRenameCardAppearInTheRunningApp)
{
    SignInScreens::install();
    ASSERT_TRUE(ScreenOpener<SignInOpener>::current());
    auto session = makeSession("7",
        { { "/username", R"("user_1c9e")" }, { "/mobile", R"("13600136000")" }, { "/username_not_verified", "1" }, { "/coin", "undefined" }, { "/access", R"({"token":"T7","secret":"S7","expires":1900000000})" } });
    // Nothing in the test asks for the card; the new session with its unverified user name brings
    // it up, so install has to come first. The card appears only once the clock has moved on.
    NetworkManager::manager().setSession(session);
    advance(0.5);
    runPending();
    auto cards = kit::ViewQuery::findViewsOfClass<ChangeNamePresentView>(*window);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]->userName(), "user_1c9e");
    NetworkManager::manager().setSession(nullptr);
    finish();
}

TEST_F(SignInScreensTest, TheOpenerPushesEachForm)
{
    SignInScreens::install();
    auto* signIn = ScreenOpener<SignInOpener>::current();
    struct Case {
        const char* name;
        std::function<void(kit::NavigationController&)> open;
        // The registration form can pass as a ResetPasswordViewController too, so the mobile case
        // rules it out by a second cast.
        std::function<bool(kit::ViewController&)> isExpected;
    } cases[] = {
        { "bind mobile", [&](auto& nav) { signIn->openBindMobile(nav); },
            [](auto& screen) { auto* form = dynamic_cast<ResetPasswordViewController*>(&screen); return form && form->isBandMobile() && !dynamic_cast<RegisterViewController*>(&screen); } },
        { "bind e-mail", [&](auto& nav) { signIn->openBindEmail(nav); },
            [](auto& screen) { auto* form = dynamic_cast<ResetPasswordViewController*>(&screen); return form && form->isBandEmail(); } },
        { "guest binding", [&](auto& nav) { signIn->openGuestBinding(nav); },
            [](auto& screen) { auto* form = dynamic_cast<RegisterViewController*>(&screen); return form && form->isBandAccount(); } },
        { "change password", [&](auto& nav) { signIn->openChangePassword(nav); },
            [](auto& screen) { return dynamic_cast<ChangePasswordViewController*>(&screen) && screen.title() == kit::localizedString("change_password"); } },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open(navigation());
        finish();
        EXPECT_TRUE(c.isExpected(*navigation().viewControllers().back()));
        // Back to the opener alone, so that the top screen in the next round can only be the one
        // just pushed.
        navigation().popToRootViewControllerAnimated(false);
        finish();
    }

    LoginViewController::sharedInstance()->setMasterViewController(opener);
    signIn->presentLogin();
    finish();
    ASSERT_TRUE(navigation().presentedViewController());
    // The shared login screen outlives this test, so it is closed again and not left presented.
    LoginViewController::sharedInstance()->navigationBackAction(nullptr);
    finish();
}

}
}
