// The match analysis against the whole stand-in over loopback, with the real libcurl transport: a
// signed-in user opens a match whose analysis is closed, buys it with coins (the stand-in's
// balance and the session's move together, and the reloaded detail shows the analysis), and a
// friendly, which has too few comparable past matches, shows the missing-history placeholder.
#include "detail/AnalysisEmptyView.h"
#include "detail/RaceAnalysisViewController.h"
#include "detail/RaceDetailViewController.h"
#include "kit/base/DispatchQueue.h"
#include "kit/base/Localization.h"
#include "kit/base/RunLoop.h"
#include "kit/net/CurlTransport.h"
#include "kit/net/HttpClient.h"
#include "kit/net/ReachabilityMonitor.h"
#include "kit/ui/TableView.h"
#include "service/NetworkManager.h"
#include "service/models/ResUserSession.h"
#include "service/requests/ReqDiary.h"
#include "service/requests/ReqLogin.h"
#include "service/requests/ReqRaceDetail.h"
#include "standin/Server.h"
#include "tests/standin/LoopbackStandIn.h"
#include "tests/standin/WorldReads.h"
#include "tests/support/RecordingAlertView.h"
#include "tests/support/TestHooks.h"
#include "tests/support/UITest.h"
#include "tests/support/ViewQuery.h"
#include "ui/BaseNavigationController.h"

#include <gtest/gtest.h>

namespace {

class AnalysisEndToEndTest : public testsupport::UITest {
protected:
    static constexpr double Start = 1797040800; // 2026-12-11 20:00 (UTC+8): evening matches are on
    static constexpr std::int64_t Buyer = 1;
    static constexpr std::int64_t Coins = 50;
    static constexpr std::int64_t Price = 10;

    void SetUp() override
    {
        UITest::SetUp();
        m_server = standintest::startLoopbackStandIn(Start, "246802");
        ASSERT_TRUE(m_server);
        kit::TestHooks::setNetworkTransport(kit::CurlTransport::shared());
        kit::TestHooks::setNetworkAlertViewFactory(&RecordingAlertView::make);
        kit::TestHooks::resetNetworkManager();
        kit::TestHooks::resetConfigManager();
        m_monitor = kit::ReachabilityMonitor::create([] { return kit::ReachabilityMonitor::Status::Reachable; });
        m_monitor->startMonitoring();
        NetworkManager::manager().unauth()->setNetwork(m_monitor);
    }

    void TearDown() override
    {
        m_detail.reset();
        if (window)
            window->setRootViewController(nullptr);
        if (m_server)
            m_server->stop();
        kit::HttpClient::processingQueue()->waitUntilIdle();
        kit::RunLoop::main().runPending();
        m_server.reset();
        m_monitor.reset();
        kit::TestHooks::resetNetworkManager();
        kit::TestHooks::setNetworkTransport(nullptr);
        kit::TestHooks::setNetworkAlertViewFactory(nullptr);
        kit::TestHooks::resetConfigManager();
        kit::TestHooks::resetServiceSettings();
        UITest::TearDown();
    }

    // Runs the loop until the condition holds, answers being decoded included.
    bool waitFor(const std::function<bool()>& done)
    {
        return runUntil([&] {
            kit::HttpClient::processingQueue()->waitUntilIdle();
            kit::RunLoop::main().runPending();
            return done();
        });
    }

    void signIn()
    {
        m_server->withWorld([&] { m_server->users().find(Buyer)->coins = Coins; });
        auto user = standintest::userOf(*m_server, Buyer);
        ASSERT_TRUE(user);
        auto login = std::make_shared<ReqLogin>();
        login->setAccount(user->userName);
        login->setPassword(user->password);
        login->request([](auto&&...) {}, [](auto&&...) {});
        ASSERT_TRUE(waitFor([] { return NetworkManager::manager().session() != nullptr; }));
    }

    // The ids of the day's coming matches whose detail satisfies `wanted`, as the stand-in sends it.
    std::optional<std::string> findMatch(const std::function<bool(const ResRaceDetailData&)>& wanted)
    {
        std::shared_ptr<ResDiaryData> day;
        auto diary = std::make_shared<ReqDiary>();
        diary->request([&](const auto&, const std::shared_ptr<ResDiaryData>& data) { day = data; }, [](auto&&...) {});
        if (!waitFor([&] { return day != nullptr; }) || !day->races())
            return std::nullopt;
        for (const auto& race : *day->races()) {
            std::shared_ptr<ResRaceDetailData> detail;
            bool failed = false;
            auto request = std::make_shared<ReqRaceDetail>();
            request->setRaceId(race->id());
            request->request([&](const auto&, const std::shared_ptr<ResRaceDetailData>& data) { detail = data; }, [&](auto&&...) { failed = true; });
            if (!waitFor([&] { return detail != nullptr || failed; }))
                return std::nullopt;
            if (detail && wanted(*detail))
                return race->id();
        }
        return std::nullopt;
    }

