/*
 * Runs the ranking screens against scripted answers and checks the requests they send, the rows
 * they show and how they react to follows, sessions and taps. A test usually registers its answers
 * and session first, then calls open, since opening already sends the first request. After that it
 * reads the rows through the fixture's helpers and the requests from the transport's record of
 * calls. Tests that run several cases call freshCase between them, because their expectations
 * count requests from the start of the case.
 */
#include "tips/PrefessionalRankListViewController.h"

#include "kit/base/NotificationCenter.h"
#include "kit/ui/Image.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResUser.h"
#include "service/models/ResUserSession.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "tips/LoserRankListViewController.h"
#include "tips/RankListRateCell.h"
#include "tips/RankListSectionHeaderView.h"
#include "tips/RankRateCellView.h"
#include "tips/RankWealthCellView.h"
#include "tips/WealthRankListViewController.h"

#include <gtest/gtest.h>

namespace {

using Answer = kit::ScriptedTransport::Answer;

// paihang/zhuanjia.json: eight tipsters 2001..2008 (2002 and 2006 followed, 2003 is the official
// "VOdodu"); week figures 12 tips, 78.5% and 80% for the first; "total" 8. paihang/caifu.json:
// eight users by coins, 2201 first with 98000. paihang/mingdeng.json: six tipsters 2101..2106.

// A page of `count` ranked users with ids from `first`, with the answer's "total".
Answer rankPage(int first, int count, int total)
{
    // rankPage(201, 50, 250) gives the ids 201 to 250. A count of 0 skips the loop and leaves a
    // page without users that still states its total, which is how the paging test ends its list.
    testsupport::JsonChanges changes { { "/total", std::to_string(total) } };
    for (int i = first; i < first + count; ++i) {
        std::string id = std::to_string(i);
        // In a JSON Pointer "-" names the place after an array's last element, so each change
        // appends a user and the ids stay in rising order.
        changes.push_back({ "/users/-", R"({"user":{"user_id":")" + id + R"(","username":"U)" + id + R"("},"week_cnt":"1"})" });
    }
    return testsupport::answerWith("paihang/zhuanjia@empty", changes);
}

// The error text is what the failed follow below is expected to show to the user.
const char* const Failure = R"({"result":"failure","status":500,"error":"服务器忙"})";

// Holds the screen under test in `list`; the helpers read from it, so they need an earlier call to
// open.
class RankListTest : public testsupport::ScreenTest {
protected:
    // Hides ScreenTest's own open. It replaces `list`, so one test can open several screens in
    // turn, and moves time on by half a second between two rounds of settling before the test
    // looks at the rows.
    void open(std::shared_ptr<PrefessionalRankListViewController> screen)
    {
        list = std::move(screen);
        keep(list);
        show(list);
        settle();
        advance(0.5);
        settle();
    }
    // The layout pass comes first so that the cells match the latest data. The result is null for
    // a cell of another class, and the callers dereference it at once, so ask for rows that have a
    // cell.
    std::shared_ptr<RankListRateCell> row(long index)
    {
        list->tableView().layoutIfNeeded();
        return std::dynamic_pointer_cast<RankListRateCell>(list->tableView().cellForRowAtIndexPath({ 0, index }));
    }
    // The cast is unchecked: it fits lists whose cells hold a RankRateCellView, as the
    // professional and loser lists do. The wealth list has RankWealthCellView, and its test casts
    // for itself.
    RankRateCellView& rates(long index) { return static_cast<RankRateCellView&>(*row(index)->rateCellView()); }
    // The sections are asked for first because a ranking without users has none, and then there is
    // no section 0 to count.
    long rows() { return list->tableView().numberOfSections() ? list->tableView().numberOfRowsInSection(0) : 0; }
    // The paging and period parameters of every call to `path` so far, in order, "|" apart.
    std::string queries(const std::string& path)
    {
        std::string out;
        for (const auto& call : transport->calls()) {
            const auto& url = call.url();
            // The "?" keeps a longer path that merely starts with the same words from matching.
            auto at = url.find(path + "?");
            if (at == std::string::npos)
                continue;
            std::string query = url.substr(at + path.size() + 1);
            std::string kept;
            size_t start = 0;
            // Cuts the query at each "&". With "page=1&x=2&week=1" the pairs start at 0, 7 and 11,
            // and "page=1&week=1" is kept. The condition allows start to equal the size, where
            // substr gives an empty string, so a trailing "&" ends the loop cleanly through the
            // npos break.
            while (start <= query.size()) {
                auto end = query.find('&', start);
                auto pair = query.substr(start, end == std::string::npos ? std::string::npos : end - start);
                auto key = pair.substr(0, pair.find('='));
                // Pairs keep the order they have in the address, so expectations must follow it:
                // "month" stands before "page", "quarter" and "week" after "per_page".
                if (key == "page" || key == "per_page" || key == "week" || key == "month" || key == "quarter")
                    kept += (kept.empty() ? "" : "&") + pair;
                if (end == std::string::npos)
                    break;
                start = end + 1;
            }
            out += (out.empty() ? "" : "|") + kept;
        }
        return out;
    }
    // The result of the tap is not checked, since one test deliberately taps the button while it
    // is disabled.
    void tapFollow(long index)
    {
        kit::ViewQuery::tap(*row(index)->rateCellView()->followButton());
        settle();
    }

