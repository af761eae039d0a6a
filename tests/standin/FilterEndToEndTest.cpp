// The filter screen against the whole stand-in over loopback, with the real libcurl transport: the
// live scores tab loads the stand-in's live feed, the filter screen hides two of its leagues and the
// live list then shows every match but theirs.
#include "kit/base/DispatchQueue.h"
#include "kit/base/Localization.h"
#include "kit/net/HttpClient.h"
#include "kit/ui/Button.h"
#include "kit/ui/NavigationController.h"
#include "races/LiveBroadcastHeaderContentViewController.h"
#include "races/LiveBroadcastViewController.h"
#include "races/MultiButtonSelectView.h"
#include "races/RaceBroadcastMainViewController.h"
#include "races/RaceFilterMainViewController.h"
#include "service/KXConfigManager.h"
#include "service/NetworkManager.h"
#include "service/models/ResLeague.h"
#include "tests/standin/ScreenEndToEndTest.h"
#include "tests/support/ViewQuery.h"
#include "ui/BaseNavigationController.h"
#include "ui/alerts/PushNotificationManager.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class FilterEndToEndTest : public standintest::ScreenEndToEndTest {
protected:
    void SetUp() override
    {
        ScreenEndToEndTest::SetUp();
        usePushNotificationManager();
    }

    // Adds up the rows the list reports as the table's data source, so rows scrolled out of sight
    // count too: sections of 3 and 2 rows give 5.
    static long rowsShown(LiveBroadcastViewController& list)
    {
        auto& table = list.tableView();
        long rows = 0;
        for (long section = 0; section < list.numberOfSectionsInTableView(table); ++section)
            rows += list.numberOfRowsInSection(table, section);
        return rows;
    }
};

TEST_F(FilterEndToEndTest, HidingTwoLeaguesLeavesTheLiveListWithoutThem)
{
    auto tab = std::make_shared<RaceBroadcastMainViewController>();
    window->setRootViewController(std::make_shared<BaseNavigationController>(tab));
    runPending();
    // Goes a little past the delay so that the first load has surely been started; the answer
    // itself comes over a real socket and is waited for below.
    advance(LiveBroadcastViewController::FirstLoadDelay + 0.3);
    auto& list = *tab->liveBroadcastViewController()->liveBroadcastViewController();
    ASSERT_TRUE(runUntil([&] { return list.originalRaces().has_value(); }));
    // Decoding work is drained first and the loop run after it, so that whatever the decoding
    // posted to the loop is handled before the list is read.
    kit::HttpClient::processingQueue()->waitUntilIdle();
    runPending();
    // A copy, so the expected count can still be worked out from the full feed after the filter
    // has been applied.
    const auto races = *list.originalRaces();
    std::set<std::string> leagues;
    // Matches without a league or without a league id share one empty entry, and the count below
    // treats them the same way.
    for (const auto& race : races)
        leagues.insert(race->league() ? race->league()->id().value_or("") : "");
    // With three or more leagues, hiding two still leaves matches to show.
    ASSERT_GE(leagues.size(), 3u) << "the stand-in's evening feed has several leagues";
    ASSERT_EQ(rowsShown(list), static_cast<long>(races.size()));

    // The bar's buttons, found by their titles as a user finds them.
    auto tapText = [&](const std::string& title) {
        // A title that is not on screen gives false, so the assertion at the call reports it.
        auto* found = kit::ViewQuery::findViewWithText(*window, title);
        return found && kit::ViewQuery::tap(*found);
    };
    ASSERT_TRUE(tapText(kit::localizedString("filter")));
    advance(0.5);
    runPending();
    auto* screen = dynamic_cast<RaceFilterMainViewController*>(tab->navigationController()->topViewController());
    ASSERT_TRUE(screen);
    auto grids = kit::ViewQuery::findViewsOfClass<MultiButtonSelectView>(*window);
    ASSERT_EQ(grids.size(), 1u);
    const auto& buttons = grids.front()->buttonsArray();
    // One button for each league in the feed, which also makes the first two indexes below valid.
    ASSERT_EQ(buttons.size(), leagues.size());
    ASSERT_TRUE(kit::ViewQuery::tap(*buttons[0]));
    ASSERT_TRUE(kit::ViewQuery::tap(*buttons[1]));
    runPending();
    ASSERT_TRUE(tapText(kit::localizedString("done")));
    advance(0.5);
    runPending();

    EXPECT_EQ(tab->navigationController()->topViewController(), tab.get());
    ASSERT_TRUE(tab->raceFilterByObject());
    // The hidden ids are read back from the filter, so the test does not depend on the order of
    // the buttons.
    const auto hidden = tab->raceFilterByObject()->filterArray();
    ASSERT_EQ(hidden.size(), 2u);
    long kept = 0;
    for (const auto& race : races) {
        const std::string league = race->league() ? race->league()->id().value_or("") : "";
        // Counts what should remain: of 10 matches with 3 and 2 in the hidden leagues, 5 are kept.
        if (league != hidden[0] && league != hidden[1])
            ++kept;
    }
    // Guards against a filter that matches nothing, where equal row counts would prove little.
    EXPECT_LT(kept, static_cast<long>(races.size()));
    EXPECT_EQ(rowsShown(list), kept);
}

}