    // The detail of a match on its analysis tab, once loaded.
    RaceAnalysisViewController* openAnalysis(const std::string& id)
    {
        m_detail = std::make_shared<RaceDetailViewController>();
        m_detail->setRaceId(id);
        window->setRootViewController(std::make_shared<BaseNavigationController>(m_detail));
        runPending();
        advance(RaceDetailViewController::FirstLoadDelay);
        if (!waitFor([&] { return m_detail->raceDetailData() != nullptr; }))
            return nullptr;
        advance(RaceDetailViewController::ShowContentDelay);
        runPending();
        m_detail->raceDetailView().toolbar()->setSelectedIndex(static_cast<uint64_t>(RaceDetailViewController::Tab::Analysis));
        runPending();
        return dynamic_cast<RaceAnalysisViewController*>(m_detail->childViewControllers().back().get());
    }

    std::unique_ptr<standin::Server> m_server;
    std::shared_ptr<kit::ReachabilityMonitor> m_monitor;
    std::shared_ptr<RaceDetailViewController> m_detail;
};

TEST_F(AnalysisEndToEndTest, ALockedAnalysisBoughtWithCoinsShowsAfterTheReload)
{
    signIn();
    auto id = findMatch([](const ResRaceDetailData& detail) { return detail.haveEnoughHistory() && !detail.canReviewAnalysis(); });
    ASSERT_TRUE(id) << "a match whose analysis is closed";
    auto* tab = openAnalysis(*id);
    ASSERT_TRUE(tab);
    auto locked = kit::ViewQuery::findViewsOfClass<AnalysisEmptyView>(*window);
    ASSERT_EQ(locked.size(), 1u);
    auto& button = locked.front()->buyRaceButton();
    ASSERT_FALSE(button.isHidden()) << "signed in: the buy button shows";
    EXPECT_EQ(tab->tableView().numberOfSections(), 0);

    auto shown = m_detail->raceDetailData();
    kit::ViewQuery::tap(button);
    ASSERT_TRUE(waitFor([&] { return m_detail->raceDetailData() != shown; })) << "the purchase reloads the detail";
    advance(RaceDetailViewController::ShowContentDelay);
    runPending();
    EXPECT_EQ(standintest::coinsOf(*m_server, Buyer), Coins - Price);
    EXPECT_EQ(NetworkManager::manager().session()->coin(), Coins - Price);
    ASSERT_TRUE(m_detail->raceDetailData()->canReviewAnalysis());
    auto& table = tab->tableView();
    table.layoutIfNeeded();
    EXPECT_EQ(table.numberOfSections(), 1);
    EXPECT_FALSE(tab->analysisView().isHidden());
    EXPECT_TRUE(kit::ViewQuery::findViewsOfClass<AnalysisEmptyView>(*window).empty());
    EXPECT_EQ(table.rectForRowAtIndexPath({ 0, 0 }).height(), tab->analysisView().getViewHeight());
    EXPECT_GT(tab->analysisView().dataView().getViewHeight(), 0) << "the forecast is in the first row";
    EXPECT_TRUE(kit::ViewQuery::findViewWithText(*window, kit::localizedString("first_before_race")));
}

TEST_F(AnalysisEndToEndTest, AFriendlyHasNoAnalysis)
{
    auto id = findMatch([](const ResRaceDetailData& detail) { return !detail.haveEnoughHistory(); });
    ASSERT_TRUE(id) << "a match without enough past matches";
    auto* tab = openAnalysis(*id);
    ASSERT_TRUE(tab);
    EXPECT_TRUE(kit::ViewQuery::findViewWithText(*window, kit::localizedString("race_no_analysis")));
    EXPECT_TRUE(kit::ViewQuery::findViewsOfClass<AnalysisEmptyView>(*window).empty());
    EXPECT_EQ(tab->tableView().numberOfSections(), 0);
}

}