    std::shared_ptr<PrefessionalRankListViewController> list;
};

TEST_F(RankListTest, RowsShowRankColoursAvatarsAndTheWeekFiguresUnderAColumnHeader)
{
    open(std::make_shared<PrefessionalRankListViewController>());
    EXPECT_EQ(queries("paihang/zhuanjia"), "page=1&per_page=100&week=1");
    ASSERT_EQ(rows(), 8);
    // The colours of rows 0 to 3 in order; the label shows the row index plus one.
    const char* colours[] = { "FF7224", "FF9E24", "F3B971", "B4B6B8" };
    for (long r = 0; r < 4; ++r) {
        EXPECT_EQ(rates(r).rankLabel()->text(), std::to_string(r + 1));
        EXPECT_EQ(rates(r).rankLabel()->textColor(), kit::Color::colorWithHexRGB(colours[r])) << r;
    }
    EXPECT_EQ(row(0)->backgroundColor(), kit::Color::whiteColor());
    EXPECT_EQ(row(1)->backgroundColor(), kit::Color::colorWithHexRGB("F6F7F8"));
    EXPECT_EQ(rates(0).raceCountLabel()->text(), "竞猜12场");
    EXPECT_EQ(rates(0).winRateLabel()->text(), "78.5%");
    EXPECT_EQ(rates(0).returnRateLabel()->text(), "80%");
    // Default photos load nothing; the followed user's button shows it; the official account has none.
    EXPECT_EQ(rates(0).photoImageView()->image(), kit::Image::imageNamed("avatar_default"));
    EXPECT_FALSE(rates(0).followButton()->isSelected());
    EXPECT_TRUE(rates(1).followButton()->isSelected());
    EXPECT_EQ(rates(1).followButton()->currentImage(), kit::Image::imageNamed("follow_activity"));
    EXPECT_TRUE(rates(2).followButton()->isHidden());
    EXPECT_FALSE(rates(0).followButton()->isHidden());
    // The long name stops at the win-rate column.
    auto& longName = rates(4);
    // The 0.01 leaves room for floating-point rounding in the layout.
    EXPECT_LE(longName.nameLabel()->frame().maxX(), longName.winRateLabel()->frame().x() + 0.01);
    auto header = std::dynamic_pointer_cast<RankListSectionHeaderView>(list->tableView().headerViewForSection(0));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->label3()->text(), "胜率");
    EXPECT_EQ(header->label4()->text(), "回报率");
    // The answer's total of 8 fits into the first page of 100, so nothing more is offered.
    EXPECT_FALSE(list->canLoading());
}

