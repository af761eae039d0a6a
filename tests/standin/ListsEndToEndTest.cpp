// The match lists against the whole stand-in over loopback, with the real libcurl transport: the
// finished matches of the live scores tab and their second page, tomorrow's matches in the schedule
// tab, and a match starred there showing in the favourites list.
#include "kit/base/DispatchQueue.h"
#include "kit/base/RunLoop.h"
#include "kit/net/CurlTransport.h"
#include "kit/net/HttpClient.h"
#include "kit/net/ReachabilityMonitor.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "races/RaceBroadcastMainViewController.h"
#include "races/RaceSchedulesMainViewController.h"
#include "races/UserFavedListViewController.h"
#include "service/KXConfigManager.h"
#include "service/NetworkManager.h"
#include "service/requests/ReqLogin.h"
#include "standin/Server.h"
#include "tests/standin/LoopbackStandIn.h"
#include "tests/standin/WorldReads.h"
#include "tests/support/RecordingAlertView.h"
#include "tests/support/RecordingOpeners.h"
#include "tests/support/TestHooks.h"
#include "tests/support/UITest.h"
#include "tests/support/ViewQuery.h"
#include "ui/BaseNavigationController.h"
#include "ui/races/RaceTableViewCell.h"

#include <gtest/gtest.h>

#include <mutex>

namespace {

// The libcurl transport, with a record of the addresses asked and how many calls were answered.
class RecordingCurlTransport : public kit::HttpTransport {
public:
    std::shared_ptr<kit::TransportTask> start(kit::HttpRequest request, Callbacks callbacks) override
    {
        {
            std::lock_guard lock(m_mutex);
            m_urls.push_back(request.url);
        }
        callbacks.completion = [this, url = request.url, completion = std::move(callbacks.completion)](kit::Result<kit::HttpAnswer> answer) {
            completion(std::move(answer));
            std::lock_guard lock(m_mutex);
            m_answered.push_back(url);
        };
        return kit::CurlTransport::shared()->start(std::move(request), std::move(callbacks));
    }
    size_t count(const std::string& part) const
    {
        std::lock_guard lock(m_mutex);
        return static_cast<size_t>(std::count_if(m_urls.begin(), m_urls.end(), [&](const std::string& url) { return url.find(part) != std::string::npos; }));
    }
    // Every address asked, one a line.
    std::string urls() const
    {
        std::lock_guard lock(m_mutex);
        std::string out;
        for (const auto& url : m_urls)
            out += "\n" + url;
        return out;
    }
    // How many calls whose address holds `part` were answered.
    size_t answered(const std::string& part) const
    {
        std::lock_guard lock(m_mutex);
        return static_cast<size_t>(std::count_if(m_answered.begin(), m_answered.end(), [&](const std::string& url) { return url.find(part) != std::string::npos; }));
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_urls;
    std::vector<std::string> m_answered;
};

class ListsEndToEndTest : public testsupport::UITest {
protected:
    static constexpr double Start = 1797040800; // 2026-12-12 02:00 UTC, the tests' zone

    void SetUp() override
    {
        UITest::SetUp();
        clock->set(Start);
        m_server = standintest::startLoopbackStandIn(Start, "135790");
        ASSERT_TRUE(m_server);
        m_transport = std::make_shared<RecordingCurlTransport>();
        kit::TestHooks::setNetworkTransport(m_transport);
        kit::TestHooks::setNetworkAlertViewFactory(&RecordingAlertView::make);
        kit::TestHooks::resetNetworkManager();
        kit::TestHooks::resetConfigManager();
        m_monitor = kit::ReachabilityMonitor::create([] { return kit::ReachabilityMonitor::Status::Reachable; });
        m_monitor->startMonitoring();
        NetworkManager::manager().unauth()->setNetwork(m_monitor);
        KXConfigManager::sharedInstance().setRaceSortBy(RaceSortOrder::ByTime);
        m_openers = std::make_shared<testsupport::RecordingOpeners>();
        testsupport::RecordingOpeners::install(m_openers);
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
        m_monitor.reset();
        testsupport::RecordingOpeners::uninstall();
        kit::TestHooks::resetNetworkManager();
        kit::TestHooks::setNetworkTransport(nullptr);
        kit::TestHooks::setNetworkAlertViewFactory(nullptr);
        kit::TestHooks::resetConfigManager();
        kit::TestHooks::resetServiceSettings();
        UITest::TearDown();
    }

