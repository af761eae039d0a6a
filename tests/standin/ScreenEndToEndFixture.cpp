#include "tests/standin/ScreenEndToEndFixture.h"

#include "kit/base/DispatchQueue.h"
#include "kit/base/RunLoop.h"
#include "kit/net/CurlTransport.h"
#include "kit/net/HttpClient.h"
#include "kit/net/ImageLoader.h"
#include "kit/net/ReachabilityMonitor.h"
#include "service/NetworkManager.h"
#include "service/requests/ReqLogin.h"
#include "tests/standin/LoopbackStandIn.h"
#include "tests/standin/WorldReads.h"
#include "tests/support/RecordingAlertView.h"
#include "tests/support/TestHooks.h"

#include <gtest/gtest.h>

namespace standintest {

void ScreenEndToEndTest::SetUp()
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
    // Set after the manager was reset, as a reset that came later would lose the monitor.
    NetworkManager::manager().unauth()->setNetwork(m_monitor);
    kit::ImageLoader::Configuration configuration;
    configuration.diskFolder = tempRoot / "images";
    kit::ImageLoader::setShared(kit::ImageLoader::create(configuration));
    m_openers = std::make_shared<testsupport::RecordingOpeners>();
    testsupport::RecordingOpeners::install(m_openers);
}

void ScreenEndToEndTest::TearDown()
{
    if (window)
        window->setRootViewController(nullptr);
    // A failed assertion in SetUp still leads here, so the server may be null.
    if (m_server)
        m_server->stop();
    kit::HttpClient::processingQueue()->waitUntilIdle();
    kit::RunLoop::main().runPending();
    advance(3);
    kit::ImageLoader::setShared(nullptr);
    m_server.reset();
    m_monitor.reset();
    testsupport::RecordingOpeners::uninstall();
    kit::TestHooks::resetNetworkManager();
    kit::TestHooks::setNetworkTransport(nullptr);
    kit::TestHooks::setNetworkAlertViewFactory(nullptr);
    kit::TestHooks::resetServiceSettings();
    UITest::TearDown();
}

bool ScreenEndToEndTest::waitFor(const std::function<bool()>& done)
{
    return runUntil([&] {
        // The queue is drained before the loop, so that handlers posted by answers just processed
        // run before `done` is asked.
        kit::HttpClient::processingQueue()->waitUntilIdle();
        kit::RunLoop::main().runPending();
        return done();
    });
}

std::int64_t ScreenEndToEndTest::signInWithMobile(const std::function<void(std::int64_t id)>& prepare)
{
    std::int64_t id = m_server->withWorld([&]() -> std::int64_t {
        for (const auto* user : m_server->users().all()) {
            if (!user->guest && !user->mobile.empty()) {
                // The record is changed before it is read back for the login below, so a user name
                // or password set by `prepare` is the one sent.
                if (prepare)
                    prepare(user->id);
                return user->id;
            }
        }
        return 0;
    });
    if (id == 0)
        return 0;
    auto user = userOf(*m_server, id);
    auto login = std::make_shared<ReqLogin>();
    login->setAccount(user->userName);
    login->setPassword(user->password);
    login->request([](auto&&...) {}, [](auto&&...) {});
    // The login's handlers are empty; success shows only as a session. One that exists already
    // would end the wait at once, whoever it belongs to.
    return waitFor([] { return NetworkManager::manager().session() != nullptr; }) ? id : 0;
}

}
