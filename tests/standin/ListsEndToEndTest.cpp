// The match lists against the whole stand-in over loopback, with the real libcurl transport: the
// finished matches of the live scores tab and their second page, tomorrow's matches in the schedule
// tab, and a match starred there showing in the favourites list.
#include "kit/base/Date.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "races/RaceBroadcastMainViewController.h"
#include "races/RaceSchedulesMainViewController.h"
#include "races/UserFavedListViewController.h"
#include "service/KXConfigManager.h"
#include "service/NetworkManager.h"
#include "tests/standin/ScreenEndToEndTest.h"
#include "tests/standin/WorldReads.h"
#include "tests/support/ViewQuery.h"
#include "ui/BaseNavigationController.h"
#include "ui/races/RaceTableViewCell.h"

#include <gtest/gtest.h>

namespace {

class ListsEndToEndTest : public standintest::ScreenEndToEndTest {
protected:
    void SetUp() override
    {
        ScreenEndToEndTest::SetUp();
        KXConfigManager::sharedInstance().setRaceSortBy(RaceSortOrder::ByTime);
    }
};

TEST_F(ListsEndToEndTest, TheResultsSegmentLoadsTheFinishedMatchesAndPagesOnce)
{
    auto tab = std::make_shared<RaceBroadcastMainViewController>();
    window->setRootViewController(std::make_shared<BaseNavigationController>(tab));
    runPending();
    ASSERT_TRUE(kit::ViewQuery::tap(*tab->toolBar()->buttons()[2]));
    waitFor("/v3/diary?last=1&page=1&", 1);
    auto& list = *tab->latestFinishedViewController();
    auto& table = list.tableView();
    const long first = rows(table);
    ASSERT_GT(first, 0);
    auto cell = std::dynamic_pointer_cast<RaceTableViewCell>(table.cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->isFinished());
    EXPECT_FALSE(cell->hostNameLabel()->text().value_or("").empty());

    // The footer's finger: to the end and past it.
    ASSERT_TRUE(list.canLoading()) << "the stand-in keeps more than a page of finished matches";
    table.layoutIfNeeded();
    table.setContentOffset({ 0, std::max(0.0, table.contentSize().height - table.frame().height()) });
    table.beginDragging();
    table.dragBy({ 0, -60 });
    table.endDragging();
    waitFor("/v3/diary?last=1&page=2&", 1);
    EXPECT_GT(rows(table), first);
}

TEST_F(ListsEndToEndTest, TomorrowInTheScheduleTabAndAStarThatShowsInTheFavourites)
{
    signIn(1);
    auto tab = std::make_shared<RaceSchedulesMainViewController>();
    auto navigation = std::make_shared<BaseNavigationController>(tab);
    window->setRootViewController(navigation);
    runPending();
    waitFor("/v3/diary?day=20261212", 1);

    ASSERT_TRUE(kit::ViewQuery::tap(*tab->mainView().toolbar()->buttons()[1]));
    waitFor("/v3/diary?day=20261213", 1);
    auto& table = tab->specificDateViewController()->tableView();
    ASSERT_GT(rows(table), 0);
    table.layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<RaceTableViewCell>(table.cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(cell);
    const std::string host = cell->hostNameLabel()->text().value_or("");
    ASSERT_FALSE(cell->addFavButton()->isSelected());
    ASSERT_TRUE(kit::ViewQuery::tap(*cell->addFavButton()));
    EXPECT_TRUE(cell->addFavButton()->isSelected());
    waitFor("/v1/race/fav?", 1);

    auto favourites = std::make_shared<UserFavedListViewController>();
    navigation->pushViewController(favourites, false);
    runPending();
    advance(UserFavedListViewController::FirstLoadDelay);
    waitFor("/v1/user/fav?", 1);
    auto& faved = favourites->tableView();
    ASSERT_EQ(rows(faved), 1);
    faved.layoutIfNeeded();
    auto shown = std::dynamic_pointer_cast<RaceTableViewCell>(faved.cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->hostNameLabel()->text(), host);
    EXPECT_TRUE(shown->addFavButton()->isSelected());
}

// "今天" of the schedule tab when the device's date and the service's (UTC+8) differ: the list
// asks for the device's day, and what it shows is that day's matches as the device tells time.
// The device here is the machine the stand-in runs on, as when the app runs against it.
TEST_F(ListsEndToEndTest, TodayInTheScheduleTabListsTheDevicesDay)
{
    kit::Calendar::setDefaultTimeZone("");
    struct Case {
        const char* name;
        double at; // Start is 10:00 of 12 December in the service's zone (02:00 UTC)
        const char* day;
    } cases[] = {
        { "07:00 of the 13th in the service's zone, 23:00 of the 12th in UTC", Start + 21 * 3600, "20261212" },
        { "09:00 of the 13th in the service's zone, 01:00 in UTC", Start + 23 * 3600, "20261213" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_server->clock().step(c.at - m_server->clock().now());
        clock->set(c.at);
        const std::string today = kit::Calendar::current().format(kit::Date::fromSeconds(c.at), "yyyyMMdd").value_or("");
        const std::string shown = kit::Calendar::current().format(kit::Date::fromSeconds(c.at), "yyyy/MM/dd").value_or("");
        auto tab = std::make_shared<RaceSchedulesMainViewController>();
        window->setRootViewController(std::make_shared<BaseNavigationController>(tab));
        runPending();
        waitFor("/v3/diary?day=" + today, 1);
        auto& table = tab->specificDateViewController()->tableView();
        ASSERT_GT(rows(table), 0);
        table.layoutIfNeeded();
        for (long section = 0; section < table.numberOfSections(); ++section) {
            auto cell = std::dynamic_pointer_cast<RaceTableViewCell>(table.cellForRowAtIndexPath(kit::IndexPath::forRow(0, section)));
            if (!cell)
                continue;
            EXPECT_EQ(cell->startTimeLabel()->text().value_or("").substr(0, shown.size()), shown) << "row " << section;
        }
        window->setRootViewController(nullptr);
        runPending();
    }
}

}
