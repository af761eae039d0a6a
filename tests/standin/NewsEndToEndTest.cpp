// The news feeds against the whole stand-in over loopback, with the real libcurl transport: the hot
// feed with its pictures, a post's pictures in the viewer, and an author followed whose posts then
// fill the followed users' feed.
#include "community/CollectionViewImageCell.h"
#include "community/HotNewsViewController.h"
#include "community/MyFollowNewsViewController.h"
#include "community/NewsCell.h"
#include "community/NewsCellView.h"
#include "community/NewsImageView.h"
#include "community/PresentPictureViewController.h"
#include "kit/base/DispatchQueue.h"
#include "kit/base/RunLoop.h"
#include "kit/net/CurlTransport.h"
#include "kit/net/HttpClient.h"
#include "kit/net/ImageLoader.h"
#include "kit/net/ReachabilityMonitor.h"
#include "kit/ui/ActionSheet.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "service/NetworkManager.h"
#include "service/models/ResNews.h"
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
#include "ui/BaseNavigationController.h"
#include "ui/CircleProgressView.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/RefreshTableView.h"

#include <gtest/gtest.h>

#include <mutex>

namespace {

// The libcurl transport, with a record of the addresses answered.
class AnsweredTransport : public kit::HttpTransport {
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

class NewsEndToEndTest : public testsupport::UITest {
protected:
    static constexpr double Start = 1797040800; // 2026-12-12 02:00 UTC

    void SetUp() override
    {
        UITest::SetUp();
        clock->set(Start);
        m_server = standintest::startLoopbackStandIn(Start, "135790", std::nullopt, std::nullopt);
        ASSERT_TRUE(m_server);
        m_transport = std::make_shared<AnsweredTransport>();
        kit::TestHooks::setNetworkTransport(m_transport);
        kit::TestHooks::setNetworkAlertViewFactory(&RecordingAlertView::make);
        kit::TestHooks::resetNetworkManager();
        m_monitor = kit::ReachabilityMonitor::create([] { return kit::ReachabilityMonitor::Status::Reachable; });
        m_monitor->startMonitoring();
        NetworkManager::manager().unauth()->setNetwork(m_monitor);
        kit::ImageLoader::Configuration images;
        images.diskFolder = tempRoot / "images";
        images.transport = m_transport;
        kit::ImageLoader::setShared(kit::ImageLoader::create(images));
        m_openers = std::make_shared<testsupport::RecordingOpeners>();
        testsupport::RecordingOpeners::install(m_openers);
    }

