// The filter screen against the whole stand-in over loopback, with the real libcurl transport: the
// live scores tab loads the stand-in's live feed, the filter screen hides two of its leagues and the
// live list then shows every match but theirs.
#include "kit/base/DispatchQueue.h"
#include "kit/base/RunLoop.h"
#include "kit/net/CurlTransport.h"
#include "kit/net/HttpClient.h"
#include "kit/net/ReachabilityMonitor.h"
#include "kit/ui/Button.h"
#include "kit/ui/NavigationController.h"
#include "races/LiveBroadcastHeaderContentViewController.h"
#include "races/LiveBroadcastViewController.h"
#include "races/MultiButtonSelectView.h"
#include "races/RaceBroadcastMainViewController.h"
#include "races/RaceFilterMainViewController.h"
#include "service/KXConfigManager.h"
#include "service/NetworkManager.h"
#include "service/models/ResLeague.h"
#include "standin/Server.h"
#include "tests/standin/LoopbackStandIn.h"
#include "tests/support/RecordingAlertView.h"
#include "tests/support/TestHooks.h"
#include "tests/support/UITest.h"
#include "tests/support/ViewQuery.h"
#include "ui/BaseNavigationController.h"
#include "ui/alerts/PushNotificationManager.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class FilterEndToEndTest : public testsupport::UITest {
protected:
    static constexpr double Start = 1797040800; // 2026-12-11 20:00 (UTC+8): evening matches are on

    void SetUp() override
    {
        UITest::SetUp();
        m_server = standintest::startLoopbackStandIn(Start, "135790");
        ASSERT_TRUE(m_server);
        kit::TestHooks::setNetworkTransport(kit::CurlTransport::shared());
        kit::TestHooks::setNetworkAlertViewFactory(&RecordingAlertView::make);
        kit::TestHooks::resetNetworkManager();
        kit::TestHooks::resetConfigManager();
        m_monitor = kit::ReachabilityMonitor::create([] { return kit::ReachabilityMonitor::Status::Reachable; });
        m_monitor->startMonitoring();
        NetworkManager::manager().unauth()->setNetwork(m_monitor);
        PushNotificationManager::setSharedInstance(std::make_shared<PushNotificationManager>());
    }

    void TearDown() override
    {
        if (window)
            window->setRootViewController(nullptr);
        if (m_server)
            m_server->stop();
        kit::HttpClient::processingQueue()->waitUntilIdle();
        kit::RunLoop::main().runPending();
        m_server.reset();
        PushNotificationManager::setSharedInstance(nullptr);
        m_monitor.reset();
        kit::TestHooks::resetNetworkManager();
        kit::TestHooks::setNetworkTransport(nullptr);
        kit::TestHooks::setNetworkAlertViewFactory(nullptr);
        kit::TestHooks::resetConfigManager();
        kit::TestHooks::resetServiceSettings();
        UITest::TearDown();
    }

    static long rowsShown(LiveBroadcastViewController& list)
    {
        auto& table = list.tableView();
        long rows = 0;
        for (long section = 0; section < list.numberOfSectionsInTableView(table); ++section)
            rows += list.numberOfRowsInSection(table, section);
        return rows;
    }

    std::unique_ptr<standin::Server> m_server;
    std::shared_ptr<kit::ReachabilityMonitor> m_monitor;
};

TEST_F(FilterEndToEndTest, HidingTwoLeaguesLeavesTheLiveListWithoutThem)
{
    auto tab = std::make_shared<RaceBroadcastMainViewController>();
    window->setRootViewController(std::make_shared<BaseNavigationController>(tab));
    runPending();
    advance(LiveBroadcastViewController::FirstLoadDelay + 0.3);
    auto& list = *tab->liveBroadcastViewController()->liveBroadcastViewController();
    ASSERT_TRUE(runUntil([&] { return list.originalRaces().has_value(); }));
    kit::HttpClient::processingQueue()->waitUntilIdle();
    runPending();
    const auto races = *list.originalRaces();
    std::set<std::string> leagues;
    for (const auto& race : races)
        leagues.insert(race->league() ? race->league()->id().value_or("") : "");
    ASSERT_GE(leagues.size(), 3u) << "the stand-in's evening feed has several leagues";
    ASSERT_EQ(rowsShown(list), static_cast<long>(races.size()));

    ASSERT_TRUE(kit::ViewQuery::tap(*tab->filterButton()));
    advance(0.5);
    runPending();
    auto* screen = dynamic_cast<RaceFilterMainViewController*>(tab->navigationController()->topViewController());
    ASSERT_TRUE(screen);
    auto grids = kit::ViewQuery::findViewsOfClass<MultiButtonSelectView>(*window);
    ASSERT_EQ(grids.size(), 1u);
    const auto& buttons = grids.front()->buttonsArray();
    ASSERT_EQ(buttons.size(), leagues.size());
    ASSERT_TRUE(kit::ViewQuery::tap(*buttons[0]));
    ASSERT_TRUE(kit::ViewQuery::tap(*buttons[1]));
    runPending();
    ASSERT_TRUE(kit::ViewQuery::tap(*screen->doneButton()));
    advance(0.5);
    runPending();

    EXPECT_EQ(tab->navigationController()->topViewController(), tab.get());
    ASSERT_TRUE(tab->raceFilterByObject());
    const auto hidden = tab->raceFilterByObject()->filterArray();
    ASSERT_EQ(hidden.size(), 2u);
    long kept = 0;
    for (const auto& race : races) {
        const std::string league = race->league() ? race->league()->id().value_or("") : "";
        if (league != hidden[0] && league != hidden[1])
            ++kept;
    }
    EXPECT_LT(kept, static_cast<long>(races.size()));
    EXPECT_EQ(rowsShown(list), kept);
}

}
