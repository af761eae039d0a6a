// The session's own operations: paged lists, refresh, guest login, and the renewal after start-up.
#include "kit/base/Localization.h"
#include "service/KeyChainHelper.h"
#include "service/NetworkManager.h"
#include "service/RequestionErrors.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResUserSession.h"
#include "service/requests/ReqPageData.h"
#include "service/requests/ReqRefreshUser.h"
#include "service/requests/ReqYoukeLogin.h"
#include "tests/support/RequestTest.h"
#include "tests/support/TestHooks.h"

#include <nlohmann/json.hpp>

namespace {

using kit::ScriptedTransport;
using Answer = ScriptedTransport::Answer;
using servicetest::Outcome;

// Runs the session operations of the shared NetworkManager against scripted answers. Who is logged
// in, and whether a guest UUID is stored, decides if a renewal goes out as a guest login, as a
// user refresh or not at all. The tests set up that state, start refreshSession or loadSession,
// then use runUntil or advance to let answers and timers happen. They check the request sent, the
// session held afterwards and whether it changed before or after the handler ran.
class SessionRenewalTest : public servicetest::RequestTest { };

// The smallest paged request: it supplies only the method name, which becomes the last part of the
// path, and leaves the paging parameters to ReqPageData.
class ReqTestList : public ReqPageData {
public:
    std::optional<std::string> method() const override { return "list"; }
};

TEST_F(SessionRenewalTest, PagedParameters)
{
    transport->setDefaultAnswer(Answer::json(R"({"result":"ok"})"));
    clock->set(100);
    logIn();
    // Zero means "not set" for both numbers: per_page falls back to 30 and page is left out. Other
    // values are sent as given.
    struct Case {
        uint64_t perPage, page;
        const char* query;
    } cases[] = {
        { 0, 0, "per_page=30&request_time=100&token=T0" },
        { 0, 2, "page=2&per_page=30&request_time=100&token=T0" },
        { 100, 1, "page=1&per_page=100&request_time=100&token=T0" },
    };
    for (auto& c : cases) {
        auto request = std::make_shared<ReqTestList>();
        request->setPerPageCount(c.perPage);
        request->setPageNumber(c.page);
        auto keys = request->parameters().keyEnumerator();
        // The URL is sorted, so only the dictionary can show the order of adding. With a page,
        // per_page is the last key but one; without it, the last.
        EXPECT_EQ(keys[keys.size() - (c.page ? 2 : 1)], "per_page") << "per_page, then page";
        Outcome out;
        out.send(*request);
        ASSERT_TRUE(finish(out));
        EXPECT_EQ(transport->lastCall().url(), std::string("http://127.0.0.1:9/v1/list?") + c.query);
    }
}

TEST_F(SessionRenewalTest, RefreshKeepsTheAccessDataAndMakesTheSessionCurrent)
{
    logIn();
    // The answer brings an access block with other values on purpose: the checks below expect the
    // old token, secret and expiry to survive, while name and coins come from the answer.
    transport->on("/v1/user?", Answer::json(R"({"result":"ok","user_id":"1001","username":"renamed","coin":7,
        "access":{"token":"IGNORED","secret":"IGNORED","expires":1}})"));
    bool succeeded = false;
    std::shared_ptr<ResUserSession> seenBySuccess;
    NetworkManager::manager().refreshSession([&] {
        succeeded = true;
        // Taken inside the handler, so comparing it with the session held later shows that the new
        // one was already in place.
        seenBySuccess = NetworkManager::manager().session();
    },
        nullptr);
    ASSERT_TRUE(runUntil([&] { return succeeded; }));
    auto& session = NetworkManager::manager().session();
    EXPECT_EQ(seenBySuccess, session) << "made current before the handler";
    EXPECT_EQ(session->userName(), "renamed");
    EXPECT_EQ(session->coin(), 7);
    EXPECT_EQ(session->token(), "T0");
    EXPECT_EQ(session->secret(), "S0");
    EXPECT_EQ(session->expires().seconds, 1800000000);
    EXPECT_EQ(posted(NotificationPhotoDidUpdated), 1u);
}

TEST_F(SessionRenewalTest, ARefreshAnsweredAfterLogoutDoesNotLogTheUserBackIn)
{
    logIn();
    // Silence keeps the call open, which leaves room to log out between the request and its
    // answer.
    transport->on("/v1/user?", Answer::silence());
    bool succeeded = false;
    NetworkManager::manager().refreshSession([&] { succeeded = true; }, nullptr);
    // The call must have gone out before it can be answered by its index, 0.
    runUntil([&] { return transport->callCount() == 1; });
    NetworkManager::manager().setSession(nullptr);
    transport->respond(0, Answer::json(R"({"result":"ok","user_id":"1001","username":"late"})"));
    // The success handler still runs for the late answer; only the session from it is not taken
    // over.
    ASSERT_TRUE(runUntil([&] { return succeeded; }));
    EXPECT_FALSE(NetworkManager::manager().session()) << "still logged out";
}

TEST_F(SessionRenewalTest, RefreshResultIsTheNewSession)
{
    logIn();
    transport->on("/v1/user?", Answer::json(R"({"result":"ok","user_id":"1001"})"));
    Outcome out;
    out.send(*std::make_shared<ReqRefreshUser>());
    ASSERT_TRUE(finish(out));
    // Given a pointer, any_cast returns null for a wrong type instead of throwing, so the
    // assertion below can report it.
    auto* session = std::any_cast<std::shared_ptr<ResUserSession>>(&out.result);
    ASSERT_TRUE(session);
    // Compares shared pointers: the result must be the very object the manager holds, not an equal
    // copy.
    EXPECT_EQ(*session, NetworkManager::manager().session());
}

// The device's guest account, logged in: a generated name, no e-mail address, no mobile number.
void logInGuest()
{
    auto guest = ResUserSession::initWithDictionary(kit::Json {
        { "result", "ok" },
        { "user_id", "9" },
        { "username", "guest_9" },
        { "access", { { "token", "G0" }, { "secret", "GS0" }, { "expires", 1800000000 } } },
    });
    // Guards the premise of the guest tests: if this record did not count as a guest, they would
    // exercise the path of a registered user.
    ASSERT_TRUE(guest->isGuest());
    NetworkManager::manager().setSession(guest);
}

TEST_F(SessionRenewalTest, TheGuestUUIDIsUsedOnlyWhileNobodyOrTheGuestIsLoggedIn)
{
    enum class Who { Nobody,
        Guest,
        Registered };
    struct Case {
        const char* name;
        Who who;
        bool guestLogin;
    } cases[] = {
        { "nobody", Who::Nobody, true },
        { "the guest", Who::Guest, true },
        { "a registered user", Who::Registered, false },
    };
    // Both possible answers are scripted for all rows, so a wrong choice of request shows up in
    // the URL instead of as a call without an answer.
    transport->on("login_by_uuid", Answer::json(R"({"result":"ok","user_id":"9","username":"guest_9",
        "access":{"token":"G1","secret":"GS","expires":5}})"));
    transport->on("/v1/user?", Answer::json(R"({"result":"ok","user_id":"1001","username":"still_me"})"));
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The manager is shared, so its state and session are cleared first; otherwise one row's
        // login could decide the path of the next.
        kit::TestHooks::resetNetworkManager();
        NetworkManager::manager().setSession(nullptr);
        if (c.who == Who::Guest)
            logInGuest();
        if (c.who == Who::Registered)
            logIn();
        // The UUID exists in all three rows. A registered user is therefore refreshed because of
        // who is logged in, not because a UUID is missing.
        NetworkManager::manager().createYoukeUUID();
        auto uuid = *NetworkManager::manager().youkeUUID();
        // The transport keeps counting across rows, so the check is for one more call than before.
        auto before = transport->callCount();
        bool succeeded = false;
        NetworkManager::manager().refreshSession([&] { succeeded = true; }, nullptr);
        ASSERT_TRUE(runUntil([&] { return succeeded; }));
        ASSERT_EQ(transport->callCount(), before + 1);
        auto& session = NetworkManager::manager().session();
        if (c.guestLogin) {
            EXPECT_NE(transport->lastCall().url().find("login_by_uuid"), std::string::npos);
            EXPECT_NE(transport->lastCall().url().find("uuid=" + uuid), std::string::npos);
            EXPECT_EQ(session->userId(), "9");
            // Unlike a user refresh, a guest login takes over the access block of its answer: for
            // the guest row G0 becomes G1.
            EXPECT_EQ(session->token(), "G1") << "the guest login's own access data";
            EXPECT_TRUE(session->isGuest());
        } else {
            EXPECT_NE(transport->lastCall().url().find("/v1/user?"), std::string::npos);
            EXPECT_NE(transport->lastCall().url().find("token=T0"), std::string::npos);
            EXPECT_EQ(session->userId(), "1001") << "not switched to the guest";
            EXPECT_EQ(session->userName(), "still_me");
            EXPECT_EQ(NetworkManager::manager().youkeUUID(), uuid) << "the guest UUID stays stored";
        }
    }
}

