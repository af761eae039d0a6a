/*
 * Runs the hot news feed as a whole screen on scripted server answers and checks the rows, sheets,
 * alerts, notices and calls that come out. The session and the answer for the first load are set
 * before the feed opens, because the fixture's open() already waits that load out. From there a
 * step is a tap, a posted notification or a direct call, followed by settle() and advance() to let
 * work and timers run, and then a look at the screen and the transport's log. The table-driven
 * tests finish a case with freshCase(), so counts of calls and opened screens start from nothing
 * in the next one.
 */
#include "community/HotNewsViewController.h"

#include "community/NewsCell.h"
#include "community/NewsCellView.h"
#include "community/NewsImageView.h"
#include "community/PresentPictureViewController.h"
#include "kit/base/NotificationCenter.h"
#include "kit/base/Observations.h"
#include "kit/ui/ActionSheet.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResNews.h"
#include "service/models/ResUserSession.h"
#include "tests/support/AnswerFiles.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "ui/BaseNavigationController.h"
#include "ui/DataEmptyView.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/RefreshTableView.h"
#include "ui/openers/CommunityOpener.h"

#include <gtest/gtest.h>

namespace {

using Answer = kit::ScriptedTransport::Answer;

// dongtai/hot.json, "total" 6: 5001 by 2002 北湾看球人 (three pictures), 5002 by 1001 东港球迷 (the
// tests' user; title only), 5003 by the official VOdodu, 5004 by 2006 霜河老球迷 (followed, four
// pictures), 5005 by 2005 (six pictures, no text), 5006 by 2008 (five pictures). @page1of2: the
// same posts, "total" 31; @page2: 5007 alone; @empty: nothing, "total" 0.
const char* const Failure = R"({"result":"failure","status":500,"error":"服务器忙"})";

class HotNewsTest : public testsupport::ScreenTest {
protected:
    // A given answer has to be in place before the feed exists, as it is meant for the first load.
    // That load starts only after FirstLoadDelay, so the clock is moved past it; the further half
    // second covers what the answer sets off, and the tests can read rows right after open().
    void open(std::optional<Answer> answer = std::nullopt)
    {
        if (answer)
            transport->on("dongtai/hot", *answer);
        feed = std::make_shared<HotNewsViewController>();
        ScreenTest::open(feed);
        settle();
        advance(HotNewsViewController::FirstLoadDelay);
        settle();
        advance(0.5);
        settle();
    }
    // The empty and failed states leave the table without any section, so section 0 may be asked
    // for its rows only once a section exists. Both "no section" and "a section without rows"
    // count as 0 here.
    long rows() { return feed->tableView().numberOfSections() ? feed->tableView().numberOfRowsInSection(0) : 0; }
    // The row is scrolled to the top and laid out before its cell is asked for, so a row further
    // down the list has a cell too. Calling this moves the list. A cell of another type, or none,
    // comes back as null.
    std::shared_ptr<NewsCell> row(long index)
    {
        feed->tableView().scrollToRowAtIndexPath({ 0, index }, kit::TableViewScrollPosition::Top, false);
        feed->tableView().layoutIfNeeded();
        return std::dynamic_pointer_cast<NewsCell>(feed->tableView().cellForRowAtIndexPath({ 0, index }));
    }
    // The ids of the posts shown, in order.
    std::string shownIds()
    {
        // A row without a cell or without an id adds "?" instead of dropping out, so the other ids
        // keep their places in the comparison.
        std::string out;
        for (long r = 0; r < rows(); ++r) {
            auto cell = row(r);
            out += (out.empty() ? "" : " ") + (cell ? cell->newsCellView()->news()->id().value_or("?") : std::string("?"));
        }
        return out;
    }
    // Gives the last of the visible sheets, or null when the tap brought up none. The index must
    // be that of a row with a cell, as row() is used here without a check.
    std::shared_ptr<kit::ActionSheet> openSheet(long index)
    {
        kit::ViewQuery::tap(*row(index)->newsCellView()->actionButton());
        settle();
        auto sheets = kit::ActionSheet::visibleActionSheets();
        return sheets.empty() ? nullptr : sheets.back();
    }
    // Joins the titles in index order, so one comparison covers wording, order and number of
    // buttons. It takes sheets and alerts alike. In "关注|举报|屏蔽|取消" the cancel row has index 3, in
    // "取消|确定" the confirming button has index 1; the tests use these indexes directly.
    static std::string titles(const kit::ButtonPanelView& panel)
    {
        std::string out;
        for (long i = 0; i < panel.numberOfButtons(); ++i)
            out += (i ? "|" : "") + panel.buttonTitleAtIndex(i).value_or("");
        return out;
    }
    // Null means that no alert shows, which is how the tests see that an action went ahead, or was
    // stopped, without a confirmation.
    std::shared_ptr<kit::AlertView> alert()
    {
        auto alerts = kit::AlertView::visibleAlertViews();
        return alerts.empty() ? nullptr : alerts.back();
    }
    // Looks the row up by its title because its index depends on the sheet: 取消 is 3 for someone
    // else's post but 1 for one's own. An unknown title records a failure and the test goes on.
    void tapSheetRow(kit::ActionSheet& sheet, const std::string& title)
    {
        for (long i = 0; i < sheet.numberOfButtons(); ++i) {
            if (sheet.buttonTitleAtIndex(i) == title) {
                sheet.tapButtonAtIndex(i);
                settle();
                advance(0.5);
                settle();
                return;
            }
        }
        ADD_FAILURE() << "no row " << title;
    }
    // Sets user 1001, the author of 5002, which makes row 1 the user's own post. The changes are
    // laid over the stock session; the guest, for example, gets another username and an undefined
    // mobile.
    void logIn(const testsupport::JsonChanges& changes = {}) { NetworkManager::manager().setSession(makeSession("1001", changes)); }

