/*
 * Runs the login, bound mobile and guest gates against four kinds of session and checks what they
 * decide and what they open. The decision is first asked of a session passed in, then the gates
 * run on the current session held by NetworkManager. Screens that a gate opens show up as names in
 * the fixture's openers->opened, and the bind mobile question shows up as an alert. That list, the
 * alerts and the current session are shared by the table rows, so a row clears the list, answers
 * its alert and drops the session.
 */
#include "ui/AccountGates.h"
#include "kit/base/Localization.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/NavigationController.h"
#include "service/models/ResUserSession.h"
#include "tests/signin/SignInTest.h"

#include <vector>

namespace signintest {
namespace {

enum class Who { Nobody,
    Guest,
    NoMobile,
    Ready };

// Builds the session for a kind of user from raw JSON values keyed by path. The guest's mobile is
// undefined and the NoMobile one is an empty string, so both forms of a missing number go through
// the bound mobile gate.
std::shared_ptr<ResUserSession> sessionOf(Who who)
{
    switch (who) {
    case Who::Nobody:
        return nullptr;
    case Who::Guest:
        return testsupport::ScreenTest::makeSession("9", { { "/username", R"("guest_9")" }, { "/mobile", "undefined" } });
    case Who::NoMobile:
        return testsupport::ScreenTest::makeSession("2", { { "/username", R"("zhangwei")" }, { "/email", R"("zhangwei@mail.example")" }, { "/mobile", R"("")" } });
    case Who::Ready:
        return testsupport::ScreenTest::makeSession("3", { { "/username", R"("lihua")" }, { "/mobile", R"("13900139000")" } });
    }
    return nullptr;
}

class AccountGatesTest : public SignInTest { };

TEST_F(AccountGatesTest, DecisionsOfTheThreeGates)
{
    using G = AccountGates::Gate;
    using D = AccountGates::Decision;
    struct Case {
        Who who;
        const char* name;
        // Expected decision of the three gates, in the order in which they are called below.
        D login, boundMobile, guest;
    } cases[] = {
        { Who::Nobody, "logged out", D::Login, D::Login, D::Login },
        { Who::Guest, "guest", D::Proceed, D::BindMobileAlert, D::GuestBinding },
        { Who::NoMobile, "no bound mobile", D::Proceed, D::BindMobileAlert, D::Proceed },
        { Who::Ready, "ready", D::Proceed, D::Proceed, D::Proceed },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto session = sessionOf(c.who);
        EXPECT_EQ(AccountGates::decide(G::Login, session.get()), c.login);
        EXPECT_EQ(AccountGates::decide(G::BoundMobile, session.get()), c.boundMobile);
        EXPECT_EQ(AccountGates::decide(G::Guest, session.get()), c.guest);

        // The same on the current session, with what each gate opens.
        NetworkManager::manager().setSession(session);
        // Without this the names recorded by the previous row would be compared again.
        openers->opened.clear();
        EXPECT_EQ(AccountGates::loginGate(), c.login == D::Proceed);
        EXPECT_EQ(AccountGates::boundMobileGate(navigation()), c.boundMobile == D::Proceed);
        EXPECT_EQ(AccountGates::guestGate(navigation()), c.guest == D::Proceed);
        std::vector<std::string> expected;
        // Collects names in call order. Logged out gives "login" three times; a guest gives a
        // single "guest binding", from the guest gate, because the bound mobile gate raises an
        // alert and opens nothing yet.
        for (auto decision : { c.login, c.boundMobile, c.guest }) {
            if (decision == D::Login)
                expected.push_back("login");
            if (decision == D::GuestBinding)
                expected.push_back("guest binding");
        }
        EXPECT_EQ(openers->opened, expected);
        auto alerts = kit::AlertView::visibleAlertViews();
        EXPECT_EQ(alerts.size(), c.boundMobile == D::BindMobileAlert ? 1u : 0u);
        // Button 0 dismisses the alert, so it is not counted among the visible ones of the next
        // row.
        for (auto& alert : alerts)
            alert->tapButtonAtIndex(0);
        finish();
        NetworkManager::manager().setSession(nullptr);
    }
}

TEST_F(AccountGatesTest, TheBindButtonOfTheAlertOpensTheFormTheSessionNeeds)
{
    struct Case {
        Who who;
        // Index of the tapped button: 1 binds, 0 cancels and must open nothing.
        long button;
        std::vector<std::string> opened;
    } cases[] = {
        { Who::NoMobile, 1, { "bind mobile" } },
        { Who::Guest, 1, { "guest binding" } },
        { Who::NoMobile, 0, {} },
    };
    for (auto& c : cases) {
        NetworkManager::manager().setSession(sessionOf(c.who));
        openers->opened.clear();
        EXPECT_FALSE(AccountGates::boundMobileGate(navigation()));
        auto alerts = kit::AlertView::visibleAlertViews();
        // Stops the test here when no alert came up, since alerts[0] is read next.
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]->title(), kit::localizedString("band_phone"));
        EXPECT_EQ(alerts[0]->message(), kit::localizedString("MOBILE_NOT_BINDED"));
        EXPECT_TRUE(openers->opened.empty()) << "nothing until the user answers";
        alerts[0]->tapButtonAtIndex(c.button);
        finish();
        EXPECT_EQ(openers->opened, c.opened);
        EXPECT_TRUE(kit::AlertView::visibleAlertViews().empty());
        NetworkManager::manager().setSession(nullptr);
    }
}

}
}
