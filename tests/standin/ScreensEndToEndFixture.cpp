/*
 * Puts the app's network layer in front of a loopback server for each test and takes it down
 * again. SetUp installs the transport and alert hooks, then starts a fresh network manager.
 * Answers pass through the decoding queue and then the main run loop, so waitFor and TearDown
 * drain the two in that order.
 */
#include "tests/standin/ScreensEndToEndFixture.h"

#include "kit/base/DispatchQueue.h"
#include "kit/base/RunLoop.h"
#include "kit/net/CurlTransport.h"
#include "kit/net/HttpClient.h"
#include "kit/net/ReachabilityMonitor.h"
#include "service/NetworkManager.h"
#include "service/models/ResUserSession.h"
#include "service/requests/ReqLogin.h"
#include "standin/community/CommunityModule.h"
#include "tests/standin/LoopbackStandIn.h"
#include "tests/standin/WorldReads.h"
#include "tests/support/RecordingAlertView.h"
#include "tests/support/TestHooks.h"

#include <gtest/gtest.h>

namespace standintest {

void ScreensEndToEndTest::SetUp()
{
    UITest::SetUp();
    clock->set(Start);
    m_server = startLoopbackStandIn(Start, "864200");
    ASSERT_TRUE(m_server);
    kit::TestHooks::setNetworkTransport(kit::CurlTransport::shared());
    kit::TestHooks::setNetworkAlertViewFactory(&RecordingAlertView::make);
    kit::TestHooks::resetNetworkManager();
    m_monitor = kit::ReachabilityMonitor::create([] { return kit::ReachabilityMonitor::Status::Reachable; });
    m_monitor->startMonitoring();
    NetworkManager::manager().unauth()->setNetwork(m_monitor);
    m_openers = std::make_shared<testsupport::RecordingOpeners>();
    testsupport::RecordingOpeners::install(m_openers);
}

void ScreensEndToEndTest::TearDown()
{
    if (window)
        window->setRootViewController(nullptr);
    // Null when the assertion in SetUp failed, since gtest still runs TearDown then. Stopping
    // comes before the draining below, so the server adds no new answers behind it.
    if (m_server)
        m_server->stop();
    kit::HttpClient::processingQueue()->waitUntilIdle();
    kit::RunLoop::main().runPending();
    advance(3);
    m_server.reset();
    m_monitor.reset();
    testsupport::RecordingOpeners::uninstall();
    kit::TestHooks::resetNetworkManager();
    kit::TestHooks::setNetworkTransport(nullptr);
    kit::TestHooks::setNetworkAlertViewFactory(nullptr);
    kit::TestHooks::resetServiceSettings();
    UITest::TearDown();
}

bool ScreensEndToEndTest::waitFor(const std::function<bool()>& done)
{
    return runUntil([&] {
        kit::HttpClient::processingQueue()->waitUntilIdle();
        kit::RunLoop::main().runPending();
        return done();
    });
}

void ScreensEndToEndTest::signIn(std::int64_t id)
{
    // Without this, signing in again as the current user would satisfy the wait below at once, on
    // the old session.
    NetworkManager::manager().setSession(nullptr);
    auto user = userOf(*m_server, id);
    ASSERT_TRUE(user);
    auto login = std::make_shared<ReqLogin>();
    login->setAccount(user->userName);
    login->setPassword(user->password);
    // The callbacks are empty because the session is what gets watched; a refused login shows up
    // as a wait that runs out.
    login->request([](auto&&...) {}, [](auto&&...) {});
    ASSERT_TRUE(waitFor([id] {
        const auto& session = NetworkManager::manager().session();
        return session && session->userId() == std::to_string(id);
    }));
}

standin::CommunityModule& ScreensEndToEndTest::community()
{
    // The cast is unchecked, so it relies on the module registered as "community" having this
    // type.
    return static_cast<standin::CommunityModule&>(*m_server->module("community"));
}

} // namespace standintest
