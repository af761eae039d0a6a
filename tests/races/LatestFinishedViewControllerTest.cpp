/*
 * Checks the list of finished matches from its request to its cells: how rows are grouped, what a
 * finished row displays, what is reported to analytics and what a tap opens. The fixture fixes the
 * sort order and registers the recorded answer before open() creates the screen, and cellAt() then
 * reads the laid-out cells.
 */
#include "races/LatestFinishedViewController.h"

#include "kit/base/Localization.h"
#include "kit/services/AnalyticsReporter.h"
#include "service/KXConfigManager.h"
#include "tests/support/RaceRows.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "ui/ColorAdditional.h"
#include "ui/races/RaceTableCellEventGraphView.h"
#include "ui/races/RaceTableViewCell.h"

#include <gtest/gtest.h>

namespace {

using Answer = kit::ScriptedTransport::Answer;

// diary@finished.json: four finished matches, 3201 赤岭 3:1 (赤岭超; cards 2 yellow host, 1 red guest),
// 3202 金沙 0:0 (金沙甲), 3203 湖东体育 1:2 (赤岭超, no opening odds), 3204 临风 2:2 (金沙甲); "total" 4.
class LatestFinishedViewControllerTest : public testsupport::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The order lives in a shared instance and the first test switches it to ByTime, so each
        // test sets its own starting point.
        KXConfigManager::sharedInstance().setRaceSortBy(RaceSortOrder::ByLeague);
        transport->on("diary", Answer::file("diary@finished"));
    }
    void open()
    {
        list = std::make_shared<LatestFinishedViewController>();
        ScreenTest::open(list);
        settle();
        advance(0.5);
    }
    // Lays the table out first so that its cells exist. The cast yields null for a missing cell or
    // one of another type, so a wrong index crashes callers that dereference the result unchecked.
    std::shared_ptr<RaceTableViewCell> cellAt(long section, long row)
    {
        list->tableView().layoutIfNeeded();
        return std::dynamic_pointer_cast<RaceTableViewCell>(list->tableView().cellForRowAtIndexPath({ section, row }));
    }

    std::shared_ptr<LatestFinishedViewController> list;
};

TEST_F(LatestFinishedViewControllerTest, ItAsksForTheLastFinishedAndShowsFinalScoresCardsAndTimeLines)
{
    open();
    ASSERT_EQ(callsTo("v3/diary?"), 1u);
    EXPECT_NE(transport->lastCall().url().find("v3/diary?last=1&page=1&per_page=30"), std::string::npos) << transport->lastCall().url();
    // Matches 3201 and 3203 share a league and form the first section; 3202 and 3204 form the
    // second.
    EXPECT_EQ(testsupport::shownRows(list->tableView()), "赤岭 湖东体育 | 金沙 临风");

    auto first = cellAt(0, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->statusLabel()->text(), "全");
    EXPECT_EQ(first->statusLabel()->textColor(), ColorAdditional::tableCellTextGrayColor());
    EXPECT_EQ(first->hostScoreLabel()->text(), "3");
    EXPECT_EQ(first->guestScoreLabel()->text(), "1");
    EXPECT_EQ(first->hostCornerLabel()->text(), "7");
    EXPECT_EQ(first->hostYellowCardLabel()->text(), "2");
    // A side without cards shows an empty text, not "0".
    EXPECT_EQ(first->guestYellowCardLabel()->text(), "");
    EXPECT_EQ(first->hostRedCardLabel()->text(), "");
    EXPECT_EQ(first->guestRedCardLabel()->text(), "1");
    EXPECT_TRUE(first->isFinished());
    EXPECT_TRUE(first->addFavButton()->isHidden());
    EXPECT_FALSE(first->eventGraphView()->isHidden());
    EXPECT_EQ(first->eventGraphView()->imageViews().size(), 5u);
    // This is match 3203, which has no opening odds, so each of the three values becomes a dash.
    EXPECT_EQ(cellAt(0, 1)->startPanKouLabel()->text(), "初盘：-/-/-");
    EXPECT_EQ(cellAt(1, 0)->guestCornerLabel()->text(), "6");

    // The order setting regroups what is held.
    KXConfigManager::sharedInstance().setRaceSortBy(RaceSortOrder::ByTime);
    // By time the answer's order 3201 to 3204 returns. Neighbours belong to different leagues, so
    // each match gets a section of its own.
    EXPECT_EQ(testsupport::shownRows(list->tableView()), "赤岭 | 金沙 | 湖东体育 | 临风");
    // Still one call: the regrouping worked on the matches already loaded.
    EXPECT_EQ(callsTo("v3/diary?"), 1u);
}

TEST_F(LatestFinishedViewControllerTest, ItReportsItsPageAndATapOpensTheMatch)
{
    open();
    auto log = kit::AnalyticsReporter::shared().log();
    EXPECT_NE(std::find(log.begin(), log.end(), "begin " + kit::localizedString("race_ended")), log.end());
    // Second section, second row under league order: match 3204, whose league name and id appear
    // in the opener's record below.
    ASSERT_TRUE(kit::ViewQuery::tap(*cellAt(1, 1)->statusContentView()));
    ASSERT_EQ(openers->opened.size(), 1u);
    EXPECT_EQ(openers->opened[0], "race detail 金沙甲级联赛/3204");
}

}