TEST_F(SessionRenewalTest, AnUnknownGuestUUIDEndsTheSessionAfterTheFailureHandler)
{
    // The server's text decides, also for a business error whose key has a translation.
    kit::Localization::shared().addEntries("zh-Hans", { { "NOT_FOUND_THIS_UUID", "找不到游客" } });
    // The same server text under two statuses: 404 hands it on as it is, 999 hands over the
    // translation. The cleanup must work for both, so it cannot depend on the message the handler
    // sees.
    struct Case {
        int status;
        const char* handedMessage;
    } cases[] = { { 404, "NOT_FOUND_THIS_UUID" }, { 999, "找不到游客" } };
    for (auto& c : cases) {
        SCOPED_TRACE(c.status);
        // Each round ends the session and posts a logout, so the next one has to log in again and
        // start with an empty list for the count of one to hold.
        logInGuest();
        notifications.clear();
        NetworkManager::manager().createYoukeUUID();
        transport->on("login_by_uuid", Answer::json(R"({"result":"failure","status":)" + std::to_string(c.status) + R"(,"error":"NOT_FOUND_THIS_UUID"})"));
        bool failed = false;
        bool sessionAtFailure = false;
        NetworkManager::manager().refreshSession(nullptr, [&](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome& outcome) {
            failed = true;
            sessionAtFailure = NetworkManager::manager().session() != nullptr;
            ASSERT_TRUE(outcome.isFailure());
            EXPECT_EQ(outcome.error()->message, c.handedMessage);
        });
        ASSERT_TRUE(runUntil([&] { return failed; }));
        // The reverse of an invalid token, where the session is gone before the handler runs. Here
        // the handler still finds it, and it is gone by the time runUntil returns.
        EXPECT_TRUE(sessionAtFailure);
        EXPECT_FALSE(NetworkManager::manager().session());
        EXPECT_FALSE(NetworkManager::manager().youkeUUID());
        // The stored item has to go as well as the value in memory, or the rejected UUID could be
        // loaded again later.
        EXPECT_FALSE(KeyChainHelper::load(KeyChainHelper::YoukeUUIDKey));
        EXPECT_EQ(posted(kNotificationLogout), 1u);
    }
}

