/*
 * Checks how a session, or none, is turned into the plain values that the head of the me tab
 * shows, with no view involved: one table of sessions runs through MyProfileHeadContent::make()
 * and each field is compared.
 */
#include "profile/MyProfileHeadContent.h"
#include "kit/base/Localization.h"
#include "service/models/ResUserSession.h"
#include "tests/support/ScreenTest.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Adds nothing of its own; the base class brings makeSession().
class MyProfileHeadContentTest : public testsupport::ScreenTest { };

TEST_F(MyProfileHeadContentTest, TheHeadFollowsTheSession)
{
    const auto coins = [](int64_t n) { return kit::localizedString("account_coin_count") + std::to_string(n); };
    struct Case {
        const char* name;
        // None: nobody is logged in.
        std::function<std::shared_ptr<ResUserSession>()> session;
        bool loggedIn;
        std::optional<std::string> photo;
        std::string shownName;
        bool checkInDone;
        std::string coinText;
        bool unread;
        std::optional<std::string> weekRate;
    };
    // A guest is shown under a fixed word instead of the user name, yet keeps photo and balance.
    // One unread comment or one unread notification alone is enough for the unread mark, as the
    // last two cases show. 100 is the balance of a test session left unchanged.
    const Case cases[] = {
        { "logged out", [] { return std::shared_ptr<ResUserSession>(); }, false, std::nullopt, kit::localizedString("not_login"), false, "", false, std::nullopt },
        { "a guest",
            [] {
                return makeSession("1002", { { "/username", "\"guest_1002\"" }, { "/mobile", "undefined" }, { "/photo", "\"http://img.example/g.png\"" } });
            },
            true, "http://img.example/g.png", kit::localizedString("guest"), false, coins(100), false, std::nullopt },
        { "a balance and an unread comment",
            [] {
                auto session = makeSession("1001");
                session->setCoin(2350);
                session->setUnreadCommentCount(1);
                session->setWeekReturnRate("12%");
                return session;
            },
            true, std::nullopt, "fan1001", false, coins(2350), true, "12%" },
        { "checked in today",
            [] {
                auto session = makeSession("1001");
                session->setIsQianDaoDone(true);
                session->setUnreadNotificationCount(3);
                return session;
            },
            true, std::nullopt, "fan1001", true, coins(100), true, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built inside the loop, and held here because make() gets only a bare pointer, which is
        // null for the logged-out case.
        const auto session = c.session();
        const auto content = MyProfileHeadContent::make(session.get());
        EXPECT_EQ(content.loggedIn, c.loggedIn);
        EXPECT_EQ(content.photo, c.photo);
        EXPECT_EQ(content.name, c.shownName);
        EXPECT_EQ(content.checkInDone, c.checkInDone);
        EXPECT_EQ(content.coinText, c.coinText);
        EXPECT_EQ(content.hasUnreadMessages, c.unread);
        EXPECT_EQ(content.weekReturnRate, c.weekRate);
        // Unset even where the week's rate is 12%: neither rate stands in for the other.
        EXPECT_EQ(content.monthReturnRate, std::nullopt);
    }
}

}
