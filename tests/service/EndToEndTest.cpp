// The service client end to end, one table of scenarios run over both transports: the scripted
// transport in process, and libcurl against a server on 127.0.0.1. What only one transport can
// show stays in the tests of that transport (ExecutorTest for the scripted one).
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
#include "tests/support/ScriptedTransport.h"
#include "tests/support/TestHooks.h"

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <map>
#include <mutex>

namespace {

using servicetest::Outcome;

// Runs each scenario twice, once per transport, through a common interface that scripts the
// answers and records the calls. The fixture picks the implementation from the test parameter,
// points the network side at it and then resets the manager, so a scenario needs no knowledge of
// the transport. The scripted one answers on the main run loop; the loopback one answers on server
// threads, so its state sits behind a mutex. Scenarios wait with runUntil() for an effect instead
// of assuming that an answer is there at once. TearDown stops the service before it drains the
// decoding queue and the loop.
enum class Transport {
    Scripted,
    Loopback,
};

// The service as the scenarios script it, whichever transport reaches it.
class Service {
public:
    // `status` is the HTTP status. The service's own status is a field of the JSON body, and the
    // two may differ: an expired token can arrive with HTTP 200.
    struct Reply {
        int status = 200;
        std::string body;
    };

    virtual ~Service() = default;
    // The answers to the calls of `path` ("/v1/test/op"), in turn; the last stays for later calls.
    virtual void on(const std::string& path, std::vector<Reply> replies) = 0;
    // One answer to the calls of `path` that waits until release().
    virtual void onHeld(const std::string& path, Reply reply) = 0;
    // Lifts the hold. A scenario waits until seen() lists the held call before it calls this,
    // since the scripted transport answers only calls that have already arrived.
    virtual void release() = 0;
    // Every call that reached the service, as "<path>?<query>" (the scripted transport gives the
    // whole address), in order of arrival.
    virtual std::vector<std::string> seen() const = 0;
    // Ends whatever still runs; no call reaches the service afterwards.
    virtual void stop() { }
};

// The scripted transport: answers from the main run loop.
class ScriptedService final : public Service {
public:
    void on(const std::string& path, std::vector<Reply> replies) override
    {
        // Each reply is registered as an answer of its own, in the order given.
        for (auto& reply : replies)
            transport->on(path, kit::ScriptedTransport::Answer::json(reply.body, reply.status));
    }
    void onHeld(const std::string& path, Reply reply) override
    {
        // The call is taken and recorded but gets no answer; the reply waits in m_held for
        // release().
        transport->on(path, kit::ScriptedTransport::Answer::silence());
        m_held.emplace_back(path, std::move(reply));
    }
    void release() override
    {
        // The position in this list is the index that respond() takes, so the loop counts instead
        // of iterating over the calls alone.
        auto calls = transport->calls();
        for (size_t i = 0; i < calls.size(); ++i) {
            for (auto& [path, reply] : m_held) {
                // The scripted calls carry the whole address, so the path is searched for within
                // it. Calls that already have their answer are passed over.
                if (!calls[i].answered && calls[i].url().find(path) != std::string::npos)
                    transport->respond(i, kit::ScriptedTransport::Answer::json(reply.body, reply.status));
            }
        }
        // A second release() finds nothing left to answer.
        m_held.clear();
    }
    std::vector<std::string> seen() const override
    {
        std::vector<std::string> out;
        for (auto& call : transport->calls())
            out.push_back(call.url());
        return out;
    }

    const std::shared_ptr<kit::ScriptedTransport> transport = kit::ScriptedTransport::create();

private:
    std::vector<std::pair<std::string, Reply>> m_held;
};

// The libcurl transport against a server on 127.0.0.1, whose handlers run on the server's threads.
class LoopbackService final : public Service {
public:
    LoopbackService()
    {
        // Runs on a server thread and may block in next() while a reply is held.
        auto handler = [this](const httplib::Request& request, httplib::Response& response) {
            auto reply = next(request);
            response.status = reply.status;
            response.set_content(reply.body, "application/json");
            // No connection outlives its call, so stopping the server never waits for an idle one.
            response.set_header("Connection", "close");
        };
        m_server.server().Get(R"(/v1/.*)", handler);
        // Both verbs share one handler, so a scenario scripts a path without regard to how the
        // request is sent.
        m_server.server().Post(R"(/v1/.*)", handler);
        m_server.start();
    }

