/*
 * Checks the signed-in user's list of favourites: when it loads, how its rows look, what taking a
 * star off does, and what an empty answer shows. The fixture sets a session before each test, and
 * opening the list stops short of the delayed first load, so each test advances the clock itself.
 * Rows are then read as cells by section, since each match has its own.
 */
#include "races/UserFavedListViewController.h"

#include "kit/base/Localization.h"
#include "service/NetworkManager.h"
#include "tests/support/RaceRows.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "ui/races/RaceTableViewCell.h"

#include <gtest/gtest.h>

namespace {

using Answer = kit::ScriptedTransport::Answer;

// user/fav.json: the user's three favourites, 3101 霜河联 (not begun), 2102 赛洛星 (live), 3201 赤岭
// (finished); "total" 3. The answer marks none of them: every match of the list is a favourite.
class UserFavedListViewControllerTest : public testsupport::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        NetworkManager::manager().setSession(makeSession());
    }
    // Does not advance the clock, so no request has gone out when it returns.
    void open()
    {
        list = std::make_shared<UserFavedListViewController>();
        ScreenTest::open(list);
        settle();
    }
    std::shared_ptr<RaceTableViewCell> cellAt(long section)
    {
        // Lays the table out first so that its cells exist. The result is null if the row has no
        // cell or one of another class.
        list->tableView().layoutIfNeeded();
        return std::dynamic_pointer_cast<RaceTableViewCell>(list->tableView().cellForRowAtIndexPath({ section, 0 }));
    }

    std::shared_ptr<UserFavedListViewController> list;
};

TEST_F(UserFavedListViewControllerTest, ItLoadsHalfASecondLaterAndKeepsTheStarOnEveryRow)
{
    open();
    advance(0.45);
    // The two advances add up to exactly half a second: nothing is requested at 0.45, one page at
    // 0.5.
    EXPECT_EQ(callsTo("user/fav?"), 0u);
    advance(0.05);
    settle();
    ASSERT_EQ(callsTo("user/fav?"), 1u);
    EXPECT_NE(transport->lastCall().url().find("v1/user/fav?page=1&per_page=30"), std::string::npos) << transport->lastCall().url();
    advance(0.5);
    EXPECT_EQ(testsupport::shownRows(list->tableView()), "霜河联 | 赛洛星 | 赤岭");
    for (long section = 0; section < 3; ++section) {
        auto cell = cellAt(section);
        ASSERT_TRUE(cell);
        // The third match is finished, yet its row must not say so, because a finished row has an
        // arrow where this list needs the star.
        EXPECT_FALSE(cell->isFinished()) << section;
        EXPECT_FALSE(cell->addFavButton()->isHidden()) << section;
        EXPECT_TRUE(cell->addFavButton()->isSelected()) << section;
    }
    // Keeping the star does not cost the finished match its score.
    EXPECT_EQ(cellAt(2)->hostScoreLabel()->text(), "3");

    // Taking off the finished favourite: the star clears at once and the row stays.
    ASSERT_TRUE(kit::ViewQuery::tap(*cellAt(2)->addFavButton()));
    settle();
    EXPECT_EQ(callsTo("race/unfav?"), 1u);
    EXPECT_NE(transport->lastCall().url().find("race_id=3201"), std::string::npos) << transport->lastCall().url();
    // The cell is fetched anew, so this reads what the table shows now.
    EXPECT_FALSE(cellAt(2)->addFavButton()->isSelected());
    EXPECT_EQ(testsupport::shownRows(list->tableView()), "霜河联 | 赛洛星 | 赤岭");
    // Still the one request from the start: the row stays because the list is not loaded again.
    EXPECT_EQ(callsTo("user/fav?"), 1u);
}

TEST_F(UserFavedListViewControllerTest, AUserWithoutFavouritesSeesTheEmptyTitle)
{
    // Set before the list opens, so the first load already gets the empty answer.
    transport->on("user/fav", Answer::json(R"({"result":"ok","total":0,"page":1,"races":[]})"));
    open();
    advance(1);
    settle();
    EXPECT_FALSE(list->dataEmptyView()->isHidden());
    EXPECT_TRUE(shows(kit::localizedString("race_no_race")));
    // With no matches there is no further page to offer.
    EXPECT_FALSE(list->canLoading());
}

}
