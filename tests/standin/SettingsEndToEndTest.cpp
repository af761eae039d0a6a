// The settings and feedback against the whole stand-in over loopback, with the real libcurl
// transport: every setting the screen writes (the match order, the goal alerts, the half-time
// lines, favourites only, pushes for favourites, which also reaches the stand-in) is there again
// after a restart of the app's objects over the same stored settings, and a feedback text sent
// from the settings reaches the stand-in as typed.
#include "kit/base/DispatchQueue.h"
#include "kit/base/RunLoop.h"
#include "kit/net/CurlTransport.h"
#include "kit/net/HttpClient.h"
#include "kit/net/ReachabilityMonitor.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Button.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/ProgressHud.h"
#include "kit/ui/Switch.h"
#include "kit/ui/TableView.h"
#include "profile/FeedbackViewController.h"
#include "profile/SettingsViewController.h"
#include "service/KXConfigManager.h"
#include "service/NetworkManager.h"
#include "service/models/ResUserSession.h"
#include "service/requests/ReqLogin.h"
#include "standin/Server.h"
#include "standin/core/Accounts.h"
#include "tests/standin/LoopbackStandIn.h"
#include "tests/standin/WorldReads.h"
#include "tests/support/RecordingAlertView.h"
#include "tests/support/RecordingOpeners.h"
#include "tests/support/TestHooks.h"
#include "tests/support/UITest.h"
#include "tests/support/ViewQuery.h"
#include "ui/BaseNavigationController.h"
#include "ui/SettingSwitchTableViewCell.h"
#include "ui/TextViewInputView.h"
#include "ui/UIPlaceHolderTextView.h"

#include <gtest/gtest.h>

namespace {

class SettingsEndToEndTest : public testsupport::UITest {
protected:
    static constexpr double Start = 1797040800; // 2026-12-11 20:00 (UTC+8)

    void SetUp() override
    {
        UITest::SetUp();
        clock->set(Start);
        m_server = standintest::startLoopbackStandIn(Start, "864200");
        ASSERT_TRUE(m_server);
        kit::TestHooks::setNetworkTransport(kit::CurlTransport::shared());
        kit::TestHooks::setNetworkAlertViewFactory(&RecordingAlertView::make);
        m_monitor = kit::ReachabilityMonitor::create([] { return kit::ReachabilityMonitor::Status::Reachable; });
        m_monitor->startMonitoring();
        startApp();
        m_openers = std::make_shared<testsupport::RecordingOpeners>();
        testsupport::RecordingOpeners::install(m_openers);
    }

    void TearDown() override
    {
        closeApp();
        if (m_server)
            m_server->stop();
        kit::HttpClient::processingQueue()->waitUntilIdle();
        kit::RunLoop::main().runPending();
        advance(3);
        m_server.reset();
        m_monitor.reset();
        testsupport::RecordingOpeners::uninstall();
        kit::TestHooks::resetNetworkManager();
        kit::TestHooks::resetConfigManager();
        kit::TestHooks::setNetworkTransport(nullptr);
        kit::TestHooks::setNetworkAlertViewFactory(nullptr);
        kit::TestHooks::resetServiceSettings();
        UITest::TearDown();
    }

    // The app's service client and settings made afresh, as a new run of the app finds them: the
    // stored session loaded, the settings read from the stores.
    void startApp()
    {
        kit::TestHooks::resetConfigManager();
        kit::TestHooks::resetNetworkManager();
        NetworkManager::manager().unauth()->setNetwork(m_monitor);
        KXConfigManager::sharedInstance();
        NetworkManager::manager().loadSession();
    }
    void closeApp()
    {
        if (window)
            window->setRootViewController(nullptr);
        m_settings.reset();
        m_navigation.reset();
        kit::HttpClient::processingQueue()->waitUntilIdle();
        kit::RunLoop::main().runPending();
        advance(3);
    }

    bool waitFor(const std::function<bool()>& done)
    {
        return runUntil([&] {
            kit::HttpClient::processingQueue()->waitUntilIdle();
            kit::RunLoop::main().runPending();
            return done();
        });
    }

    // A registered sample user with a bound mobile number, signed in through the login request.
    std::int64_t signIn()
    {
        std::int64_t id = m_server->withWorld([&]() -> std::int64_t {
            for (const auto* user : m_server->users().all()) {
                if (!user->guest && !user->mobile.empty()) {
                    m_server->users().find(user->id)->pushOnFollowed = false;
                    return user->id;
                }
            }
            return 0;
        });
        EXPECT_NE(id, 0);
        auto user = standintest::userOf(*m_server, id);
        auto login = std::make_shared<ReqLogin>();
        login->setAccount(user->userName);
        login->setPassword(user->password);
        login->request([](auto&&...) {}, [](auto&&...) {});
        EXPECT_TRUE(waitFor([] { return NetworkManager::manager().session() != nullptr; }));
        return id;
    }

