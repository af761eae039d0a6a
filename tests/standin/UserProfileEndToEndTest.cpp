// Another user's profile and the follow lists against the whole stand-in over loopback, with the
// real libcurl transport: a user's page loads, its button follows the user, and the signed-in
// user's own circle then lists them among the followed users.
#include "community/FriendCellView.h"
#include "community/UserCircleCell.h"
#include "community/UserCircleViewController.h"
#include "community/UserFollowedListViewController.h"
#include "community/UserProfileView.h"
#include "community/UserProfileViewController.h"
#include "kit/base/DispatchQueue.h"
#include "kit/base/RunLoop.h"
#include "kit/net/CurlTransport.h"
#include "kit/net/HttpClient.h"
#include "kit/net/ReachabilityMonitor.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "service/NetworkManager.h"
#include "service/models/ResUser.h"
#include "service/models/ResUserSession.h"
#include "service/requests/ReqLogin.h"
#include "standin/Server.h"
#include "standin/Users.h"
#include "standin/community/CommunityModule.h"
#include "tests/standin/LoopbackStandIn.h"
#include "tests/standin/WorldReads.h"
#include "tests/support/RecordingAlertView.h"
#include "tests/support/RecordingOpeners.h"
#include "tests/support/TestHooks.h"
#include "tests/support/UITest.h"
#include "tests/support/ViewQuery.h"
#include "ui/BaseNavigationController.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/RefreshScrollView.h"
#include "ui/RefreshTableView.h"

#include <gtest/gtest.h>

namespace {

class UserProfileEndToEndTest : public testsupport::UITest {
protected:
    static constexpr double Start = 1797040800; // 2026-12-11 20:00 (UTC+8)

    void SetUp() override
    {
        UITest::SetUp();
        clock->set(Start);
        m_server = standintest::startLoopbackStandIn(Start, "246810");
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

    void TearDown() override
    {
        if (window)
            window->setRootViewController(nullptr);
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

    bool waitFor(const std::function<bool()>& done)
    {
        return runUntil([&] {
            kit::HttpClient::processingQueue()->waitUntilIdle();
            kit::RunLoop::main().runPending();
            return done();
        });
    }
    standin::CommunityModule& community() { return static_cast<standin::CommunityModule&>(*m_server->module("community")); }

    // A registered sample user, signed in, and another registered one (not the official account)
    // whom the first does not follow yet.
    std::pair<std::int64_t, std::int64_t> signInBesideAStranger()
    {
        const auto found = m_server->withWorld([&]() -> std::pair<std::int64_t, std::int64_t> {
            std::int64_t first = 0;
            for (const auto* user : m_server->users().all()) {
                if (user->guest || user->id == standin::Users::OfficialUserId)
                    continue;
                if (!first)
                    first = user->id;
                else if (!community().store().isFollowing(first, user->id))
                    return { first, user->id };
            }
            return { first, 0 };
        });
        EXPECT_NE(found.second, 0);
        auto user = standintest::userOf(*m_server, found.first);
        auto login = std::make_shared<ReqLogin>();
        login->setAccount(user->userName);
        login->setPassword(user->password);
        login->request([](auto&&...) {}, [](auto&&...) {});
        EXPECT_TRUE(waitFor([] { return NetworkManager::manager().session() != nullptr; }));
        return found;
    }

    std::unique_ptr<standin::Server> m_server;
    std::shared_ptr<kit::ReachabilityMonitor> m_monitor;
    std::shared_ptr<testsupport::RecordingOpeners> m_openers;
};

TEST_F(UserProfileEndToEndTest, FollowAUserOnTheirPageAndFindThemInOnesOwnCircle)
{
    const auto pair = signInBesideAStranger();
    const std::int64_t me = pair.first;
    const std::int64_t stranger = pair.second;
    ASSERT_NE(stranger, 0);
    const std::string strangerId = std::to_string(stranger);

    // The stranger's page loads half a second after it shows.
    auto profile = std::make_shared<UserProfileViewController>();
    profile->setUserId(strangerId);
    auto navigation = std::make_shared<BaseNavigationController>(profile);
    window->setRootViewController(navigation);
    runPending();
    advance(UserProfileViewController::FirstLoadDelay);
    ASSERT_TRUE(waitFor([&] { return profile->user() != nullptr; }));
    advance(UserProfileViewController::RevealDelay);
    auto& page = static_cast<UserProfileView&>(*profile->view());
    EXPECT_FALSE(page.contentView()->isHidden());
    EXPECT_EQ(page.nameLabel().text(), standintest::userOf(*m_server, stranger)->userName);
    EXPECT_FALSE(page.actionButton()->isSelected());

    // Its button follows them: at once on the page, then on the stand-in.
    ASSERT_TRUE(kit::ViewQuery::tap(*page.actionButton()));
    EXPECT_TRUE(page.actionButton()->isSelected());
    ASSERT_TRUE(waitFor([&] { return page.actionButton()->isEnabled(); }));
    EXPECT_TRUE(page.actionButton()->isSelected());
    EXPECT_TRUE(m_server->withWorld([&] { return community().store().isFollowing(me, stranger); }));

    // One's own circle lists them among the followed users, followed.
    auto circle = std::make_shared<UserCircleViewController>();
    circle->setUserId(std::to_string(me));
    navigation->pushViewController(circle, false);
    runPending();
    advance(UserFollowedListViewController::FirstLoadDelay);
    auto list = std::dynamic_pointer_cast<UserFollowedListViewController>(circle->currentViewController());
    ASSERT_TRUE(list);
    std::shared_ptr<FriendCellView> found;
    ASSERT_TRUE(waitFor([&] {
        auto& table = list->tableView();
        if (!table.numberOfSections())
            return false;
        for (long r = 0; r < table.numberOfRowsInSection(0) && !found; ++r) {
            table.scrollToRowAtIndexPath({ 0, r }, kit::TableViewScrollPosition::Top, false);
            table.layoutIfNeeded();
            auto cell = std::dynamic_pointer_cast<UserCircleCell>(table.cellForRowAtIndexPath({ 0, r }));
            if (cell && cell->cellView()->user() && cell->cellView()->user()->userId() == strangerId)
                found = cell->cellView();
        }
        return found != nullptr;
    })) << "user "
        << strangerId << " in the followed list";
    EXPECT_TRUE(found->followButton()->isSelected());
    EXPECT_FALSE(found->followButton()->isHidden());
}

}
