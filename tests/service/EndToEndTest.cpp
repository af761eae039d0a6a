// The service client end to end: the libcurl transport against a server on 127.0.0.1.
#include "kit/base/DispatchQueue.h"
#include "kit/base/Localization.h"
#include "kit/base/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "kit/net/HttpOperation.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResUserSession.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RequestTest.h"
#include "tests/support/TestHooks.h"

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <mutex>

namespace {

using servicetest::Outcome;

// What the server saw and what it should answer, per path; handlers run on the server's threads.
class Script {
public:
    struct Reply {
        int status = 200;
        std::string body;
    };

    void on(const std::string& path, std::vector<Reply> replies)
    {
        std::lock_guard lock(m_mutex);
        m_replies[path] = std::move(replies);
    }
    Reply next(const httplib::Request& request)
    {
        std::unique_lock lock(m_mutex);
        m_seen.push_back(request.path + "?" + queryOf(request));
        m_held.wait(lock, [&] { return !m_holding; });
        auto& replies = m_replies[request.path];
        if (replies.empty())
            return { 404, R"({"result":"failure","status":404,"error":"NO_ROUTE"})" };
        Reply reply = replies.front();
        if (replies.size() > 1)
            replies.erase(replies.begin());
        return reply;
    }
    std::vector<std::string> seen() const
    {
        std::lock_guard lock(m_mutex);
        return m_seen;
    }
    // Holds every answer until release().
    void hold()
    {
        std::lock_guard lock(m_mutex);
        m_holding = true;
    }
    void release()
    {
        {
            std::lock_guard lock(m_mutex);
            m_holding = false;
        }
        m_held.notify_all();
    }

private:
    static std::string queryOf(const httplib::Request& request)
    {
        std::string out;
        for (auto& [key, value] : request.params)
            out += (out.empty() ? "" : "&") + key + "=" + value;
        return out;
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_held;
    std::map<std::string, std::vector<Reply>> m_replies;
    std::vector<std::string> m_seen;
    bool m_holding = false;
};

class EndToEndTest : public servicetest::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        auto handler = [this](const httplib::Request& request, httplib::Response& response) {
            auto reply = script.next(request);
            response.status = reply.status;
            response.set_content(reply.body, "application/json");
            // No connection outlives its call, so stopping the server never waits for an idle one.
            response.set_header("Connection", "close");
        };
        server.server().Get(R"(/v1/.*)", handler);
        server.server().Post(R"(/v1/.*)", handler);
        server.start();
        auto settings = servicetest::testSettings();
        settings.apiRoot = server.url("/");
        ServiceSettings::setCurrent(settings);
        kit::TestHooks::resetNetworkManager();
    }
    void TearDown() override
    {
        script.release();
        server.stop();
        // Calls whose answer is decoding finish on the loop before it is reset.
        kit::HttpClient::processingQueue()->waitUntilIdle();
        kit::RunLoop::main().runPending();
        ServiceTest::TearDown();
    }
    void logIn()
    {
        auto session = makeSession("1001");
        session->setToken("T0");
        session->setSecret("S0");
        NetworkManager::manager().setSession(session);
    }
    size_t seenWith(const std::string& part)
    {
        size_t n = 0;
        for (auto& line : script.seen())
            n += line.find(part) != std::string::npos;
        return n;
    }

    Script script;
    testsupport::LoopbackServer server;
};

const char* Expired = R"({"result":"failure","status":401,"error":"TOKEN_EXPIRED"})";
const char* Renewed = R"({"result":"ok","access":{"token":"T1","secret":"S1","expires":1900000000}})";