    void openSettings()
    {
        m_settings = std::make_shared<SettingsViewController>(kit::TableViewStyle::Grouped);
        m_navigation = std::make_shared<BaseNavigationController>(m_settings);
        window->setRootViewController(m_navigation);
        runPending();
        window->layoutIfNeeded();
    }
    kit::Switch& switchAt(long section, long row)
    {
        auto cell = std::dynamic_pointer_cast<SettingSwitchTableViewCell>(m_settings->tableView().cellForRowAtIndexPath(kit::IndexPath::forRow(row, section)));
        EXPECT_TRUE(cell);
        return cell->switchButton();
    }
    void tapRow(long section, long row)
    {
        m_settings->didSelectRowAtIndexPath(m_settings->tableView(), kit::IndexPath::forRow(row, section));
        runPending();
        advance(0.5);
    }
    standin::core::Accounts& accounts() { return static_cast<standin::core::Accounts&>(*m_server->module("accounts")); }

    std::unique_ptr<standin::Server> m_server;
    std::shared_ptr<kit::ReachabilityMonitor> m_monitor;
    std::shared_ptr<testsupport::RecordingOpeners> m_openers;
    std::shared_ptr<SettingsViewController> m_settings;
    std::shared_ptr<kit::NavigationController> m_navigation;
};

TEST_F(SettingsEndToEndTest, EverySettingIsThereAgainAfterARestart)
{
    auto& config = KXConfigManager::sharedInstance();
    config.setRaceSortBy(RaceSortOrder::ByTime);
    config.setPlaySoundForGoal(true);
    config.setPlayVibrateForGoal(true);
    config.setPlayNoticeViewForGoal(true);
    std::int64_t id = signIn();
    openSettings();

    tapRow(0, 1);
    // The push switch last: its spinner holds the screen until the server has answered.
    for (auto [section, row] : { std::pair { 1L, 0L }, { 1L, 2L }, { 1L, 3L }, { 3L, 0L }, { 2L, 0L } }) {
        ASSERT_TRUE(kit::ViewQuery::tap(switchAt(section, row)));
        runPending();
    }
    ASSERT_TRUE(waitFor([&] { return standintest::userOf(*m_server, id)->pushOnFollowed; })) << "the server has it";
    advance(1);
    EXPECT_FALSE(m_settings->hud() && !m_settings->hud()->isHidden()) << "the spinner is gone";

    closeApp();
    startApp();
    ASSERT_TRUE(NetworkManager::manager().session());
    auto& again = KXConfigManager::sharedInstance();
    EXPECT_EQ(again.raceSortBy(), RaceSortOrder::ByLeague);
    EXPECT_FALSE(again.playSoundForGoal());
    EXPECT_TRUE(again.playVibrateForGoal());
    EXPECT_FALSE(again.playNoticeViewForGoal());
    EXPECT_TRUE(again.playOnlyForFaved());
    EXPECT_TRUE(again.pushOnlyForFaved());
    EXPECT_TRUE(again.showHalfPankou());

    openSettings();
    const std::pair<long, long> rows[] = { { 1, 0 }, { 1, 1 }, { 1, 2 }, { 1, 3 }, { 2, 0 }, { 3, 0 } };
    const bool shown[] = { false, true, false, true, true, true };
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(switchAt(rows[i].first, rows[i].second).isOn(), shown[i]) << "row " << rows[i].first << "." << rows[i].second;
    // The session's renewal after the restart brings the server's value, which is the same.
    advance(1);
    EXPECT_TRUE(waitFor([] { return true; }));
    EXPECT_TRUE(KXConfigManager::sharedInstance().pushOnlyForFaved());
}

TEST_F(SettingsEndToEndTest, AFeedbackSentFromTheSettingsReachesTheStandIn)
{
    std::int64_t id = signIn();
    openSettings();
    tapRow(4, 3);
    auto feedback = std::dynamic_pointer_cast<FeedbackViewController>(m_navigation->viewControllers().back());
    ASSERT_TRUE(feedback);
    advance(0.5);
    auto& textView = feedback->textViewInputView()->textView();
    textView.becomeFirstResponder();
    const std::string text = " 进球提醒很及时。\nThe schedule could filter by team. ";
    textView.insertText(text);
    auto& submit = static_cast<kit::Button&>(*feedback->navigationItem().rightBarButtonItem()->customView());
    ASSERT_TRUE(kit::ViewQuery::tap(submit));
    ASSERT_TRUE(waitFor([&] { return m_server->withWorld([&] { return !accounts().feedbacks().empty(); }); }));
    auto received = m_server->withWorld([&] { return accounts().feedbacks().back(); });
    EXPECT_EQ(received.content, text) << "sent as typed";
    EXPECT_EQ(received.userId, id);
    ASSERT_TRUE(waitFor([&] { return feedback->hud() && !feedback->hud()->isHidden(); }));
    advance(2.5);
    EXPECT_EQ(m_navigation->topViewController(), m_settings.get()) << "back to the settings";
}

}
