/*
 * Drives the list of a league's or a team's matches through its first load, paging, the star and
 * the row layout. The answers come from race.json or from pages built in the fixture, and are set
 * on the transport before the screen opens. The list loads only after a delay, so opening it also
 * advances the clock by that much. Counts are read through the table's data source and layout from
 * the cells themselves.
 */
#include "races/RacesViewController.h"
#include "kit/base/Localization.h"
#include "kit/ui/ProgressHud.h"
#include "kit/ui/TableView.h"
#include "service/NetworkManager.h"
#include "tests/support/RaceRows.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/races/RaceTableViewCell.h"

#include <gtest/gtest.h>

namespace {

// A league's matches from race.json (six matches, leagues 300 and 301 in turn) or pages made here.
class RacesViewControllerTest : public testsupport::ScreenTest {
protected:
    // The ids are set before the screen is shown, because the first load uses them. Either may be
    // absent; when both are given, the request carries only the league.
    void open(std::optional<std::string> league, std::optional<std::string> team)
    {
        screen = std::make_shared<RacesViewController>();
        screen->setLeagueId(std::move(league));
        screen->setTeamId(std::move(team));
        keep(screen);
        show(screen);
        advance(RacesViewController::FirstLoadDelay);
        settle();
    }
    // Builds matches with the ids from, from + 1 and so on. Odd ids belong to league A and even
    // ones to B, so any page of two or more has both leagues. The total is passed separately,
    // which lets an empty page still report 250.
    static Answer page(int from, int count, int total)
    {
        std::string races;
        for (int i = 0; i < count; ++i) {
            const int id = from + i;
            races += (i ? "," : "") + std::string("{\"id\":\"") + std::to_string(id) + "\",\"race_time\":1797417000,\"status\":\"全\",\"host\":{\"id\":\"1\",\"name\":\"主" + std::to_string(id) + "\"},\"guest\":{\"id\":\"2\",\"name\":\"客\"},\"league\":{\"id\":\"" + (id % 2 ? "A" : "B") + "\",\"name\":\"联赛\"}}";
        }
        return Answer::json("{\"result\":\"ok\",\"total\":" + std::to_string(total) + ",\"races\":[" + races + "]}");
    }
    // Sums the sections through the data source, so matches scrolled out of sight count too.
    long rows()
    {
        long count = 0;
        for (long s = 0; s < screen->numberOfSectionsInTableView(screen->tableView()); ++s)
            count += screen->numberOfRowsInSection(screen->tableView(), s);
        return count;
    }

