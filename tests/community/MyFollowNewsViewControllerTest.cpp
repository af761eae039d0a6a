/*
 * Runs the feed of followed authors' posts through logging in, logging out and unfollowing. The
 * session drives it: without one the feed sends no call and shows a login button, setting one
 * loads page 1, and clearing it empties the list. A session set before open() therefore gives a
 * loaded feed, one set afterwards shows the change on an open screen.
 */
#include "community/MyFollowNewsViewController.h"

#include "community/NewsCell.h"
#include "community/NewsCellView.h"
#include "kit/ui/ActionSheet.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Label.h"
#include "service/NetworkManager.h"
#include "service/models/ResNews.h"
#include "service/models/ResUserSession.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "ui/EmptyLoginView.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/RefreshTableView.h"

#include <gtest/gtest.h>

namespace {

using Answer = kit::ScriptedTransport::Answer;

// dongtai/explore.json: 5004 by 2006 霜河老球迷 and 5006 by 2008 青崖看台, the authors' follow state
// left out; @empty: nothing.
class MyFollowNewsTest : public testsupport::ScreenTest {
protected:
    // Waits for no first-load delay: with a session the call goes out as the screen opens, and the
    // half second covers what follows the answer.
    void open()
    {
        feed = std::make_shared<MyFollowNewsViewController>();
        ScreenTest::open(feed);
        settle();
        advance(0.5);
        settle();
    }
    // The cast is unchecked and holds only while this feed's empty view really is an
    // EmptyLoginView.
    EmptyLoginView& emptyView() { return static_cast<EmptyLoginView&>(*feed->dataEmptyView()); }
    long rows() { return feed->tableView().numberOfSections() ? feed->tableView().numberOfRowsInSection(0) : 0; }
    // Does not scroll, so the index must belong to a row on screen. The tap is expected to open a
    // sheet, as the last one is taken without a check.
    std::shared_ptr<kit::ActionSheet> openSheet(long index)
    {
        feed->tableView().layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<NewsCell>(feed->tableView().cellForRowAtIndexPath({ 0, index }));
        kit::ViewQuery::tap(*cell->newsCellView()->actionButton());
        settle();
        return kit::ActionSheet::visibleActionSheets().back();
    }

    std::shared_ptr<MyFollowNewsViewController> feed;
};

TEST_F(MyFollowNewsTest, FollowsTheSessionLoggedOutLoginLogout)
{
    open();
    EXPECT_EQ(callsTo("dongtai/explore"), 0u);
    EXPECT_FALSE(emptyView().isHidden());
    EXPECT_EQ(emptyView().titleLabel().text(), "登录后查看关注的人的动态");
    EXPECT_TRUE(emptyView().isShowLoginButton());
    EXPECT_FALSE(feed->canRefresh());
    ASSERT_TRUE(kit::ViewQuery::tap(emptyView().loginButton()));
    EXPECT_EQ(openers->opened, (std::vector<std::string> { "login" }));

    // A session set loads the feed at once.
    NetworkManager::manager().setSession(makeSession("1001"));
    settle();
    EXPECT_EQ(callsTo("dongtai/explore?page=1&per_page=30"), 1u);
    advance(0.5);
    settle();
    EXPECT_EQ(rows(), 2);
    EXPECT_TRUE(emptyView().isHidden());
    EXPECT_TRUE(feed->canRefresh());

    // A logout empties it at once.
    NetworkManager::manager().setSession(nullptr);
    settle();
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(emptyView().isHidden());
    EXPECT_TRUE(emptyView().isShowLoginButton());
    // The count is still 1, so the logout cleared the rows without asking the server.
    EXPECT_EQ(callsTo("dongtai/explore"), 1u);
}

TEST_F(MyFollowNewsTest, FollowingNobodyShowsNoNewsWithTheRefreshButton)
{
    transport->on("dongtai/explore", Answer::file("dongtai/explore@empty"));
    NetworkManager::manager().setSession(makeSession("1001"));
    open();
    EXPECT_EQ(callsTo("dongtai/explore"), 1u) << "no 0.5-s wait with a session";
    EXPECT_FALSE(emptyView().isHidden());
    EXPECT_EQ(emptyView().titleLabel().text(), "暂无动态");
    EXPECT_FALSE(emptyView().isShowLoginButton());
    EXPECT_FALSE(emptyView().refreshButton().isHidden());
}

// The server leaves the follow state out, and the feed fills it in as followed. That must happen
// once per load and not per drawing: after the unfollow, redrawing the same row has to offer 关注,
// or the user's change would be lost.
TEST_F(MyFollowNewsTest, AnUnfollowHereIsNotOfferedAgainOnTheRedrawnRow)
{
    NetworkManager::manager().setSession(makeSession("1001"));
    open();
    ASSERT_EQ(rows(), 2);
    auto sheet = openSheet(0);
    EXPECT_EQ(sheet->buttonTitleAtIndex(0), "取消关注") << "the feed's authors come in followed";
    sheet->tapButtonAtIndex(0);
    settle();
    advance(0.5);
    auto alerts = kit::AlertView::visibleAlertViews();
    ASSERT_EQ(alerts.size(), 1u);
    alerts[0]->tapButtonAtIndex(1);
    settle();
    EXPECT_EQ(callsTo("user/unfollow?follow_id=2006"), 1u);
    advance(2.5);
    settle();
    // The row is drawn again: it shows the author as he now is.
    feed->tableView().reloadData();
    sheet = openSheet(0);
    EXPECT_EQ(sheet->buttonTitleAtIndex(0), "关注");
    EXPECT_EQ(rows(), 2) << "the post stays until the next load";
}

}