    std::string apiRoot() const { return m_server.url("/"); }

    void on(const std::string& path, std::vector<Reply> replies) override
    {
        std::lock_guard lock(m_mutex);
        // Replaces the answers the path had before.
        m_replies[path] = std::move(replies);
    }
    void onHeld(const std::string& path, Reply reply) override
    {
        std::lock_guard lock(m_mutex);
        m_replies[path] = { std::move(reply) };
        // The hold is for the whole server: until release(), calls of other paths wait as well.
        m_holding = true;
    }
    void release() override
    {
        {
            std::lock_guard lock(m_mutex);
            m_holding = false;
        }
        // All waiting handlers are woken, since several calls may be held. The lock is already
        // given up, so they can take it at once.
        m_held.notify_all();
    }
    std::vector<std::string> seen() const override
    {
        std::lock_guard lock(m_mutex);
        return m_seen;
    }
    void stop() override
    {
        // A handler still waiting in next() would keep its thread busy, so the hold ends before
        // the server is stopped.
        release();
        m_server.stop();
    }

private:
    Reply next(const httplib::Request& request)
    {
        // A unique_lock, because the wait below has to give the mutex up; otherwise neither seen()
        // nor release() could get in while a call is held.
        std::unique_lock lock(m_mutex);
        std::string query;
        // Rebuilds the query from the parsed parameters, so the values are decoded and their order
        // need not be that of the address. Scenarios therefore search for single parts such as
        // "token=T0".
        for (auto& [key, value] : request.params)
            query += (query.empty() ? "" : "&") + key + "=" + value;
        // Recorded before the wait, so that a scenario can see a held call arrive.
        m_seen.push_back(request.path + "?" + query);
        m_held.wait(lock, [&] { return !m_holding; });
        auto& replies = m_replies[request.path];
        // A path nobody scripted gets a failure envelope, so the call ends instead of hanging.
        if (replies.empty())
            return { 404, R"({"result":"failure","status":404,"error":"NO_ROUTE"})" };
        // Copied before the erase, which would invalidate a reference. With answers A and B the
        // first call gets A and removes it; B is then alone and serves the second call and those
        // after it.
        Reply reply = replies.front();
        if (replies.size() > 1)
            replies.erase(replies.begin());
        return reply;
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_held;
    std::map<std::string, std::vector<Reply>> m_replies; // guarded
    std::vector<std::string> m_seen; // guarded
    bool m_holding = false; // guarded
    // Declared last and so destroyed first, before the mutex, the condition and the maps that its
    // handlers use.
    testsupport::LoopbackServer m_server;
};

class EndToEndTest : public servicetest::ServiceTest, public testing::WithParamInterface<Transport> {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        if (GetParam() == Transport::Scripted) {
            auto scripted = std::make_unique<ScriptedService>();
            kit::TestHooks::setNetworkTransport(scripted->transport);
            // Taken before the move below empties `scripted`; the object itself stays where it is.
            m_scripted = scripted.get();
            service = std::move(scripted);
        } else {
            auto loopback = std::make_unique<LoopbackService>();
            auto settings = servicetest::testSettings();
            settings.apiRoot = loopback->apiRoot();
            ServiceSettings::setCurrent(settings);
            service = std::move(loopback);
        }
        // Comes after both branches, so that the scenario starts with a fresh manager once the
        // transport or the address is in place.
        kit::TestHooks::resetNetworkManager();
    }
    void TearDown() override
    {
        // The order matters: first no new answers, then those being decoded, then the handlers
        // they queued on the loop. Only after that are the transport and the base fixture taken
        // down.
        service->stop();
        // Calls whose answer is decoding finish on the loop before it is reset.
        kit::HttpClient::processingQueue()->waitUntilIdle();
        kit::RunLoop::main().runPending();
        if (m_scripted)
            kit::TestHooks::setNetworkTransport(nullptr);
        ServiceTest::TearDown();
    }
    // Logs a user in with token "T0" and secret "S0".
    void logIn()
    {
        auto session = makeSession("1001");
        session->setToken("T0");
        session->setSecret("S0");
        NetworkManager::manager().setSession(session);
        // Forgets what logging in posted, so that a scenario counts only its own notifications.
        notifications.clear();
    }
    // Counts calls, not matches: a line adds 1 however often it contains `part`.
    size_t seenWith(const std::string& part)
    {
        size_t n = 0;
        for (auto& line : service->seen())
            n += line.find(part) != std::string::npos;
        return n;
    }
    // The scripted transport, on that transport only.
    kit::ScriptedTransport* scripted() { return m_scripted ? m_scripted->transport.get() : nullptr; }

