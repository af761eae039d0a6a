// The rank lists against the whole stand-in over loopback, with the real libcurl transport: the
// professional list switched to the month, the wealth list paged once, and a tipster followed.
#include "kit/base/DispatchQueue.h"
#include "kit/base/RunLoop.h"
#include "kit/net/CurlTransport.h"
#include "kit/net/HttpClient.h"
#include "kit/net/ReachabilityMonitor.h"
#include "kit/ui/TableViewCell.h"
#include "service/NetworkManager.h"
#include "service/models/ResUser.h"
#include "service/models/ResUserSession.h"
#include "service/requests/ReqLogin.h"
#include "standin/Server.h"
#include "tests/standin/LoopbackStandIn.h"
#include "tests/standin/WorldReads.h"
#include "tests/support/RecordingAlertView.h"
#include "tests/support/RecordingOpeners.h"
#include "tests/support/TestHooks.h"
#include "tests/support/UITest.h"
#include "tests/support/ViewQuery.h"
#include "tips/PrefessionalRankListViewController.h"
#include "tips/RankListContentViewController.h"
#include "tips/RankListRateCell.h"
#include "ui/BaseNavigationController.h"
#include "ui/SingleChooseView.h"

#include <gtest/gtest.h>

#include <mutex>

namespace {

// The libcurl transport, with a record of the addresses answered.
class AnsweredCurlTransport : public kit::HttpTransport {
public:
    std::shared_ptr<kit::TransportTask> start(kit::HttpRequest request, Callbacks callbacks) override
    {
        callbacks.completion = [this, url = request.url, completion = std::move(callbacks.completion)](kit::Result<kit::HttpAnswer> answer) {
            completion(std::move(answer));
            std::lock_guard lock(m_mutex);
            m_answered.push_back(url);
        };
        return kit::CurlTransport::shared()->start(std::move(request), std::move(callbacks));
    }
    size_t answered(const std::string& part) const
    {
        std::lock_guard lock(m_mutex);
        return static_cast<size_t>(std::count_if(m_answered.begin(), m_answered.end(), [&](const std::string& url) { return url.find(part) != std::string::npos; }));
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_answered;
};

class RankListsEndToEndTest : public testsupport::UITest {
protected:
    static constexpr double Start = 1797040800; // 2026-12-12 02:00 UTC
    // More users than one page of a ranking holds.
    static constexpr int Users = 130;

    void SetUp() override
    {
        UITest::SetUp();
        clock->set(Start);
        m_server = standintest::startLoopbackStandIn(Start, "135790", std::nullopt, Users);
        ASSERT_TRUE(m_server);
        m_transport = std::make_shared<AnsweredCurlTransport>();
        kit::TestHooks::setNetworkTransport(m_transport);
        kit::TestHooks::setNetworkAlertViewFactory(&RecordingAlertView::make);
        kit::TestHooks::resetNetworkManager();
        m_monitor = kit::ReachabilityMonitor::create([] { return kit::ReachabilityMonitor::Status::Reachable; });
        m_monitor->startMonitoring();
        NetworkManager::manager().unauth()->setNetwork(m_monitor);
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
        kit::TestHooks::resetServiceSettings();
        UITest::TearDown();
    }

