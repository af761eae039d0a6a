// The rank lists against the whole stand-in over loopback, with the real libcurl transport: the
// professional list switched to the month, the wealth list paged once, and a tipster followed.
#include "kit/ui/TableViewCell.h"
#include "service/NetworkManager.h"
#include "service/models/ResUser.h"
#include "service/models/ResUserSession.h"
#include "tests/standin/ScreenEndToEndTest.h"
#include "tests/standin/WorldReads.h"
#include "tests/support/ViewQuery.h"
#include "tips/PrefessionalRankListViewController.h"
#include "tips/RankListContentViewController.h"
#include "tips/RankListRateCell.h"
#include "ui/BaseNavigationController.h"
#include "ui/SingleChooseView.h"

#include <gtest/gtest.h>

namespace {

class RankListsEndToEndTest : public standintest::ScreenEndToEndTest {
protected:
    // More users than one page of a ranking holds.
    static constexpr int Users = 130;

    RankListsEndToEndTest() { m_userCount = Users; }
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
