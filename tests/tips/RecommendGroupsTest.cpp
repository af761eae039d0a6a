/*
 * Checks the lists that group tips by match: one's own, the bought ones and another user's. They
 * share a base controller, so the fixture opens any of them the same way and reads the result
 * through small helpers for sections, rows, headers and the pushed detail. The flow runs from a
 * scripted answer through the grouped table to a tap, which opens the detail at once or offers the
 * tip for sale first. Session and scripted answers must be in place before a list opens, because
 * opening it sends the first request. Logouts are tested at the end of the flow, against tips the
 * test still holds.
 */
#include "kit/base/Localization.h"
#include "kit/base/NotificationCenter.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/NavigationController.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResRecommendDetail.h"
#include "service/models/ResUser.h"
#include "service/models/ResUserSession.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "tips/MyBuyRecommendViewController.h"
#include "tips/MyPostRecommendViewController.h"
#include "tips/MyRecommendTableViewCell.h"
#include "tips/RecommendDetailViewController.h"
#include "tips/UserRecommendViewController.h"
#include "ui/races/RaceTableSectionHeaderView.h"

#include <gtest/gtest.h>

namespace {

using Answer = kit::ScriptedTransport::Answer;

// user/jingcai.json: one's own tips 3101 (match 2201, settled 10), 3102 (2202, live, not settled),
// 3103 (2201, -10); "total" 4. @page2: 3104 on 2201. @his: user 2002's tips, 3201 charged on the live
// 2202 and withheld, 3202 charged and bought, 3203 charged on the finished 2201, 3204 free on 2203.
// user/jingcai/buy_list.json: three bought tips on 2201, 2202, 2201.

class RecommendGroupsTest : public testsupport::ScreenTest {
protected:
    // The list is kept as its base type, which lets the helpers below work for all three kinds.
    // They read this member, so open has to come first.
    void open(std::shared_ptr<RecommendGroupsViewController> screen)
    {
        list = std::move(screen);
        keep(list);
        show(list);
        settle();
        advance(0.5);
        settle();
    }
    // The list's load-more footer, as a user who scrolled to the end asks for more.
    void pullAtTheBottom(kit::TableView& table)
    {
        table.layoutIfNeeded();
        // The offset puts the end of the content at the bottom edge: content 900 high in a frame
        // of 600 gives 300. Content shorter than the frame would give a negative number, which max
        // turns into 0.
        table.setContentOffset({ 0, std::max(0.0, table.contentSize().height - table.frame().height()) });
        // Loading starts only if the list says there is more, so a pull on a complete list sends
        // nothing and the call count shows it.
        if (list->canLoading())
            list->beginLoading();
        settle();
        advance(0.5);
        settle();
    }
    // One number per section, its row count: {2, 1} is two matches, the first with two tips. An
    // empty result means no sections at all, not sections without rows.
    std::vector<long> shape()
    {
        std::vector<long> rows;
        for (long s = 0; s < list->tableView().numberOfSections(); ++s)
            rows.push_back(list->tableView().numberOfRowsInSection(s));
        return rows;
    }
    std::shared_ptr<MyRecommendTableViewCell> row(long section, long index)
    {
        // Layout comes first so that the table has built its cells. The result is null when there
        // is no such cell or it is of another class, and the tests use it unchecked, so ask only
        // for rows that shape has confirmed.
        list->tableView().layoutIfNeeded();
        return std::dynamic_pointer_cast<MyRecommendTableViewCell>(list->tableView().cellForRowAtIndexPath({ section, index }));
    }
    std::string header(long section)
    {
        list->tableView().layoutIfNeeded();
        auto view = std::dynamic_pointer_cast<RaceTableSectionHeaderView>(list->tableView().headerViewForSection(section));
        return view ? view->leagueNameLabel()->text().value_or("") : "<none>";
    }
    // Null while the list itself is on top, so a non-null result also proves that a detail was
    // pushed.
    RecommendDetailViewController* pushedDetail() { return dynamic_cast<RecommendDetailViewController*>(list->navigationController()->topViewController()); }

