/*
 * Checks who is offered a follow button and what a tap on it does to the user object, the
 * requests, the notices, the opened screens and the status notification. A case signs somebody in,
 * scripts the server's answer, opens a screen and toggles through the fixture's one switch. The
 * flag flips before the answer arrives and goes back if the server refuses, so the tests look at
 * it both before and after settling. While a toggle runs, another one for the same user is turned
 * down.
 */
#include "ui/UserFollowSwitch.h"

#include "kit/base/NotificationCenter.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResUser.h"
#include "service/models/ResUserSession.h"
#include "tests/support/ScreenTest.h"
#include "ui/BaseHudViewController.h"

#include <gtest/gtest.h>

namespace uitest {
namespace {

// The error text in this body is what the refused cases expect on the screen, so they also show
// that the server's own words reach the user.
const char* const Failure = R"({"result":"failure","status":500,"error":"服务器忙"})";

std::shared_ptr<ResUser> user(const std::string& id, const std::string& name, bool followed)
{
    auto user = std::make_shared<ResUser>();
    user->setUserId(id);
    user->setUserName(name);
    user->setIsFollowed(followed);
    return user;
}

// A list screen's follow button, as the follow lists and the ranking hand it their row's user.
class UserFollowSwitchTest : public ScreenTest {
protected:
    void open()
    {
        screen = std::make_shared<BaseHudViewController>();
        ScreenTest::open(screen);
    }

    std::shared_ptr<BaseHudViewController> screen;
    // One switch serves all cases of a test, and they use the same user id. A toggle left running
    // by one case would therefore block the next, which is why the cases check isRunning at their
    // end.
    UserFollowSwitch follows;
};

TEST_F(UserFollowSwitchTest, WhoGetsAFollowButton)
{
    // Either of the two flags, official or self, withholds the button. Being signed out does not:
    // the button is offered, and the tap then leads to the login, as the next test shows.
    struct Case {
        const char* name;
        const char* signedIn; // none: nobody
        const char* userId;
        const char* userName;
        bool official;
        bool self;
        bool offered;
    } cases[] = {
        { "another user", "1001", "2001", "U2001", false, false, true },
        { "nobody signed in", nullptr, "2001", "U2001", false, false, true },
        { "oneself", "2001", "2001", "U2001", false, true, false },
        { "the official account", "1001", "2003", UserFollowSwitch::OfficialUserName, true, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkManager::manager().setSession(c.signedIn ? makeSession(c.signedIn) : nullptr);
        auto shown = user(c.userId, c.userName, false);
        EXPECT_EQ(UserFollowSwitch::isOfficialAccount(*shown), c.official);
        EXPECT_EQ(UserFollowSwitch::isSignedInUser(*shown), c.self);
        EXPECT_EQ(UserFollowSwitch::offersFollowButton(*shown), c.offered);
    }
    // The session lives in a shared manager and would otherwise carry over into later tests.
    NetworkManager::manager().setSession(nullptr);
}

TEST_F(UserFollowSwitchTest, ListFollowOutcomes)
{
    // The first three cases end before any request, so they have no path and no callback. In the
    // others the callback runs twice, once for the immediate flip and once for the outcome; a
    // refusal also counts 2, because the flag is turned back. Only a success posts the
    // notification.
    struct Case {
        const char* name;
        const char* session; // "none", "guest", "self" (the user's own session), "user"
        bool followed; // before the tap
        const char* path; // the request expected; none: no call
        const char* answer;
        const char* opened;
        bool followedAfter;
        const char* hud;
        int followChanges;
        int shownCalls;
    } cases[] = {
        { "logged out", "none", false, nullptr, nullptr, "login", false, nullptr, 0, 0 },
        { "guest", "guest", false, nullptr, nullptr, "guest binding", false, nullptr, 0, 0 },
        { "self", "self", false, nullptr, nullptr, "", false, "不能关注自己", 0, 0 },
        { "follow", "user", false, "user/follow?", R"({"result":"ok"})", "", true, nullptr, 1, 2 },
        { "follow refused", "user", false, "user/follow?", Failure, "", false, "服务器忙", 0, 2 },
        { "unfollow", "user", true, "user/unfollow?", R"({"result":"ok"})", "", false, nullptr, 1, 2 },
        { "unfollow refused", "user", true, "user/unfollow?", Failure, "", true, "服务器忙", 0, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The tapped user's id is passed along so that the "self" case can sign in as that very
        // user.
        signInAs(c.session, "2001");
        if (c.answer)
            transport->on(c.path, Answer::json(c.answer));
        int changes = 0;
        auto token = kit::NotificationCenter::defaultCenter().addObserver(nullptr, NotificationRefreshFollowStatusChanged, nullptr, [&](const kit::Notification&) { ++changes; });
        open();
        auto tapped = user("2001", "U2001", c.followed);
        int shown = 0;
        follows.toggleFromList(*screen, tapped, [&](const ResUser& changed) {
            // The callback must hand back the tapped object itself and not an equal copy, so the
            // addresses are compared.
            EXPECT_EQ(&changed, tapped.get());
            ++shown;
        });
        if (c.path) {
            // Flipped at once, and busy until the answer.
            EXPECT_EQ(tapped->isFollowed(), !c.followed);
            EXPECT_TRUE(follows.isRunning(*tapped));
        }
        settle();
        // Both addresses are summed first, so a request to the wrong one is noticed too; the check
        // below then pins down which one was called.
        EXPECT_EQ(callsTo("user/follow?") + callsTo("user/unfollow?"), c.path ? 1u : 0u);
        if (c.path) {
            EXPECT_EQ(callsTo(c.path), 1u);
            EXPECT_NE(transport->lastCall().url().find("follow_id=2001"), std::string::npos);
        }
        std::string opened;
        // Joining the entries lets one comparison cover all cases: an empty string means nothing
        // was opened, and an extra screen would lengthen it.
        for (const auto& line : openers->opened)
            opened += line;
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(tapped->isFollowed(), c.followedAfter);
        EXPECT_FALSE(follows.isRunning(*tapped));
        if (c.hud) {
            EXPECT_TRUE(shows(c.hud));
        }
        EXPECT_EQ(changes, c.followChanges);
        EXPECT_EQ(shown, c.shownCalls);
        // The observer writes to a counter local to this round, so it has to be removed before the
        // round ends.
        token.remove();
        freshCase();
    }
}

TEST_F(UserFollowSwitchTest, ASecondToggleWhileOneRunsSendsNothing)
{
    NetworkManager::manager().setSession(makeSession("1001"));
    // The delayed answer keeps the first toggle running while the second one is tried.
    transport->on("user/follow?", Answer::json(R"({"result":"ok"})").after(2));
    open();
    auto tapped = user("2001", "U2001", false);
    EXPECT_TRUE(follows.toggle(tapped, {}, {}));
    // Were this one accepted, it would flip the flag back and send an unfollow; the checks below
    // rule out both.
    EXPECT_FALSE(follows.toggle(tapped, {}, {}));
    settle();
    EXPECT_TRUE(tapped->isFollowed());
    EXPECT_EQ(callsTo("user/follow?"), 1u);
    EXPECT_EQ(callsTo("user/unfollow?"), 0u);
    // Only now does the answer come due; the flag was already set while the request was still out.
    advance(2);
    settle();
    EXPECT_FALSE(follows.isRunning(*tapped));
    EXPECT_TRUE(tapped->isFollowed());
}

}
}