    std::shared_ptr<RacesViewController> screen;
};

TEST_F(RacesViewControllerTest, TheLeagueGoesOutAndItsMatchesStandInLeagueSections)
{
    // Both ids are given on purpose: the request must name the league and leave the team out.
    open("300", "6000");
    ASSERT_EQ(callsTo("v1/race?"), 1u);
    const auto url = transport->calls().back().url();
    EXPECT_NE(url.find("league_id=300"), std::string::npos);
    EXPECT_EQ(url.find("team_id"), std::string::npos);
    EXPECT_NE(url.find("per_page=100"), std::string::npos);
    // The six matches alternate between the two leagues in the answer, so grouping them gives two
    // sections of three, each keeping the order of the answer.
    EXPECT_EQ(testsupport::shownRows(screen->tableView()), "东屿流浪者 北原体育 赛洛星 | 赛洛星 东屿流浪者 北原体育");
    EXPECT_EQ(screen->numberOfSectionsInTableView(screen->tableView()), 2);
    EXPECT_TRUE(shows("北岚超级联赛"));
}

TEST_F(RacesViewControllerTest, PagesOfAHundredUntilAnEmptyPage)
{
    // The answers are used in turn, one for each load: 100, 100 and 50 matches, then none.
    transport->on("v1/race?", page(0, 100, 250));
    transport->on("v1/race?", page(100, 100, 250));
    transport->on("v1/race?", page(200, 50, 250));
    transport->on("v1/race?", page(0, 0, 250));
    open(std::nullopt, "6000");
    EXPECT_NE(transport->calls().back().url().find("team_id=6000"), std::string::npos);
    EXPECT_EQ(rows(), 100);
    // Neither the short page of 50 nor reaching the total of 250 ends the paging. A third further
    // load is still offered, brings nothing, and only then does canLoading turn false.
    for (long expected : { 200, 250, 250 }) {
        ASSERT_TRUE(screen->canLoading());
        screen->beginLoading();
        settle();
        EXPECT_EQ(rows(), expected);
    }
    EXPECT_FALSE(screen->canLoading());
    // Later pages join the sections of their leagues and do not open new ones.
    EXPECT_EQ(screen->numberOfSectionsInTableView(screen->tableView()), 2);
}

TEST_F(RacesViewControllerTest, TheStarShowsASpinnerAndFallsBackOnFailure)
{
    NetworkManager::manager().setSession(makeSession());
    open("300", std::nullopt);
    // Both calls are made to fail, so the test holds whichever way the star stands at first. The
    // one-second delay leaves time to see the state before the answer.
    transport->on("race/fav", Answer::failure(kit::URLError::NotConnectedToInternet).after(1));
    transport->on("race/unfav", Answer::failure(kit::URLError::NotConnectedToInternet).after(1));
    auto cells = kit::ViewQuery::findViewsOfClass<RaceTableViewCell>(screen->tableView());
    RaceTableViewCell* live = nullptr;
    // Picks a row whose star is visible; with several, the last one found is used.
    for (auto* cell : cells)
        if (!cell->addFavButton()->isHidden())
            live = cell;
    ASSERT_NE(live, nullptr);
    const bool before = live->addFavButton()->isSelected();
    screen->raceTableViewCellAddFavButtonClicked(*live);
    // The star changes before the answer arrives, and the spinner shows that the call is still
    // open.
    EXPECT_NE(live->addFavButton()->isSelected(), before);
    EXPECT_FALSE(kit::ViewQuery::findViewsOfClass<kit::ProgressHud>(*window).empty());
    // Passes the one-second delay, so the failure arrives and the star returns to its earlier
    // state.
    advance(1.5);
    settle();
    EXPECT_EQ(live->addFavButton()->isSelected(), before);
    EXPECT_TRUE(shows(kit::localizedString("no_internet")));
}

TEST_F(RacesViewControllerTest, ALongOddsLineEndsBeforeTheArrowOrTheStar)
{
    // The first match of each league is over (an arrow), the others not (a star); every match
    // gets the same long opening odds line, on the narrowest screen.
    const std::string line = "初盘：-0.75/2.5/10.5";
    testsupport::JsonChanges changes;
    // The paths run from /races/0/race_start to /races/5/race_start, so each of the six matches
    // gets the same odds.
    for (int i = 0; i < 6; ++i) {
        const std::string start = "/races/" + std::to_string(i) + "/race_start";
        changes.push_back({ start, R"({"rangfen_handicap": "-0.75", "daxiao_handicap": "2.5", "corner_handicap": "10.5"})" });
    }
    transport->on("v1/race?", testsupport::answerWith("race", changes));
    open("300", std::nullopt);
    auto cells = kit::ViewQuery::findViewsOfClass<RaceTableViewCell>(screen->tableView());
    // Every match needs a cell here, otherwise the loop below would leave some rows unchecked.
    ASSERT_EQ(cells.size(), 6u);
    int arrows = 0;
    for (auto* cell : cells) {
        // The arrow and the star are of different classes, so one side is cast to the common base
        // to give the conditional a single type. The result is a reference to the view itself, not
        // a copy.
        const kit::View& mark = cell->isFinished() ? static_cast<const kit::View&>(*cell->arrowImageView()) : *cell->addFavButton();
        arrows += cell->isFinished();
        ASSERT_FALSE(mark.isHidden());
        EXPECT_EQ(cell->startPanKouLabel()->text(), line);
        EXPECT_LT(cell->startPanKouLabel()->frame().maxX(), mark.frame().x()) << (cell->isFinished() ? "arrow" : "star");
    }
    // One finished match in each of the two leagues, which confirms that both the arrow and the
    // star were measured.
    EXPECT_EQ(arrows, 2);
}

}
