// The executors: the outcome actions, cancellation, and one renewal of the token with one repeat.
#include "kit/base/Localization.h"
#include "service/KeyChainHelper.h"
#include "service/NetworkManager.h"
#include "service/RequestionErrors.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResUserSession.h"
#include "tests/support/RequestTest.h"
#include "tests/support/TestHooks.h"

#include <nlohmann/json.hpp>

namespace {

using kit::Json;
using kit::ScriptedTransport;
using A = ScriptedTransport::Answer;
using servicetest::Outcome;

const char* Expired = R"({"result":"failure","status":401,"error":"TOKEN_EXPIRED"})";
const char* Renewed = R"({"result":"ok","access":{"token":"T1","secret":"S1","expires":1900000000}})";

class ExecutorTest : public servicetest::RequestTest {
protected:
    std::vector<std::string> urls()
    {
        std::vector<std::string> out;
        for (auto& call : transport->calls())
            out.push_back(call.url());
        return out;
    }
    size_t callsTo(const std::string& part)
    {
        size_t n = 0;
        for (auto& url : urls())
            n += url.find(part) != std::string::npos;
        return n;
    }
};

TEST_F(ExecutorTest, A401IsRenewedAndRepeatedOnceWithTheReturnedOperation)
{
    logIn();
    transport->on("/v1/test/op", A::json(Expired));
    transport->on("/v1/test/op", A::json(R"({"result":"ok","n":7})"));
    transport->on("/v1/user/revoke_token", A::json(Renewed));
    Outcome out;
    auto request = std::make_shared<servicetest::ReqTestGet>();
    auto returned = request->request(out.success(), out.failure());
    ASSERT_TRUE(finish(out));
    settle();
    EXPECT_EQ(out.successes, 1);
    EXPECT_EQ(out.failures, 0);
    EXPECT_EQ(out.operation, returned);
    EXPECT_EQ((*out.object())["n"], 7);
    EXPECT_TRUE(request->relogin());

    auto calls = transport->calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_NE(calls[0].url().find("token=T0"), std::string::npos);
    EXPECT_NE(calls[1].url().find("/v1/user/revoke_token?"), std::string::npos);
    EXPECT_NE(calls[1].url().find("secret=S0"), std::string::npos);
    EXPECT_NE(calls[2].url().find("token=T1"), std::string::npos) << "the repeat carries the new token";

    auto& session = NetworkManager::manager().session();
    EXPECT_EQ(session->token(), "T1");
    EXPECT_EQ(session->secret(), "S1");
    EXPECT_EQ(session->expires().seconds, 1900000000);
    kit::TestHooks::resetNetworkManager();
    NetworkManager::manager().loadSession();
    EXPECT_EQ(NetworkManager::manager().session()->token(), "T1") << "stored";
}

TEST_F(ExecutorTest, ASecond401EndsTheSession)
{
    kit::Localization::shared().addEntries("zh-Hans", { { "TOKEN_EXPIRED", "登录已过期" } });
    logIn();
    transport->on("/v1/test/op", A::json(Expired));
    transport->on("/v1/user/revoke_token", A::json(Renewed));
    Outcome out;
    auto returned = std::make_shared<servicetest::ReqTestGet>()->request(out.success(), out.failure());
    ASSERT_TRUE(finish(out));
    EXPECT_EQ(out.failures, 1);
    EXPECT_FALSE(out.error);
    EXPECT_EQ(out.operation, returned);
    EXPECT_TRUE(out.sessionAtFailure) << "the end of the session is queued after the handler";
    settle();
    EXPECT_FALSE(NetworkManager::manager().session());
    EXPECT_EQ(noticeAlert()->shownMessages(), (std::vector<std::optional<std::string>> { "登录已过期" }));
    EXPECT_EQ(posted(kNotificationLogout), 1u);
    EXPECT_EQ(callsTo("revoke_token"), 1u);
    EXPECT_EQ(out.calls(), 1);
}

TEST_F(ExecutorTest, ARenewalAnswered401IsNotRenewedAgain)
{
    logIn();
    transport->on("/v1/test/op", A::json(Expired));
    transport->on("/v1/user/revoke_token", A::json(R"({"result":"failure","status":401,"error":"SECRET_EXPIRED"})"));
    Outcome out;
    auto returned = std::make_shared<servicetest::ReqTestGet>()->request(out.success(), out.failure());
    ASSERT_TRUE(finish(out));
    settle();
    EXPECT_EQ(out.failures, 1);
    EXPECT_FALSE(out.error);
    EXPECT_EQ(out.operation, returned);
    EXPECT_FALSE(NetworkManager::manager().session());
    EXPECT_EQ(noticeAlert()->shownMessages(), (std::vector<std::optional<std::string>> { "SECRET_EXPIRED" }));
    EXPECT_EQ(transport->callCount(), 2u);
}

TEST_F(ExecutorTest, AFailedRenewalReachesTheCallerMapped)
{
    logIn();
    struct Case {
        A renewal;
        long code;
        std::string message;
    } cases[] = {
        { A::failure(kit::URLError::NotConnectedToInternet), -1009, kit::localizedString("no_internet") },
        { A::failure(kit::URLError::TimedOut), -1001, kit::localizedString("request_failed") },
        { A::json(R"({"result":"failure","status":500,"error":"boom"})"), 500, "boom" },
        // Answers that renew nothing.
        { A::json(R"({"result":"ok"})"), 11, kit::localizedString("request_failed") },
        { A::json(R"({"result":"ok","access":"T9"})"), 11, kit::localizedString("request_failed") },
        { A::json(R"({"result":"ok","access":{"secret":"S9","expires":5}})"), 11, kit::localizedString("request_failed") },
    };
    for (auto& c : cases) {
        transport->on("/v1/test/op", A::json(Expired));
        transport->on("/v1/user/revoke_token", c.renewal);
        Outcome out;
        auto returned = std::make_shared<servicetest::ReqTestGet>()->request(out.success(), out.failure());
        ASSERT_TRUE(finish(out));
        settle();
        EXPECT_EQ(out.calls(), 1);
        EXPECT_EQ(out.operation, returned);
        ASSERT_TRUE(out.error);
        EXPECT_EQ(out.error->code, c.code);
        EXPECT_EQ(out.error->message, c.message);
        auto& session = NetworkManager::manager().session();
        ASSERT_TRUE(session) << "a failed renewal keeps the session";
        EXPECT_EQ(session->token(), "T0");
        EXPECT_EQ(session->secret(), "S0");
        EXPECT_EQ(session->expires().seconds, 1800000000);
    }
}

TEST_F(ExecutorTest, ARenewedTokenWithoutANewSecretOrExpiryKeepsTheSessions)
{
    logIn();
    transport->on("/v1/test/op", A::json(Expired));
    transport->on("/v1/test/op", A::json(R"({"result":"ok"})"));
    transport->on("/v1/user/revoke_token", A::json(R"({"result":"ok","access":{"token":"T9"}})"));
    Outcome out;
    std::make_shared<servicetest::ReqTestGet>()->request(out.success(), out.failure());
    ASSERT_TRUE(finish(out));
    EXPECT_EQ(out.successes, 1);
    auto& session = NetworkManager::manager().session();
    EXPECT_EQ(session->token(), "T9");
    EXPECT_EQ(session->secret(), "S0");
    EXPECT_EQ(session->expires().seconds, 1800000000);
    EXPECT_NE(transport->lastCall().url().find("token=T9"), std::string::npos);
}

TEST_F(ExecutorTest, ARenewalAnswered888GivesNoError)
{
    logIn();
    transport->on("/v1/test/op", A::json(Expired));
    transport->on("/v1/user/revoke_token", A::json(R"({"result":"failure","status":888,"error":"m"})"));
    Outcome out;
    std::make_shared<servicetest::ReqTestGet>()->request(out.success(), out.failure());
    ASSERT_TRUE(finish(out));
    settle();
    EXPECT_EQ(out.failures, 1);
    EXPECT_FALSE(out.error);
    EXPECT_TRUE(NetworkManager::manager().session());
    EXPECT_EQ(noticeAlert()->shownMessages(), (std::vector<std::optional<std::string>> { kit::localizedString("under_mantance_notice") }));
}

TEST_F(ExecutorTest, TheSameObjectSentAgainGetsNoSecondRenewal)
{
    logIn();
    transport->on("/v1/test/op", A::json(Expired));
    transport->on("/v1/test/op", A::json(R"({"result":"ok"})"));
    transport->on("/v1/test/op", A::json(Expired));
    transport->on("/v1/user/revoke_token", A::json(Renewed));
    auto request = std::make_shared<servicetest::ReqTestGet>();
    Outcome first;
    request->request(first.success(), first.failure());
    ASSERT_TRUE(finish(first));
    EXPECT_EQ(first.successes, 1);
    Outcome second;
    request->request(second.success(), second.failure());
    ASSERT_TRUE(finish(second));
    settle();
    EXPECT_EQ(second.failures, 1);
    EXPECT_FALSE(second.error);
    EXPECT_FALSE(NetworkManager::manager().session());
    EXPECT_EQ(callsTo("revoke_token"), 1u);
}

TEST_F(ExecutorTest, UpdateRequiredAndMaintenance)
{
    logIn();
    std::vector<std::string> opened;
    NetworkManager::manager().setURLOpener([&](const std::string& url) { opened.push_back(url); });

    transport->on("/v1/test/op", A::json(R"({"result":"failure","status":888,"error":"down"})"));
    Outcome maintenance;
    std::make_shared<servicetest::ReqTestGet>()->request(maintenance.success(), maintenance.failure());
    ASSERT_TRUE(finish(maintenance));
    settle();
    EXPECT_EQ(maintenance.failures, 1);
    EXPECT_FALSE(maintenance.error);
    EXPECT_TRUE(NetworkManager::manager().session());
    EXPECT_EQ(noticeAlert()->shownMessages(), (std::vector<std::optional<std::string>> { kit::localizedString("under_mantance_notice") }));

    transport->on("/v1/test/op", A::json(R"({"result":"failure","status":"777","error":"old"})"));
    Outcome update;
    std::make_shared<servicetest::ReqTestGet>()->request(update.success(), update.failure());
    ASSERT_TRUE(finish(update));
    EXPECT_EQ(update.failures, 1);
    EXPECT_FALSE(update.error);
    EXPECT_TRUE(update.sessionAtFailure);
    settle();
    EXPECT_FALSE(NetworkManager::manager().session());
    EXPECT_EQ(updateAlert()->shownMessages().size(), 1u);
    updateAlert()->tapButton(0);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(ExecutorTest, ACancelledCallCallsNoHandler)
{
    transport->on("/v1/test/op", A::silence());
    Outcome out;
    auto operation = std::make_shared<servicetest::ReqTestGet>()->request(out.success(), out.failure());
    settle();
    operation->cancel();
    settle();
    EXPECT_EQ(out.calls(), 0);
    EXPECT_TRUE(transport->lastCall().cancelled);
}

TEST_F(ExecutorTest, ACallCancelledDuringItsRenewalHearsNothingMore)
{
    logIn();
    transport->on("/v1/test/op", A::json(Expired));
    transport->on("/v1/test/op", A::json(R"({"result":"ok"})"));
    transport->on("/v1/user/revoke_token", A::silence());
    Outcome out;
    auto returned = std::make_shared<servicetest::ReqTestGet>()->request(out.success(), out.failure());
    settle();
    ASSERT_EQ(callsTo("revoke_token"), 1u);
    returned->cancel();
    transport->respond(1, A::json(Renewed));
    settle();
    EXPECT_EQ(out.calls(), 0);
    EXPECT_EQ(NetworkManager::manager().session()->token(), "T1") << "the renewal itself still lands";
    EXPECT_EQ(callsTo("/v1/test/op"), 1u) << "no repeat for a cancelled call";
}

}