TEST_F(RankListTest, EachPeriodAsksWithItsFlagAndShowsItsOwnFigures)
{
    // `index` goes to setChooseIndex, `flag` is the query expected from it and the last three are
    // the first row's labels.
    struct Case {
        long index;
        const char* flag;
        const char* count;
        const char* win;
        const char* back;
    } cases[] = {
        { 1, "month=1&page=1&per_page=100", "竞猜40场", "73.5%", "60%" },
        { 2, "page=1&per_page=100&quarter=1", "竞猜120场", "70.5%", "45%" },
        { 0, "page=1&per_page=100&week=1", "竞猜12场", "78.5%", "80%" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        open(std::make_shared<PrefessionalRankListViewController>());
        // Index 0 asks for the week, which the list has already loaded on opening, and a second
        // request is expected all the same: the query then appears twice in the record.
        list->setChooseIndex(c.index);
        settle();
        EXPECT_EQ(queries("paihang/zhuanjia"), std::string("page=1&per_page=100&week=1|") + c.flag);
        EXPECT_EQ(rates(0).raceCountLabel()->text(), c.count);
        EXPECT_EQ(rates(0).winRateLabel()->text(), c.win);
        EXPECT_EQ(rates(0).returnRateLabel()->text(), c.back);
        freshCase();
    }
}

TEST_F(RankListTest, TheWealthAndLoserListsAskTheirOwnRankings)
{
    open(std::make_shared<WealthRankListViewController>());
    // Unlike the other rankings, this one sends no period parameter.
    EXPECT_EQ(queries("paihang/caifu"), "page=1&per_page=100");
    auto& wealth = static_cast<RankWealthCellView&>(*row(0)->rateCellView());
    EXPECT_EQ(wealth.coinCountLabel()->text(), "98000");
    EXPECT_LE(wealth.nameLabel()->frame().maxX(), wealth.coinIconView()->frame().x() + 0.01);
    EXPECT_TRUE(static_cast<RankWealthCellView&>(*row(2)->rateCellView()).followButton()->isHidden());
    auto header = std::dynamic_pointer_cast<RankWealthSectionHeaderView>(list->tableView().headerViewForSection(0));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->label3()->text(), "财富");
    // The wealth header must be a class apart, not one derived from the rate header, so this cast
    // has to fail.
    EXPECT_FALSE(std::dynamic_pointer_cast<RankListSectionHeaderView>(header));
    freshCase();

    open(std::make_shared<LoserRankListViewController>());
    EXPECT_EQ(queries("paihang/mingdeng"), "page=1&per_page=100&week=1");
    EXPECT_EQ(rows(), 6);
    // The losers' cells are rate cells too, so rates() works here, and the return rate may be
    // negative.
    EXPECT_EQ(rates(0).returnRateLabel()->text(), "-80%");
}