    std::unique_ptr<Service> service;

private:
    // Not owned: it points into `service`. Null on the loopback transport, which is also how
    // TearDown and scripted() tell the two apart.
    ScriptedService* m_scripted = nullptr;
};

const char* Expired = R"({"result":"failure","status":401,"error":"TOKEN_EXPIRED"})";
// All three values differ from the session's own, so a check can tell a renewed session from an
// untouched one.
const char* Renewed = R"({"result":"ok","access":{"token":"T1","secret":"S1","expires":1900000000}})";

TEST_P(EndToEndTest, A401IsRenewedAndRepeatedOnceWithTheReturnedOperation)
{
    logIn();
    service->on("/v1/test/op", { { 200, Expired }, { 200, R"({"result":"ok","n":7,"gone":null})" } });
    service->on("/v1/user/revoke_token", { { 200, Renewed } });
    Outcome out;
    auto request = std::make_shared<servicetest::ReqTestGet>();
    auto returned = out.send(*request);
    ASSERT_TRUE(runUntil([&] { return out.calls() > 0; }));
    EXPECT_EQ(out.successes, 1);
    EXPECT_EQ(out.failures, 0);
    // The repeat is a second call to the service, yet the handler gets the operation that send()
    // returned at the start.
    EXPECT_EQ(out.operation, returned);
    ASSERT_TRUE(out.object());
    EXPECT_EQ(*out.object(), kit::Json::parse(R"({"result":"ok","n":7})")) << "the repeat's answer, nulls removed";
    EXPECT_TRUE(request->relogin());

    auto seen = service->seen();
    // Fatal, because the lines below index the three calls: the refused one, the renewal and the
    // repeat.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NE(seen[0].find("token=T0"), std::string::npos);
    EXPECT_NE(seen[1].find("/v1/user/revoke_token?"), std::string::npos);
    EXPECT_NE(seen[1].find("secret=S0"), std::string::npos);
    EXPECT_NE(seen[2].find("token=T1"), std::string::npos) << "the repeat carries the new token";

    auto& session = NetworkManager::manager().session();
    EXPECT_EQ(session->token(), "T1");
    EXPECT_EQ(session->secret(), "S1");
    EXPECT_EQ(session->expires().seconds, 1900000000);
    // A fresh manager has only what was stored, so the new token read here must have been saved by
    // the renewal.
    kit::TestHooks::resetNetworkManager();
    NetworkManager::manager().loadSession();
    EXPECT_EQ(NetworkManager::manager().session()->token(), "T1") << "stored";
}

TEST_P(EndToEndTest, ASecond401EndsTheSession)
{
    kit::Localization::shared().addEntries("zh-Hans", { { "TOKEN_EXPIRED", "登录已过期" } });
    logIn();
    // The failure envelope of an answer with status 401 is read all the same.
    service->on("/v1/test/op", { { 401, Expired } });
    service->on("/v1/user/revoke_token", { { 200, Renewed } });
    Outcome out;
    auto returned = out.send(*std::make_shared<servicetest::ReqTestGet>());
    ASSERT_TRUE(runUntil([&] { return out.calls() > 0; }));
    EXPECT_EQ(out.failures, 1);
    // No error although the call failed: the alert has already told the user, and the caller need
    // not show anything.
    EXPECT_FALSE(out.error);
    EXPECT_EQ(out.operation, returned);
    EXPECT_TRUE(out.sessionAtFailure) << "the end of the session is queued after the handler";
    ASSERT_TRUE(runUntil([] { return !NetworkManager::manager().session(); }));
    EXPECT_EQ(noticeAlert()->shownMessages(), (std::vector<std::optional<std::string>> { "登录已过期" }));
    EXPECT_EQ(posted(kNotificationLogout), 1u);
    // The second 401 must not start another renewal, or the two would go round without end.
    EXPECT_EQ(seenWith("revoke_token"), 1u);
    EXPECT_EQ(out.calls(), 1);
}

TEST_P(EndToEndTest, UpdateRequiredAndMaintenance)
{
    logIn();
    std::vector<std::string> opened;
    NetworkManager::manager().setURLOpener([&](const std::string& url) { opened.push_back(url); });
    // Maintenance comes first because it keeps the session. The second status is a string, so both
    // "777" and 888 as a number must be understood.
    service->on("/v1/test/op", { { 200, R"({"result":"failure","status":888,"error":"down"})" }, { 200, R"({"result":"failure","status":"777","error":"old"})" } });

    Outcome maintenance;
    maintenance.send(*std::make_shared<servicetest::ReqTestGet>());
    // Waits for the alert as well as the handler, without relying on which of them comes first.
    ASSERT_TRUE(runUntil([&] { return maintenance.calls() > 0 && !noticeAlert()->shownMessages().empty(); }));
    EXPECT_EQ(maintenance.failures, 1);
    EXPECT_FALSE(maintenance.error);
    EXPECT_TRUE(NetworkManager::manager().session()) << "maintenance keeps the session";
    EXPECT_EQ(noticeAlert()->shownMessages(), (std::vector<std::optional<std::string>> { kit::localizedString("under_mantance_notice") }));

    Outcome update;
    update.send(*std::make_shared<servicetest::ReqTestGet>());
    ASSERT_TRUE(runUntil([&] { return update.calls() > 0; }));
    EXPECT_EQ(update.failures, 1);
    EXPECT_FALSE(update.error);
    EXPECT_TRUE(update.sessionAtFailure);
    ASSERT_TRUE(runUntil([] { return !NetworkManager::manager().session(); })) << "an update ends the session";
    EXPECT_EQ(updateAlert()->shownMessages().size(), 1u);
    // The opener set above records the address, so the tap opens nothing outside the test.
    updateAlert()->tapButton(0);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_P(EndToEndTest, ACancelledCallCallsNoHandler)
{
    service->onHeld("/v1/test/op", { 200, R"({"result":"ok"})" });
    Outcome out;
    auto operation = out.send(*std::make_shared<servicetest::ReqTestGet>());
    // The call must have reached the service before it is cancelled; otherwise the test would
    // cover a call that was never sent.
    ASSERT_TRUE(runUntil([&] { return service->seen().size() == 1; }));
    // Cancelled while the answer is still held back, so the answer cannot get in first.
    operation->cancel();
    service->release();
    // Once the operation has finished, its handlers have run or never will.
    ASSERT_TRUE(runUntil([&] { return operation->isFinished(); }));
    EXPECT_EQ(out.calls(), 0);
    if (auto* transport = scripted()) {
        EXPECT_TRUE(transport->lastCall().cancelled);
    }
}

TEST_P(EndToEndTest, AStoredSessionIsRenewedHalfASecondAfterStartUp)
{
    logIn();
    // The new manager has to take its session from the store, as it would at start-up.
    kit::TestHooks::resetNetworkManager();
    service->on("/v1/user", { { 200, R"({"result":"ok","user_id":"1001","username":"fresh"})" } });
    NetworkManager::manager().loadSession();
    // 0.4 seconds are too early and the 0.1 that follow complete the half second, which brackets
    // the delay from both sides.
    advance(0.4);
    EXPECT_TRUE(service->seen().empty());
    advance(0.1);
    ASSERT_TRUE(runUntil([] { return NetworkManager::manager().session()->userName() == "fresh"; }));
    // The answer carries user data but no token, so the stored token must survive the update.
    EXPECT_EQ(NetworkManager::manager().session()->token(), "T0");
    // The "?" keeps calls of /v1/user/revoke_token out of the count.
    EXPECT_EQ(seenWith("/v1/user?"), 1u);
}

// The function names the runs, so a failure reads ".../Scripted" or ".../Loopback" instead of
// showing an index. A TEST_P added above runs on both without further work.
INSTANTIATE_TEST_SUITE_P(Transports, EndToEndTest, testing::Values(Transport::Scripted, Transport::Loopback),
    [](const testing::TestParamInfo<Transport>& transport) { return transport.param == Transport::Scripted ? "Scripted" : "Loopback"; });

}