TEST_F(SessionRenewalTest, AnotherGuestLoginFailureKeepsTheGuestUUID)
{
    logInGuest();
    NetworkManager::manager().createYoukeUUID();
    // The same status 999 as above with a different text: only NOT_FOUND_THIS_UUID may cost the
    // user the session and the UUID.
    transport->on("login_by_uuid", Answer::json(R"({"result":"failure","status":999,"error":"SOMETHING_ELSE"})"));
    bool failed = false;
    NetworkManager::manager().refreshSession(nullptr, [&](auto&, auto&) { failed = true; });
    ASSERT_TRUE(runUntil([&] { return failed; }));
    EXPECT_TRUE(NetworkManager::manager().session());
    EXPECT_TRUE(NetworkManager::manager().youkeUUID());
}

TEST_F(SessionRenewalTest, AnotherRefreshFailureKeepsTheSession)
{
    logIn();
    // A timeout says nothing about whether the session is valid, so the user must stay logged in.
    transport->on("/v1/user?", Answer::failure(kit::URLError::TimedOut));
    std::optional<kit::Error> seen;
    NetworkManager::manager().refreshSession(nullptr, [&](auto&, const RequestOutcome& outcome) { seen = outcome.error(); });
    ASSERT_TRUE(runUntil([&] { return seen.has_value(); }));
    EXPECT_EQ(seen->code, -1001);
    EXPECT_TRUE(NetworkManager::manager().session());
}

TEST_F(SessionRenewalTest, NothingToRenewCallsNoHandler)
{
    int calls = 0;
    // Both handlers raise the same counter, so zero rules out a success as well as a failure. A
    // caller cannot count on being called back when there is neither a session nor a guest UUID.
    NetworkManager::manager().refreshSession([&] { ++calls; }, [&](auto&, auto&) { ++calls; });
    settle();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(transport->callCount(), 0u);
}

TEST_F(SessionRenewalTest, AStoredSessionIsRenewedHalfASecondAfterStartUp)
{
    logIn();
    // Imitates a restart: the manager forgets its session, and loadSession has to find the one
    // that logIn left in the store.
    kit::TestHooks::resetNetworkManager();
    transport->on("/v1/user?", Answer::json(R"({"result":"ok","user_id":"1001"})"));
    NetworkManager::manager().loadSession();
    ASSERT_TRUE(NetworkManager::manager().session());
    // The two steps close in on the delay: nothing at 0.49 seconds, the call at 0.5.
    advance(0.49);
    EXPECT_EQ(transport->callCount(), 0u);
    advance(0.01);
    EXPECT_EQ(transport->callCount(), 1u);
    EXPECT_NE(transport->lastCall().url().find("token=T0"), std::string::npos);
    // Lets the renewal's answer be handled before the test ends.
    settle();
}

TEST_F(SessionRenewalTest, EndingTheSessionCancelsThePendingRenewal)
{
    logIn();
    kit::TestHooks::resetNetworkManager();
    NetworkManager::manager().loadSession();
    // Still inside the half second, so the renewal is waiting when the session ends. The five
    // seconds that follow would show it if it had survived.
    advance(0.3);
    NetworkManager::manager().setSession(nullptr);
    advance(5);
    EXPECT_EQ(transport->callCount(), 0u);
}

}