TEST_F(RankListTest, PagesOfAHundredUntilAPageComesBackEmpty)
{
    // `pulls` is how often more is asked for after opening, `asked` the page numbers requested,
    // separated by spaces. In the second case three pulls after the first load make four requests,
    // and the rows grow by 100, 100, 50 and 0 to 250.
    struct Case {
        const char* name;
        std::vector<Answer> pages;
        int pulls;
        const char* asked;
        long rows;
        bool offersMore;
        bool showsEmpty;
    } cases[] = {
        { "a total of at most 100 is one page", { rankPage(1, 100, 100) }, 0, "1", 100, false, false },
        { "a total of 250 asks until page 4 is empty", { rankPage(1, 100, 250), rankPage(101, 100, 250), rankPage(201, 50, 250), rankPage(0, 0, 250) }, 3, "1 2 3 4", 250, false, false },
        { "no user at all", { Answer::file("paihang/zhuanjia@empty") }, 0, "1", 0, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Several answers for one path are expected to be used up in the order given, one for each
        // request.
        for (const auto& answer : c.pages)
            transport->on("paihang/zhuanjia", answer);
        open(std::make_shared<PrefessionalRankListViewController>());
        for (int i = 0; i < c.pulls; ++i) {
            // Called without asking canLoading first, so the number of requests depends on `pulls`
            // alone.
            list->beginLoading();
            settle();
            advance(0.5);
        }
        std::string asked;
        for (const auto& call : transport->calls()) {
            // 22 is the length of "paihang/zhuanjia?page=", so the substring runs from the page
            // number up to the next "&". This needs page to be the first parameter and another one
            // to follow it.
            auto at = call.url().find("paihang/zhuanjia?page=");
            if (at != std::string::npos)
                asked += (asked.empty() ? "" : " ") + call.url().substr(at + 22, call.url().find('&', at) - at - 22);
        }
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(rows(), c.rows);
        // An empty ranking drops its section altogether instead of keeping one with no rows.
        EXPECT_EQ(list->tableView().numberOfSections(), c.rows ? 1 : 0);
        EXPECT_EQ(list->canLoading(), c.offersMore);
        EXPECT_EQ(list->dataEmptyView()->isHidden(), !c.showsEmpty);
        if (c.showsEmpty) {
            EXPECT_TRUE(shows("暂无数据"));
        }
        freshCase();
    }
}

// The outcomes of a follow (gates, refusals) are UserFollowSwitch's; here its wiring to the rows.
TEST_F(RankListTest, AFollowButtonFollowsItsRowsUserWithoutReloadingTheRanking)
{
    NetworkManager::manager().setSession(makeSession("1001"));
    transport->on("user/follow", Answer::json(R"({"result":"ok"})"));
    int changes = 0;
    // The lambda counts into a local variable by reference, so the observer has to be removed
    // before the test returns.
    auto token = kit::NotificationCenter::defaultCenter().addObserver(nullptr, NotificationRefreshFollowStatusChanged, nullptr, [&](const kit::Notification&) { ++changes; });
    open(std::make_shared<PrefessionalRankListViewController>());
    tapFollow(0);
    settle();
    EXPECT_EQ(callsTo("user/follow"), 1u);
    EXPECT_NE(transport->lastCall().url().find("follow_id=2001"), std::string::npos);
    // With a session in place the follow goes straight to the service and opens no other screen.
    EXPECT_TRUE(openers->opened.empty());
    EXPECT_TRUE(rates(0).followButton()->isSelected());
    EXPECT_EQ(changes, 1);
    // The list's own follow does not reload it.
    EXPECT_EQ(callsTo("paihang/zhuanjia"), 1u);
    token.remove();
}

TEST_F(RankListTest, AFailedFollowPutsBackItsOwnUserEvenAfterTheRowsMoved)
{
    NetworkManager::manager().setSession(makeSession("1001"));
    // The refusal arrives two seconds late, which leaves time to tap again and reload the ranking
    // while the request is still running.
    transport->on("user/unfollow", Answer::json(Failure).after(2));
    open(std::make_shared<PrefessionalRankListViewController>());
    // 2002 is followed: the tap unfollows at once.
    tapFollow(1);
    // The button changes before the service has answered and stays disabled until then, which is
    // what stops the second tap.
    EXPECT_FALSE(rates(1).followButton()->isSelected());
    EXPECT_FALSE(rates(1).followButton()->isEnabled());
    // A second tap while the request runs sends nothing and changes nothing.
    tapFollow(1);
    EXPECT_EQ(callsTo("user/unfollow"), 1u);
    EXPECT_EQ(callsTo("user/follow?"), 0u);
    EXPECT_FALSE(rates(1).followButton()->isSelected());
    // Meanwhile the ranking reloads with other users in that row.
    transport->on("paihang/zhuanjia", rankPage(3001, 5, 5));
    list->beginRefresh();
    settle();
    // rankPage starts at 3001, so row 1 now belongs to 3002. The checks after it mean something
    // only if the row really has changed its user.
    ASSERT_EQ(rates(1).user()->userId(), "3002");
    advance(2);
    settle();
    // The failure restores 2002's record, and not the row that now shows 3002.
    EXPECT_FALSE(rates(1).followButton()->isSelected());
    EXPECT_TRUE(shows("服务器忙"));
    // With the first ranking back, 2002 stands in row 1 again and must show as followed, since the
    // unfollow failed.
    transport->on("paihang/zhuanjia", Answer::file("paihang/zhuanjia"));
    list->beginRefresh();
    settle();
    EXPECT_TRUE(rates(1).followButton()->isSelected());
}

TEST_F(RankListTest, RowTapsOpenTheOwnOrAnotherUsersProfile)
{
    NetworkManager::manager().setSession(makeSession("2002"));
    open(std::make_shared<PrefessionalRankListViewController>());
    // 2002 is now the signed-in user, and nobody gets a button to follow themselves.
    EXPECT_TRUE(rates(1).followButton()->isHidden());
    // The openers record what would be opened, so the list stays in place for the second tap.
    kit::ViewQuery::tap(*row(0));
    kit::ViewQuery::tap(*row(1));
    settle();
    EXPECT_EQ(openers->opened, (std::vector<std::string> { "user profile 2001", "my profile" }));
}

TEST_F(RankListTest, FollowChangesReloadOnlyAHiddenListAndANewSessionAlways)
{
    open(std::make_shared<PrefessionalRankListViewController>());
    kit::NotificationCenter::defaultCenter().post(NotificationRefreshFollowStatusChanged);
    settle();
    EXPECT_EQ(callsTo("paihang/zhuanjia"), 1u);
    // Tells the screen that it has disappeared while the test still holds it, so it can go on
    // receiving notices.
    list->beginAppearanceTransition(false, false);
    list->endAppearanceTransition();
    kit::NotificationCenter::defaultCenter().post(NotificationRefreshFollowStatusChanged);
    settle();
    EXPECT_EQ(callsTo("paihang/zhuanjia"), 2u);
    // The list is still off screen here. Together the steps bring the count of requests from 1 to
    // 2 for the follow notice and to 3 for the session.
    NetworkManager::manager().setSession(makeSession("1001"));
    settle();
    EXPECT_EQ(callsTo("paihang/zhuanjia"), 3u);
}

}