    void TearDown() override
    {
        for (auto* viewer : kit::ViewQuery::findViewsOfClass<PresentPictureViewController>(*window, false))
            viewer->dismissAnimated(false);
        if (window)
            window->setRootViewController(nullptr);
        advance(3);
        if (m_server)
            m_server->stop();
        kit::HttpClient::processingQueue()->waitUntilIdle();
        kit::RunLoop::main().runPending();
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
    static std::shared_ptr<NewsCell> row(HotNewsViewController& feed, long index)
    {
        feed.tableView().scrollToRowAtIndexPath({ 0, index }, kit::TableViewScrollPosition::Top, false);
        feed.tableView().layoutIfNeeded();
        return std::dynamic_pointer_cast<NewsCell>(feed.tableView().cellForRowAtIndexPath({ 0, index }));
    }
    static bool showsPicture(const kit::ImageView& view)
    {
        return view.image() && view.image() != kit::Image::imageNamed("news_image_placeholder");
    }

    std::unique_ptr<standin::Server> m_server;
    std::shared_ptr<AnsweredTransport> m_transport;
    std::shared_ptr<kit::ReachabilityMonitor> m_monitor;
    std::shared_ptr<testsupport::RecordingOpeners> m_openers;
};

TEST_F(NewsEndToEndTest, HotFeedPicturesViewerAndAFollowSeenInTheFollowedFeed)
{
    signIn(1);
    const std::string me = NetworkManager::manager().session()->userId().value_or("");
    auto feed = std::make_shared<HotNewsViewController>();
    window->setRootViewController(std::make_shared<BaseNavigationController>(feed));
    runPending();
    advance(HotNewsViewController::FirstLoadDelay);
    waitFor("/v1/dongtai/hot?page=1&per_page=30", 1);
    ASSERT_GT(rows(feed->tableView()), 0);

    // A post with pictures: its grid loads them from the stand-in.
    long withPictures = -1;
    for (long r = 0; r < rows(feed->tableView()) && withPictures < 0; ++r) {
        auto cell = row(*feed, r);
        if (cell && cell->newsCellView()->newsImageView()->imageViews().size() >= 2)
            withPictures = r;
    }
    ASSERT_GE(withPictures, 0);
    auto cell = row(*feed, withPictures);
    auto grid = cell->newsCellView()->newsImageView();
    const size_t count = grid->imageViews().size();
    auto first = grid->imageViews()[0];
    ASSERT_TRUE(runUntil([&] {
        runPending();
        return showsPicture(*first);
    })) << "the grid's first picture arrives";

    // Its second picture opens the viewer on it, which shows the full picture.
    ASSERT_TRUE(kit::ViewQuery::tap(*grid->imageViews()[1]));
    advance(0.25);
    runPending();
    auto viewers = kit::ViewQuery::findViewsOfClass<PresentPictureViewController>(*window);
    ASSERT_EQ(viewers.size(), 1u);
    auto* viewer = viewers[0];
    EXPECT_EQ(viewer->countDispalyLabel()->text(), "2/" + std::to_string(count));
    ASSERT_TRUE(runUntil([&] {
        runPending();
        auto page = std::dynamic_pointer_cast<CollectionViewImageCell>(viewer->displayView()->cellForItemAtIndexPath(kit::IndexPath::forItem(1, 0)));
        return page && page->indicatorView()->isHidden() && showsPicture(*page->imageView());
    })) << "the viewer's page shows its picture";
    ASSERT_TRUE(kit::ViewQuery::tap(viewer->contentView()));
    advance(0.25);
    runPending();
    EXPECT_TRUE(kit::ViewQuery::findViewsOfClass<PresentPictureViewController>(*window).empty());

    // Follow the author of a post the user does not follow yet.
    std::string author;
    for (long r = 0; r < rows(feed->tableView()) && author.empty(); ++r) {
        auto candidate = row(*feed, r);
        auto news = candidate ? candidate->newsCellView()->news() : nullptr;
        if (!news || !news->user() || news->user()->isFollowed() || news->user()->userId() == me || candidate->newsCellView()->actionButton()->isHidden())
            continue;
        author = news->user()->userId().value_or("");
        ASSERT_TRUE(kit::ViewQuery::tap(*candidate->newsCellView()->actionButton()));
        runPending();
    }
    ASSERT_FALSE(author.empty());
    auto sheets = kit::ActionSheet::visibleActionSheets();
    ASSERT_EQ(sheets.size(), 1u);
    ASSERT_EQ(sheets[0]->buttonTitleAtIndex(0), "关注");
    sheets[0]->tapButtonAtIndex(0);
    waitFor("/v1/user/follow?follow_id=" + author, 1);
    advance(2.5);

    // The followed users' feed now holds that author's posts.
    auto followed = std::make_shared<MyFollowNewsViewController>();
    window->setRootViewController(std::make_shared<BaseNavigationController>(followed));
    runPending();
    waitFor("/v1/dongtai/explore?page=1&per_page=30", 1);
    bool found = false;
    long looked = 0;
    for (size_t page = 2; !found; ++page) {
        for (; looked < rows(followed->tableView()) && !found; ++looked) {
            auto shown = row(*followed, looked);
            found = shown && shown->newsCellView()->news()->user()->userId() == author;
        }
        if (found || !followed->canLoading())
            break;
        followed->beginLoading();
        waitFor("/v1/dongtai/explore?page=" + std::to_string(page) + "&", 1);
    }
    EXPECT_TRUE(found) << "a post by " << author << " in the followed feed";
}

}