    std::shared_ptr<RecommendGroupsViewController> list;
};

TEST_F(RecommendGroupsTest, TipsGroupByMatchAcrossPagesUnderTheirHeaders)
{
    NetworkManager::manager().setSession(makeSession("1001"));
    // Only page 2 is scripted here; the first page comes from the stored answer for this request.
    transport->on("?page=2&", Answer::file("user/jingcai@page2"));
    open(std::make_shared<MyPostRecommendViewController>());
    EXPECT_EQ(callsTo("user/jingcai?page=1&per_page=30"), 1u);
    // A, B, A: two sections, A with two rows, the second closing the group.
    EXPECT_EQ(shape(), (std::vector<long> { 2, 1 }));
    EXPECT_EQ(header(0), "东屿超级联赛 - 东屿流浪者 v 岚湾竞技 - 11/13 16:10");
    EXPECT_EQ(header(1), "岚湾甲级联赛 - 北原体育 v 珊瑚城 - 11/14 20:30");
    EXPECT_FALSE(row(0, 0)->isLastRow());
    EXPECT_TRUE(row(0, 1)->isLastRow());
    EXPECT_TRUE(row(1, 0)->isLastRow());
    // The own list shows every pick and result, the live match's too.
    EXPECT_FALSE(row(0, 0)->recommendDetailView()->resultLabel()->isHidden());
    // Tip 3102 is not settled yet, so its result label has nothing to say.
    EXPECT_EQ(row(1, 0)->recommendDetailView()->resultLabel()->text(), "");
    // Three tips of a total of four have arrived, so the list must still offer to load.
    EXPECT_TRUE(list->canLoading());

    // Page 2 brings another tip of match A: it joins A's section, not a new one.
    pullAtTheBottom(list->tableView());
    EXPECT_EQ(callsTo("?page=2&"), 1u);
    // Tip 3104 belongs to match 2201, so {2, 1} becomes {3, 1}. The row that used to close the
    // group must give up its last-row look to the new one.
    EXPECT_EQ(shape(), (std::vector<long> { 3, 1 }));
    EXPECT_FALSE(row(0, 1)->isLastRow());
    EXPECT_TRUE(row(0, 2)->isLastRow());
}

TEST_F(RecommendGroupsTest, EachListSaysItsOwnEmptyTitle)
{
    struct Case {
        const char* name;
        // A factory instead of a finished screen, so the controller is created only after the
        // session and the answer of its case are set.
        std::function<std::shared_ptr<RecommendGroupsViewController>()> make;
        const char* path;
        const char* file;
        const char* key;
    };
    const Case cases[] = {
        { "posted", [] { return std::make_shared<MyPostRecommendViewController>(); }, "user/jingcai", "user/jingcai@empty", "recommend_no_post" },
        { "bought", [] { return std::make_shared<MyBuyRecommendViewController>(); }, "user/jingcai/buy_list", "user/jingcai/buy_list@empty", "recommend_no_buy" },
        { "another user's", [] {
             auto his = std::make_shared<UserRecommendViewController>();
             his->setUserId("2002");
             return his;
         },
            "user/jingcai", "user/jingcai@empty", "recommend_no_post_his" },
    };
    for (const auto& c : cases) {
        // Set inside the loop because each round starts over after freshCase.
        NetworkManager::manager().setSession(makeSession("1001"));
        transport->on(c.path, Answer::file(c.file));
        open(c.make());
        EXPECT_TRUE(shape().empty()) << c.name;
        EXPECT_TRUE(shows(kit::localizedString(c.key))) << c.name;
        freshCase();
    }
}

TEST_F(RecommendGroupsTest, OwnAndBoughtTipsOpenAtOnce)
{
    NetworkManager::manager().setSession(makeSession("1001"));
    open(std::make_shared<MyPostRecommendViewController>());
    ASSERT_TRUE(kit::ViewQuery::tap(*row(1, 0)->recommendDetailView()->leftContentView()));
    settle();
    ASSERT_TRUE(pushedDetail());
    // The user is the author of their own tips.
    EXPECT_EQ(pushedDetail()->recommendDetail()->owner()->userName(), "fan1001");
    freshCase();

    NetworkManager::manager().setSession(makeSession("1001"));
    open(std::make_shared<MyBuyRecommendViewController>());
    EXPECT_EQ(callsTo("user/jingcai/buy_list?page=1"), 1u);
    EXPECT_EQ(shape(), (std::vector<long> { 2, 1 }));
    EXPECT_FALSE(row(0, 0)->recommendDetailView()->photoImageView()->isHidden());
    // A tap on the author goes to the profile opener and leaves the list on top, which is why the
    // next tap can still reach a row.
    ASSERT_TRUE(kit::ViewQuery::tap(*row(0, 0)->recommendDetailView()->userInfoClickButton()));
    EXPECT_EQ(openers->opened, (std::vector<std::string> { "user profile 2002" }));
    ASSERT_TRUE(kit::ViewQuery::tap(*row(1, 0)->recommendDetailView()->leftContentView()));
    settle();
    ASSERT_TRUE(pushedDetail());
    // Match 2202 comes second in the answer and forms the second section, so row (1, 0) is the
    // second bought tip, not the third.
    EXPECT_EQ(pushedDetail()->recommendDetail()->id(), "3302");
}

TEST_F(RecommendGroupsTest, AnotherUsersChargedTipsStayClosedUntilBoughtOrFinished)
{
    NetworkManager::manager().setSession(makeSession("1001"));
    // Replaces the stored answer for one's own tips: both lists ask the same path, and the user_id
    // checked below tells them apart.
    transport->on("user/jingcai", Answer::file("user/jingcai@his"));
    auto his = std::make_shared<UserRecommendViewController>();
    his->setUserId("2002");
    auto author = std::make_shared<ResUser>();
    author->setUserId("2002");
    author->setUserName("北湾看球人");
    his->setUser(author);
    open(his);
    EXPECT_EQ(callsTo("user/jingcai?page=1&per_page=30&"), 1u);
    EXPECT_EQ(callsTo("user_id=2002"), 1u);
    // 2202 (live): 3201 withheld, 3202 bought; 2201 (finished): 3203; 2203 (not begun): 3204 free.
    ASSERT_EQ(shape(), (std::vector<long> { 2, 1, 1 }));
    // The full text of the pick label while a tip is closed; comparing against it tells closed
    // rows from open ones.
    const std::string need = "竞猜：" + kit::localizedString("recommend_need_charge");
    EXPECT_EQ(row(0, 0)->recommendDetailView()->yazhuContentLabel()->text(), need);
    EXPECT_NE(row(0, 1)->recommendDetailView()->yazhuContentLabel()->text(), need);
    EXPECT_NE(row(1, 0)->recommendDetailView()->yazhuContentLabel()->text(), need);
    EXPECT_FALSE(row(1, 0)->recommendDetailView()->resultLabel()->isHidden());
    EXPECT_TRUE(row(0, 0)->recommendDetailView()->resultLabel()->isHidden());

    // The finished match's charged tip opens at once, with the listed user as its author.
    ASSERT_TRUE(kit::ViewQuery::tap(*row(1, 0)->recommendDetailView()->leftContentView()));
    settle();
    ASSERT_TRUE(pushedDetail());
    // This compares pointers: the detail must carry the very user object given to the list, not an
    // equal one built from the answer.
    EXPECT_EQ(pushedDetail()->recommendDetail()->owner(), author);
    list->navigationController()->popViewControllerAnimated(false);
    settle();

    // The closed one is offered, bought, and then shows its pick.
    transport->on("jingcai/buy", Answer::json(R"({"result":"ok","coin":70,"jingcai":{"id":"3201","type":"rangfen","yazhu":"gt","pankou":"-0.5","peilv":"1.95","shoufei_coin":"30","can_view_jingcai":1}})"));
    ASSERT_TRUE(kit::ViewQuery::tap(*row(0, 0)->recommendDetailView()->leftContentView()));
    settle();
    auto alerts = kit::AlertView::visibleAlertViews();
    ASSERT_EQ(alerts.size(), 1u);
    // Button 1 is the one that confirms; the purchase request below shows that it was sent.
    alerts.front()->tapButtonAtIndex(1);
    settle();
    EXPECT_EQ(callsTo("jingcai/buy?jingcai_id=3201"), 1u);
    ASSERT_TRUE(pushedDetail());
    // The row is read while the detail is still on top, so the purchase has to reach the list
    // without a reload. The answer's -0.5 and 1.95 appear behind the host's name.
    EXPECT_EQ(row(0, 0)->recommendDetailView()->yazhuContentLabel()->text(), "竞猜：" + kit::localizedString("race_host") + " -0.5 (1.95)");

    // A logout takes back what this user bought and reloads the list as the service answers now.
    list->navigationController()->popViewControllerAnimated(false);
    settle();
    // The count is taken before the logout so that only the reload adds to it. The question mark
    // ends the path and keeps buy_list requests out.
    const size_t loads = callsTo("user/jingcai?");
    // Holding the tip itself allows checking it after the reload has replaced the rows. Row (0, 1)
    // is 3202, bought before the list was opened.
    auto bought = row(0, 1)->recommendDetailView()->recommendDetail();
    NetworkManager::manager().setSession(nullptr);
    // Checked before settle: the right to view ends together with the session, not when the reload
    // answers.
    EXPECT_FALSE(bought->canView());
    settle();
    EXPECT_EQ(callsTo("user/jingcai?"), loads + 1);
}

}

namespace {

TEST_F(RecommendGroupsTest, ALogoutEmptiesOnesOwnBoughtTipsAndAsksForNothing)
{
    NetworkManager::manager().setSession(makeSession("1001"));
    open(std::make_shared<MyBuyRecommendViewController>());
    ASSERT_EQ(shape(), (std::vector<long> { 2, 1 }));
    // The tip is held here because its row is gone after the logout and could not be asked any
    // more.
    auto bought = row(0, 0)->recommendDetailView()->recommendDetail();
    const size_t loads = callsTo("user/jingcai/buy_list?");
    NetworkManager::manager().setSession(nullptr);
    settle();
    EXPECT_FALSE(bought->canView());
    EXPECT_TRUE(shape().empty());
    // Bought tips belong to a session, so unlike the other user's list this one is emptied and the
    // count stays the same.
    EXPECT_EQ(callsTo("user/jingcai/buy_list?"), loads);
}

}