TEST_F(EndToEndTest, A401IsRenewedWithRevokeTokenAndRepeatedOnce)
{
    logIn();
    script.on("/v1/test/op", { { 200, Expired }, { 200, R"({"result":"ok","n":1,"gone":null})" } });
    script.on("/v1/user/revoke_token", { { 200, Renewed } });
    Outcome out;
    auto returned = std::make_shared<servicetest::ReqTestGet>()->request(out.success(), out.failure());
    ASSERT_TRUE(runUntil([&] { return out.calls() > 0; }));
    EXPECT_EQ(out.successes, 1);
    EXPECT_EQ(out.operation, returned);
    EXPECT_EQ(*out.object(), kit::Json::parse(R"({"result":"ok","n":1})"));
    auto seen = script.seen();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NE(seen[0].find("token=T0"), std::string::npos);
    EXPECT_NE(seen[1].find("/v1/user/revoke_token?"), std::string::npos);
    EXPECT_NE(seen[1].find("secret=S0"), std::string::npos);
    EXPECT_NE(seen[2].find("token=T1"), std::string::npos);
    EXPECT_EQ(NetworkManager::manager().session()->token(), "T1");
}

TEST_F(EndToEndTest, ASecond401EndsTheSessionWithTheNotice)
{
    logIn();
    script.on("/v1/test/op", { { 401, Expired } });
    script.on("/v1/user/revoke_token", { { 200, Renewed } });
    Outcome out;
    std::make_shared<servicetest::ReqTestGet>()->request(out.success(), out.failure());
    ASSERT_TRUE(runUntil([&] { return out.calls() > 0 && !NetworkManager::manager().session(); }));
    EXPECT_EQ(out.failures, 1);
    EXPECT_FALSE(out.error);
    EXPECT_EQ(noticeAlert()->shownMessages(), (std::vector<std::optional<std::string>> { "TOKEN_EXPIRED" }));
    EXPECT_EQ(posted(kNotificationLogout), 1u);
    EXPECT_EQ(seenWith("revoke_token"), 1u);
}

TEST_F(EndToEndTest, UpdateRequiredEndsTheSessionAndMaintenanceKeepsIt)
{
    logIn();
    script.on("/v1/test/op", { { 200, R"({"result":"failure","status":888,"error":"m"})" }, { 200, R"({"result":"failure","status":777,"error":"u"})" } });
    Outcome maintenance;
    std::make_shared<servicetest::ReqTestGet>()->request(maintenance.success(), maintenance.failure());
    ASSERT_TRUE(runUntil([&] { return !noticeAlert()->shownMessages().empty(); }));
    EXPECT_EQ(maintenance.failures, 1);
    EXPECT_FALSE(maintenance.error);
    EXPECT_TRUE(NetworkManager::manager().session());
    EXPECT_EQ(noticeAlert()->shownMessages().back(), kit::localizedString("under_mantance_notice"));

    Outcome update;
    std::make_shared<servicetest::ReqTestGet>()->request(update.success(), update.failure());
    ASSERT_TRUE(runUntil([&] { return !NetworkManager::manager().session(); }));
    EXPECT_EQ(update.failures, 1);
    EXPECT_FALSE(update.error);
    EXPECT_TRUE(update.sessionAtFailure);
    EXPECT_EQ(updateAlert()->shownMessages().size(), 1u);
}

TEST_F(EndToEndTest, ACancelledCallCallsNoHandler)
{
    script.on("/v1/test/op", { { 200, R"({"result":"ok"})" } });
    script.hold();
    Outcome out;
    auto operation = std::make_shared<servicetest::ReqTestGet>()->request(out.success(), out.failure());
    ASSERT_TRUE(runUntil([&] { return script.seen().size() == 1; }));
    operation->cancel();
    script.release();
    // Once the operation has finished, its handlers have run or never will.
    ASSERT_TRUE(runUntil([&] { return operation->isFinished(); }));
    EXPECT_EQ(out.calls(), 0);
}

TEST_F(EndToEndTest, AStoredSessionIsRenewedHalfASecondAfterStartUp)
{
    logIn();
    kit::TestHooks::resetNetworkManager();
    script.on("/v1/user", { { 200, R"({"result":"ok","user_id":"1001","username":"fresh"})" } });
    NetworkManager::manager().loadSession();
    advance(0.4);
    EXPECT_TRUE(script.seen().empty());
    advance(0.1);
    ASSERT_TRUE(runUntil([] { return NetworkManager::manager().session()->userName() == "fresh"; }));
    EXPECT_EQ(NetworkManager::manager().session()->token(), "T0");
    EXPECT_EQ(seenWith("/v1/user?"), 1u);
}

}