    void waitFor(const std::string& part, size_t count)
    {
        ASSERT_TRUE(runUntil([&] { return m_transport->answered(part) >= count; })) << part;
        kit::HttpClient::processingQueue()->waitUntilIdle();
        runPending();
        advance(0.5);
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
    static long rows(kit::TableView& table) { return table.numberOfSections() ? table.numberOfRowsInSection(0) : 0; }

    std::unique_ptr<standin::Server> m_server;
    std::shared_ptr<AnsweredCurlTransport> m_transport;
    std::shared_ptr<kit::ReachabilityMonitor> m_monitor;
    std::shared_ptr<testsupport::RecordingOpeners> m_openers;
};

TEST_F(RankListsEndToEndTest, SwitchPeriodAndListPageOnceAndFollowATipster)
{
    signIn(1);
    auto screen = std::make_shared<RankListContentViewController>();
    window->setRootViewController(std::make_shared<BaseNavigationController>(screen));
    runPending();
    advance(0.5);
    waitFor("/v1/paihang/zhuanjia?page=1&per_page=100&", 1);

    // A second tap on the professional tab drops the periods down; the month reloads the list.
    auto& content = screen->contentView();
    ASSERT_TRUE(kit::ViewQuery::tap(*content.prefessionalButton()));
    runPending();
    advance(0.5);
    auto choosers = kit::ViewQuery::findViewsOfClass<SingleChooseView>(*window);
    ASSERT_EQ(choosers.size(), 1u);
    kit::View* month = kit::ViewQuery::findViewWithText(*choosers.front(), "月专家榜");
    while (month && !dynamic_cast<kit::TableViewCell*>(month))
        month = month->superview();
    ASSERT_TRUE(month);
    ASSERT_TRUE(kit::ViewQuery::tap(*month));
    waitFor("/v1/paihang/zhuanjia?month=1&page=1&per_page=100", 1);
    EXPECT_EQ(content.prefessionalButton()->titleForState(kit::ControlStateNormal), "月专家榜");

    // The wealth list holds every registered user: more than one page.
    ASSERT_TRUE(kit::ViewQuery::tap(*content.wealthButton()));
    runPending();
    advance(0.5);
    waitFor("/v1/paihang/caifu?page=1&per_page=100", 1);
    auto tables = kit::ViewQuery::findViewsOfClass<kit::TableView>(*content.bottomView());
    ASSERT_FALSE(tables.empty());
    auto& table = *tables.front();
    ASSERT_EQ(rows(table), 100);
    auto* list = dynamic_cast<PrefessionalRankListViewController*>(table.dataSource().get());
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->canLoading());
    list->beginLoading();
    waitFor("/v1/paihang/caifu?page=2&per_page=100", 1);
    EXPECT_GT(rows(table), 100);

    // Back on the professional list (no new request), follow the first tipster that is neither the
    // viewer nor followed yet.
    ASSERT_TRUE(kit::ViewQuery::tap(*content.prefessionalButton()));
    runPending();
    auto shown = kit::ViewQuery::findViewsOfClass<kit::TableView>(*content.bottomView());
    ASSERT_EQ(shown.size(), 1u);
    auto& tipsters = *shown.front();
    ASSERT_GT(rows(tipsters), 0);
    tipsters.layoutIfNeeded();
    std::shared_ptr<RankListRateCell> cell;
    for (long r = 0; r < rows(tipsters) && r < 6 && !cell; ++r) {
        auto candidate = std::dynamic_pointer_cast<RankListRateCell>(tipsters.cellForRowAtIndexPath({ 0, r }));
        if (candidate && !candidate->rateCellView()->followButton()->isHidden() && !candidate->rateCellView()->isFollowed())
            cell = candidate;
    }
    ASSERT_TRUE(cell);
    const auto followed = cell->rateCellView()->user()->userId().value_or("");
    ASSERT_TRUE(kit::ViewQuery::tap(*cell->rateCellView()->followButton()));
    EXPECT_TRUE(cell->rateCellView()->followButton()->isSelected());
    waitFor("/v1/user/follow?", 1);
    EXPECT_TRUE(cell->rateCellView()->followButton()->isSelected());
    EXPECT_TRUE(m_openers->opened.empty());

    // The hidden wealth list reloads from page 1 and shows what the server now keeps.
    waitFor("/v1/paihang/caifu?page=1&per_page=100", 2);
    EXPECT_EQ(m_transport->answered("/v1/paihang/zhuanjia?"), 2u) << "the list that followed does not reload";
    ASSERT_TRUE(kit::ViewQuery::tap(*content.wealthButton()));
    runPending();
    table.setContentOffset({ 0, 0 });
    table.layoutIfNeeded();
    EXPECT_EQ(rows(table), 100) << "page 1 again";
    for (long r = 0; r < 8; ++r) {
        auto again = std::dynamic_pointer_cast<RankListRateCell>(table.cellForRowAtIndexPath({ 0, r }));
        if (again && again->rateCellView()->user()->userId() == followed) {
            EXPECT_TRUE(again->rateCellView()->isFollowed());
        }
    }
}

}
