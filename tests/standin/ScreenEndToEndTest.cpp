#include "tests/standin/ScreenEndToEndTest.h"

#include "detail/RaceDetailViewController.h"
#include "kit/base/DispatchQueue.h"
#include "kit/base/RunLoop.h"
#include "kit/images/ImageLoader.h"
#include "kit/net/HttpClient.h"
#include "kit/net/ReachabilityMonitor.h"
#include "kit/ui/TableView.h"
#include "service/NetworkManager.h"
#include "service/requests/ReqLogin.h"
#include "standin/community/CommunityModule.h"
#include "standin/matches/MatchesModule.h"
#include "tests/standin/LoopbackStandIn.h"
#include "tests/standin/WorldReads.h"
#include "tests/support/RecordingAlertView.h"
#include "tests/support/TestHooks.h"
#include "tests/ui/alerts/PushNotificationManagerTestApi.h"
#include "ui/BaseNavigationController.h"
#include "ui/alerts/PushNotificationManager.h"

#include <gtest/gtest.h>

namespace standintest {

void ScreenEndToEndTest::SetUp()
{
    UITest::SetUp();
    clock->set(Start);
    // The verify code and user count are read here, so a test has to set them earlier, for example
    // in its constructor, as the rank list test does with 130 users.
    m_server = startLoopbackStandIn(Start, m_verifyCode, std::nullopt, m_userCount);
    ASSERT_TRUE(m_server);
    m_transport = std::make_shared<RecordingCurlTransport>();
    kit::TestHooks::setNetworkTransport(m_transport);
    kit::TestHooks::setNetworkAlertViewFactory(&RecordingAlertView::make);
    kit::TestHooks::resetNetworkManager();
    kit::TestHooks::resetConfigManager();
    m_monitor = kit::ReachabilityMonitor::create([] { return kit::ReachabilityMonitor::Status::Reachable; });
    m_monitor->startMonitoring();
    NetworkManager::manager().unauth()->setNetwork(m_monitor);
    kit::ImageLoader::Configuration images;
    images.diskFolder = tempRoot / "images";
    // Image downloads are recorded with the other calls, so waitForCallsToEnd() waits for them
    // too.
    images.transport = m_transport;
    kit::ImageLoader::setShared(kit::ImageLoader::create(images));
    m_openers = std::make_shared<testsupport::RecordingOpeners>();
    testsupport::RecordingOpeners::install(m_openers);
}

void ScreenEndToEndTest::TearDown()
{
    if (window)
        window->setRootViewController(nullptr);
    releaseScreens();
    m_navigation.reset();
    m_detail.reset();
    // Null when the assertion in SetUp failed, as tear-down runs even then.
    if (m_server)
        m_server->stop();
    // Calls whose answer is decoding finish on the loop before it is reset.
    kit::HttpClient::processingQueue()->waitUntilIdle();
    kit::RunLoop::main().runPending();
    if (m_pushManager)
        PushNotificationManagerTestApi(*m_pushManager).waitUntilSoundsPlayed();
    PushNotificationManager::setSharedInstance(nullptr);
    m_pushManager.reset();
    kit::ImageLoader::setShared(nullptr);
    // Image decoding is not covered by the HTTP queue's wait above. The loop runs once more
    // afterwards for whatever the decoding left on it.
    kit::ImageLoader::waitUntilDecodingIdle();
    kit::RunLoop::main().runPending();
    m_server.reset();
    m_monitor.reset();
    testsupport::RecordingOpeners::uninstall();
    kit::TestHooks::resetNetworkManager();
    kit::TestHooks::setNetworkTransport(nullptr);
    kit::TestHooks::setNetworkAlertViewFactory(nullptr);
    kit::TestHooks::resetConfigManager();
    kit::TestHooks::resetServiceSettings();
    UITest::TearDown();
}

bool ScreenEndToEndTest::waitFor(const std::function<bool()>& done)
{
    return runUntil([&] {
        kit::HttpClient::processingQueue()->waitUntilIdle();
        kit::RunLoop::main().runPending();
        return done();
    },
        RealWaitSeconds);
}

void ScreenEndToEndTest::waitFor(const std::string& part, size_t count)
{
    // The count is taken since SetUp, not since this call: a test that waited for 1 answer from an
    // address waits for 2 to see its reload. More answers than `count` also pass. A failed
    // assertion leaves only this helper, and the test's body goes on.
    ASSERT_TRUE(runUntil([&] { return m_transport->answered(part) >= count; }, RealWaitSeconds)) << part << " asked " << m_transport->count(part) << " of " << m_transport->urls();
    // A call counts as answered once its completion has returned, which can be before its decoding
    // is through.
    kit::HttpClient::processingQueue()->waitUntilIdle();
    runPending();
    advance(0.5);
}

bool ScreenEndToEndTest::waitForCallsToEnd()
{
    return runUntil([&] { return m_transport->callsEnded(); }, RealWaitSeconds);
}

void ScreenEndToEndTest::signIn(std::int64_t id)
{
    auto user = userOf(*m_server, id);
    ASSERT_TRUE(user) << "no sample user " << id;
    auto login = std::make_shared<ReqLogin>();
    login->setAccount(user->userName);
    login->setPassword(user->password);
    // The handlers ignore the outcome; the session awaited below is the sign of success, and a
    // refused login shows as a timeout.
    login->request([](auto&&...) {}, [](auto&&...) {});
    ASSERT_TRUE(waitFor([] { return NetworkManager::manager().session() != nullptr; }));
    runPending();
}

std::int64_t ScreenEndToEndTest::boundUser(const std::function<bool(standin::User&)>& wanted)
{
    return m_server->withWorld([&]() -> std::int64_t {
        for (const auto* user : m_server->users().all()) {
            if (user->guest || user->mobile.empty())
                continue;
            // all() gives const users, so the record is looked up again by id to let `wanted`
            // change it. Changes made to a user that `wanted` then turns down stay in the world.
            if (!wanted || wanted(*m_server->users().find(user->id)))
                return user->id;
        }
        return 0;
    });
}

RaceDetailViewController& ScreenEndToEndTest::openDetail(const std::string& raceId)
{
    m_detail = std::make_shared<RaceDetailViewController>();
    m_detail->setRaceId(raceId);
    m_navigation = std::make_shared<BaseNavigationController>(m_detail);
    window->setRootViewController(m_navigation);
    runPending();
    // Virtual time passes the load delay first, then the real answer is awaited, and only with the
    // data there does the content delay pass. The check is an EXPECT because ASSERT cannot be used
    // in a function that returns a value; after a failed load the screen is still returned, with
    // no data.
    advance(RaceDetailViewController::FirstLoadDelay);
    EXPECT_TRUE(waitFor([&] { return m_detail->raceDetailData() != nullptr; })) << "the detail of " << raceId << " did not load";
    advance(RaceDetailViewController::ShowContentDelay);
    runPending();
    return *m_detail;
}

PushNotificationManager& ScreenEndToEndTest::usePushNotificationManager()
{
    m_pushManager = std::make_shared<PushNotificationManager>();
    // The shared instance and m_pushManager are the same object, which lets tear-down wait for its
    // sounds before dropping both.
    PushNotificationManager::setSharedInstance(m_pushManager);
    return *m_pushManager;
}

standin::CommunityModule& ScreenEndToEndTest::community()
{
    // The cast is unchecked: the module registered under this name must be of this type, and the
    // pointer must not be null.
    return static_cast<standin::CommunityModule&>(*m_server->module("community"));
}

const standin::MatchesModule& ScreenEndToEndTest::matches()
{
    return static_cast<const standin::MatchesModule&>(*m_server->module("matches"));
}

long ScreenEndToEndTest::rows(kit::TableView& table)
{
    // Sections are added up, so two sections of 3 and 4 rows give 7, and a table without sections
    // gives 0.
    long count = 0;
    for (long section = 0; section < table.numberOfSections(); ++section)
        count += table.numberOfRowsInSection(section);
    return count;
}

} // namespace standintest