    std::shared_ptr<HotNewsViewController> feed;
};

// Paging stops for either of two reasons, and the cases hold both. Six posts of a total of 6 end
// it at once. With a total of 31, six posts leave more to load, page 2 brings the seventh, and
// page 3 brings nothing, which ends the paging although 7 is still below 31.
TEST_F(HotNewsTest, PagesAsTheTotalAndTheLaterPagesSay)
{
    struct Case {
        const char* name;
        Answer first;
        long rows;
        bool more;
        std::vector<Answer> later;
        long rowsAfter;
        bool moreAfter;
        std::string pagesAsked;
        // Set where the empty view must show with this text. Without a value the empty view is not
        // checked at all.
        std::optional<std::string> emptyText;
    };
    const std::vector<Case> cases = {
        { "whole total at once", Answer::file("dongtai/hot"), 6, false, {}, 6, false, "1", std::nullopt },
        { "more than a page", Answer::file("dongtai/hot@page1of2"), 6, true, { Answer::file("dongtai/hot@page2"), Answer::file("dongtai/hot@empty") }, 7, false, "1 2 3", std::nullopt },
        { "empty", Answer::file("dongtai/hot@empty"), 0, false, {}, 0, false, "1", "暂无动态" },
        { "failed", Answer::json(Failure), 0, false, {}, 0, false, "1", "请求失败，请稍后重试" },
        // An empty first page of a longer list keeps its (empty) list: the next page still shows.
        { "empty first page of many", Answer::json(R"({"result":"ok","total":5,"page":1,"dongtai":[]})"), 0, true, { Answer::file("dongtai/hot@page2") }, 1, true, "1 2", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.first);
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(feed->canLoading(), c.more);
        for (const auto& answer : c.later) {
            // The next answer takes the place of the last one before the load that is to receive
            // it, so each turn of the loop is one page.
            transport->on("dongtai/hot?", answer);
            feed->beginLoading();
            settle();
            advance(0.5);
            settle();
        }
        EXPECT_EQ(rows(), c.rowsAfter);
        EXPECT_EQ(feed->canLoading(), c.moreAfter);
        std::string pages;
        for (const auto& call : transport->calls()) {
            auto at = call.url().find("dongtai/hot?");
            if (at == std::string::npos)
                continue;
            auto page = call.url().find("page=", at);
            // Cuts out the number between "page=" (5 characters) and the next "&":
            // "page=2&per_page=30" gives "2". It relies on page standing before per_page in the
            // query, since "page=" would also match inside "per_page=".
            pages += (pages.empty() ? "" : " ") + call.url().substr(page + 5, call.url().find('&', page) - page - 5);
            EXPECT_NE(call.url().find("per_page=30"), std::string::npos);
        }
        EXPECT_EQ(pages, c.pagesAsked);
        if (c.emptyText) {
            EXPECT_FALSE(feed->dataEmptyView()->isHidden());
            EXPECT_EQ(feed->dataEmptyView()->titleLabel().text(), *c.emptyText);
            EXPECT_EQ(feed->tableView().numberOfSections(), 0);
        }
        freshCase();
    }
}

// The logged-in user wrote row 1 and not row 0, so the same tap on an author must lead to two
// different places. The opened screens are compared once after three taps, which checks their
// order as well.
TEST_F(HotNewsTest, RowsShowPostsAndTheirTapsOpenWhatTheyShow)
{
    logIn();
    open();
    EXPECT_EQ(shownIds(), "5001 5002 5003 5004 5005 5006");
    EXPECT_TRUE(row(0)->lineView1()->isHidden());
    EXPECT_FALSE(row(1)->lineView1()->isHidden());
    EXPECT_EQ(row(0)->newsCellView()->commentCountLabel()->text(), "12");
    EXPECT_TRUE(row(2)->newsCellView()->actionButton()->isHidden()) << "the official account's post has no actions";
    // The row height is the row's own measure.
    EXPECT_DOUBLE_EQ(feed->tableView().rectForRowAtIndexPath({ 0, 0 }).height(), row(0)->getCellHeight());

    // A row opens the post's detail; a picture the viewer on it; the author his profile, or "me".
    feed->tableView().layoutIfNeeded();
    feed->didSelectRowAtIndexPath(feed->tableView(), { 0, 0 });
    ASSERT_TRUE(kit::ViewQuery::tap(*row(1)->newsCellView()->userInfoClickButton()));
    ASSERT_TRUE(kit::ViewQuery::tap(*row(0)->newsCellView()->userInfoClickButton()));
    EXPECT_EQ(openers->opened, (std::vector<std::string> { "news detail 5001", "my profile", "user profile 2002" }));

    // Post 5004 has four pictures. Tapping index 2 must hand all four to the viewer and start at
    // the third, counted from one: "3/4". The viewer is looked up in the window's views, as the
    // list of opened screens does not take part in this.
    ASSERT_TRUE(kit::ViewQuery::tap(*row(3)->newsCellView()->newsImageView()->imageViews()[2]));
    advance(0.3);
    settle();
    auto viewers = kit::ViewQuery::findViewsOfClass<PresentPictureViewController>(*window);
    ASSERT_EQ(viewers.size(), 1u);
    EXPECT_EQ(viewers[0]->pictures().size(), 4u);
    EXPECT_EQ(viewers[0]->countDispalyLabel()->text(), "3/4");
    viewers[0]->dismissAnimated(false);
}

// Builds the stack by hand instead of calling open(), because a screen that is a UserProfileScreen
// has to lie below the feed. The tap itself must still be taken; it just leads nowhere.
TEST_F(HotNewsTest, AuthorTapInAFeedShownFromAProfileDoesNothing)
{
    struct ProfileScreen : kit::ViewController, UserProfileScreen { };
    auto stack = std::make_shared<BaseNavigationController>(std::make_shared<ProfileScreen>());
    window->setRootViewController(stack);
    feed = std::make_shared<HotNewsViewController>();
    stack->pushViewController(feed, false);
    settle();
    advance(HotNewsViewController::FirstLoadDelay);
    settle();
    advance(0.5);
    settle();
    // An empty feed has no author to tap, so the rows are made sure of before row(0) is used.
    ASSERT_GT(rows(), 0);
    ASSERT_TRUE(kit::ViewQuery::tap(*row(0)->newsCellView()->userInfoClickButton()));
    EXPECT_TRUE(openers->opened.empty());
}

TEST_F(HotNewsTest, ActionSheetRowsAndGatesFollowTheSessionAndThePost)
{
    // Nobody is no session at all, Guest a session with an undefined mobile, User the stock
    // session of 1001.
    enum class Who { Nobody,
        Guest,
        User };
    struct Case {
        const char* name;
        Who who;
        // Picks the kind of post: 0 is by an author not followed, 1 is the user's own, 3 is by a
        // followed author.
        long row;
        std::string rows;
        std::string tap;
        std::vector<std::string> opened;
        std::string alert; // title | message of the confirmation shown
        // The call sent by the tap itself. It stays empty where a confirmation comes first, since
        // this test does not answer it.
        std::string call;
    };
    // The gates differ by action. Reporting goes out without a session. Following and blocking ask
    // a logged-out user to log in. A guest must bind an account to follow or unfollow, yet gets as
    // far as the confirmation when blocking.
    const std::vector<Case> cases = {
        { "logged out follow", Who::Nobody, 0, "关注|举报|屏蔽|取消", "关注", { "login" }, "", "" },
        { "logged out block", Who::Nobody, 0, "关注|举报|屏蔽|取消", "屏蔽", { "login" }, "", "" },
        { "logged out report", Who::Nobody, 0, "关注|举报|屏蔽|取消", "举报", {}, "", "dongtai/report?dongtai_id=5001" },
        { "guest follow", Who::Guest, 0, "关注|举报|屏蔽|取消", "关注", { "guest binding" }, "", "" },
        { "guest unfollow", Who::Guest, 3, "取消关注|举报|屏蔽|取消", "取消关注", { "guest binding" }, "", "" },
        { "guest block", Who::Guest, 0, "关注|举报|屏蔽|取消", "屏蔽", {}, "屏蔽|屏蔽后将不再看到这条动态", "" },
        { "own post", Who::User, 1, "删除|取消", "删除", {}, "删除动态|确定删除这条动态吗？", "" },
        { "own post cancelled", Who::User, 1, "删除|取消", "取消", {}, "", "" },
        { "followed author", Who::User, 3, "取消关注|举报|屏蔽|取消", "取消关注", {}, "取消关注|确定不再关注霜河老球迷吗？", "" },
        { "author not followed", Who::User, 0, "关注|举报|屏蔽|取消", "关注", {}, "", "user/follow?follow_id=2002" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.who == Who::Guest)
            logIn({ { "/username", R"("guest7788")" }, { "/mobile", "undefined" } });
        else if (c.who == Who::User)
            logIn();
        open();
        auto sheet = openSheet(c.row);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(titles(*sheet), c.rows);
        tapSheetRow(*sheet, c.tap);
        EXPECT_EQ(openers->opened, c.opened);
        auto shown = alert();
        EXPECT_EQ(shown ? shown->title().value_or("") + "|" + shown->message().value_or("") : "", c.alert);
        if (shown) {
            EXPECT_EQ(titles(*shown), "取消|确定");
        }
        // Adding up the five action calls catches a wrong or second call, which the check for the
        // expected one alone would miss. "user/follow" does not match "user/unfollow", so nothing
        // counts twice.
        const size_t sent = callsTo("dongtai/report") + callsTo("user/follow") + callsTo("user/unfollow") + callsTo("dongtai/delete") + callsTo("dongtai/block");
        EXPECT_EQ(sent, c.call.empty() ? 0u : 1u);
        if (!c.call.empty()) {
            EXPECT_EQ(callsTo(c.call), 1u);
        }
        freshCase();
    }
}

TEST_F(HotNewsTest, FollowAndUnfollowChangeOnlyThatPostsAuthorAndTellTheOthers)
{
    logIn();
    // A second post by 2002 further down.
    transport->on("dongtai/hot", Answer::file("dongtai/hot@twice"));
    open();
    int told = 0;
    // Declared after the counter, so it is destroyed first and its callback does not outlive the
    // variable it refers to.
    kit::Observations observations;
    observations.observe(NotificationRefreshFollowStatusChanged, [&](const kit::Notification&) { ++told; });
    tapSheetRow(*openSheet(0), "关注");
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(shows("关注成功"));
    advance(2);
    settle();
    // The followed author's post now offers the unfollow; his other post still shows the old state.
    EXPECT_EQ(titles(*openSheet(0)), "取消关注|举报|屏蔽|取消");
    // Index 3 is 取消, which closes the sheet without starting an action before the next one is
    // opened.
    kit::ActionSheet::visibleActionSheets().back()->dismissWithClickedButtonIndex(3, false);
    EXPECT_EQ(titles(*openSheet(6)), "关注|举报|屏蔽|取消");
    kit::ActionSheet::visibleActionSheets().back()->dismissWithClickedButtonIndex(3, false);
    // The unfollow is confirmed first.
    tapSheetRow(*openSheet(0), "取消关注");
    ASSERT_TRUE(alert());
    alert()->tapButtonAtIndex(1);
    settle();
    EXPECT_EQ(callsTo("user/unfollow?follow_id=2002"), 1u);
    EXPECT_EQ(told, 2);
    EXPECT_TRUE(shows("已取消关注"));
    EXPECT_EQ(callsTo("dongtai/hot"), 1u) << "the feed does not reload for its own change";
}

// The post is removed some time after the server's answer, and the list changes in between.
// Deleting 5002 starts at row 1; after the reload 5100 is on top and row 1 holds 5001. Removal by
// a remembered index would take the wrong post, removal by id takes the right one.
TEST_F(HotNewsTest, DeletedOrBlockedPostLeavesOnceTheNoticeHidesFoundByItsId)
{
    struct Case {
        const char* name;
        long row;
        const char* sheetRow;
        const char* call;
        const char* notice;
    };
    const std::vector<Case> cases = {
        { "delete", 1, "删除", "dongtai/delete?dongtai_id=5002", "删除成功" },
        { "block", 0, "屏蔽", "dongtai/block?dongtai_id=5001", "屏蔽成功" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logIn();
        open();
        int deletedTold = 0;
        kit::Observations observations;
        observations.observe(NotificationRefreshNewsDeleted, [&](const kit::Notification&) { ++deletedTold; });
        const std::string id = row(c.row)->newsCellView()->news()->id().value_or("");
        tapSheetRow(*openSheet(c.row), c.sheetRow);
        ASSERT_TRUE(alert());
        alert()->tapButtonAtIndex(1);
        settle();
        EXPECT_EQ(callsTo(c.call), 1u);
        EXPECT_TRUE(shows(c.notice));
        // Both tell the other feeds.
        EXPECT_EQ(deletedTold, 1);

        // Meanwhile a new post reloads the list: the post has moved down by one.
        transport->on("dongtai/hot", Answer::file("dongtai/hot@new"));
        kit::NotificationCenter::defaultCenter().post(NotificationRefreshNewsAdd);
        settle();
        advance(0.5);
        settle();
        EXPECT_EQ(rows(), 7);
        EXPECT_NE(shownIds().find(id), std::string::npos) << "the row stays while the notice shows";

        // Two seconds let the notice run out, and the half second after it covers the removal of
        // the row.
        advance(2);
        settle();
        advance(0.5);
        std::string expected = "5100 5001 5002 5003 5004 5005 5006";
        // Takes the id together with the space behind it: without "5002 " the rest reads "5100
        // 5001 5003 5004 5005 5006". An id at the very end would leave a trailing space.
        expected.erase(expected.find(id), id.size() + 1);
        EXPECT_EQ(shownIds(), expected);
        freshCase();
    }
}

// After an error the feed must be as it was: still six rows, and a sheet that still offers 关注. The
// longer waits let one notice pass before the next action.
TEST_F(HotNewsTest, FailedActionsKeepTheListAndShowTheError)
{
    logIn();
    transport->on("dongtai/delete", Answer::json(Failure));
    transport->on("user/follow", Answer::json(Failure));
    open();
    tapSheetRow(*openSheet(1), "删除");
    alert()->tapButtonAtIndex(1);
    settle();
    EXPECT_TRUE(shows("服务器忙"));
    advance(3);
    settle();
    EXPECT_EQ(rows(), 6);
    tapSheetRow(*openSheet(0), "关注");
    EXPECT_TRUE(shows("服务器忙"));
    advance(3);
    settle();
    EXPECT_EQ(titles(*openSheet(0)), "关注|举报|屏蔽|取消");
    kit::ActionSheet::visibleActionSheets().back()->dismissWithClickedButtonIndex(3, false);
}

TEST_F(HotNewsTest, ReloadsOnANewPostAlwaysAndOnOtherChangesOnlyWhileHidden)
{
    struct Case {
        const char* notification;
        size_t whileShown;
        size_t whileHidden;
    };
    const std::vector<Case> cases = {
        { NotificationRefreshNewsAdd, 1, 1 },
        { NotificationRefreshFollowStatusChanged, 0, 1 },
        { NotificationRefreshNewsDeleted, 0, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notification);
        open();
        // Counted as differences, because opening the feed has already sent one call and the
        // reload while shown may add another.
        const size_t before = callsTo("dongtai/hot");
        kit::NotificationCenter::defaultCenter().post(c.notification);
        settle();
        EXPECT_EQ(callsTo("dongtai/hot") - before, c.whileShown);
        advance(0.5);
        settle();
        auto* navigation = feed->navigationController();
        // Any screen pushed over the feed makes it hidden. The same notification is then posted
        // again, so both states are tried on one feed.
        navigation->pushViewController(std::make_shared<kit::ViewController>(), false);
        settle();
        const size_t hidden = callsTo("dongtai/hot");
        kit::NotificationCenter::defaultCenter().post(c.notification);
        settle();
        EXPECT_EQ(callsTo("dongtai/hot") - hidden, c.whileHidden);
        advance(0.5);
        settle();
        navigation->popViewControllerAnimated(false);
        settle();
        freshCase();
    }
}

}