    // Runs the loop until `count` calls whose address holds `part` have been answered.
    void waitFor(const std::string& part, size_t count)
    {
        ASSERT_TRUE(runUntil([&] { return m_transport->answered(part) >= count; })) << part << " asked " << m_transport->count(part) << " of " << m_transport->urls();
        kit::HttpClient::processingQueue()->waitUntilIdle();
        runPending();
        advance(0.5);
    }
    static long rows(kit::TableView& table)
    {
        long count = 0;
        for (long section = 0; section < table.numberOfSections(); ++section)
            count += table.numberOfRowsInSection(section);
        return count;
    }
    void signIn(std::int64_t id)
    {
        auto user = standintest::userOf(*m_server, id);
        ASSERT_TRUE(user);
        auto login = std::make_shared<ReqLogin>();
        login->setAccount(user->userName);
        login->setPassword(user->password);
        login->request([](auto&&...) {}, [](auto&&...) {});
        ASSERT_TRUE(runUntil([] { return NetworkManager::manager().session() != nullptr; }));
        runPending();
    }

    std::unique_ptr<standin::Server> m_server;
    std::shared_ptr<RecordingCurlTransport> m_transport;
    std::shared_ptr<kit::ReachabilityMonitor> m_monitor;
    std::shared_ptr<testsupport::RecordingOpeners> m_openers;
};

TEST_F(ListsEndToEndTest, TheResultsSegmentLoadsTheFinishedMatchesAndPagesOnce)
{
    auto tab = std::make_shared<RaceBroadcastMainViewController>();
    window->setRootViewController(std::make_shared<BaseNavigationController>(tab));
    runPending();
    ASSERT_TRUE(kit::ViewQuery::tap(*tab->toolBar()->buttons()[2]));
    waitFor("/v3/diary?last=1&page=1&", 1);
    auto& list = *tab->latestFinishedViewController();
    auto& table = list.tableView();
    const long first = rows(table);
    ASSERT_GT(first, 0);
    auto cell = std::dynamic_pointer_cast<RaceTableViewCell>(table.cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->isFinished());
    EXPECT_FALSE(cell->hostNameLabel()->text().value_or("").empty());

    // The footer's finger: to the end and past it.
    ASSERT_TRUE(list.canLoading()) << "the stand-in keeps more than a page of finished matches";
    table.layoutIfNeeded();
    table.setContentOffset({ 0, std::max(0.0, table.contentSize().height - table.frame().height()) });
    table.beginDragging();
    table.dragBy({ 0, -60 });
    table.endDragging();
    waitFor("/v3/diary?last=1&page=2&", 1);
    EXPECT_GT(rows(table), first);
}

TEST_F(ListsEndToEndTest, TomorrowInTheScheduleTabAndAStarThatShowsInTheFavourites)
{
    signIn(1);
    auto tab = std::make_shared<RaceSchedulesMainViewController>();
    auto navigation = std::make_shared<BaseNavigationController>(tab);
    window->setRootViewController(navigation);
    runPending();
    waitFor("/v3/diary?day=20261212", 1);

    ASSERT_TRUE(kit::ViewQuery::tap(*tab->mainView().toolbar()->buttons()[1]));
    waitFor("/v3/diary?day=20261213", 1);
    auto& table = tab->specificDateViewController()->tableView();
    ASSERT_GT(rows(table), 0);
    table.layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<RaceTableViewCell>(table.cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(cell);
    const std::string host = cell->hostNameLabel()->text().value_or("");
    ASSERT_FALSE(cell->addFavButton()->isSelected());
    ASSERT_TRUE(kit::ViewQuery::tap(*cell->addFavButton()));
    EXPECT_TRUE(cell->addFavButton()->isSelected());
    waitFor("/v1/race/fav?", 1);

    auto favourites = std::make_shared<UserFavedListViewController>();
    navigation->pushViewController(favourites, false);
    runPending();
    advance(UserFavedListViewController::FirstLoadDelay);
    waitFor("/v1/user/fav?", 1);
    auto& faved = favourites->tableView();
    ASSERT_EQ(rows(faved), 1);
    faved.layoutIfNeeded();
    auto shown = std::dynamic_pointer_cast<RaceTableViewCell>(faved.cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->hostNameLabel()->text(), host);
    EXPECT_TRUE(shown->addFavButton()->isSelected());
}

}
