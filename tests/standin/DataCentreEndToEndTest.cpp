// The data centre against the whole stand-in over loopback, with the real libcurl transport: a
// continent's countries, a country's leagues, a league's matches and one more page of them.
#include "kit/base/DispatchQueue.h"
#include "kit/net/HttpClient.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TableView.h"
#include "races/PageDataTableViewController.h"
#include "races/RaceDatasMainViewController.h"
#include "races/RacesViewController.h"
#include "service/KXConfigManager.h"
#include "service/NetworkManager.h"
#include "tests/standin/ScreenEndToEndTest.h"
#include "ui/BaseNavigationController.h"

#include <gtest/gtest.h>

namespace {

// Drives the real screens by calling their table and button handlers. Answers arrive
// asynchronously, so each step waits for its rows and then lets the processing queue and the
// pending work run out before the next tap.
class DataCentreEndToEndTest : public standintest::ScreenEndToEndTest {
protected:
    // Sums the rows over all sections as the list itself reports them: sections of 2 and 3 rows
    // give 5.
    template<typename List>
    static long rows(List& list)
    {
        long count = 0;
        for (long s = 0; s < list.numberOfSectionsInTableView(list.tableView()); ++s)
            count += list.numberOfRowsInSection(list.tableView(), s);
        return count;
    }
    // Moves time past a list's first-load delay and waits for its rows.
    template<typename List>
    bool loaded(List& list)
    {
        // Time has to move first, as the list does not ask for anything before its delay is over.
        // Draining the queue afterwards keeps late work out of the next step.
        advance(1);
        bool done = runUntil([&] { return rows(list) > 0; });
        kit::HttpClient::processingQueue()->waitUntilIdle();
        runPending();
        return done;
    }
};

TEST_F(DataCentreEndToEndTest, AContinentsCountryLeadsToALeaguesMatchesAndTheirNextPage)
{
    auto datas = std::make_shared<RaceDatasMainViewController>();
    auto navigation = std::make_shared<BaseNavigationController>(datas);
    window->setRootViewController(navigation);
    runPending();
    auto& browser = *datas->pageDataTableViewController();
    ASSERT_TRUE(loaded(browser)) << "the important leagues";

    datas->didEuropeClick(nullptr);
    // Rows alone would not do: those of the important leagues may still be there, so the continent
    // must be set too.
    ASSERT_TRUE(runUntil([&] { return browser.continent().has_value() && rows(browser) > 0; }));
    advance(1);
    kit::HttpClient::processingQueue()->waitUntilIdle();
    runPending();
    ASSERT_GT(rows(browser), 0);
    // The first country that has leagues.
    PageDataTableViewController* country = nullptr;
    // Opens the first row of each section in turn. An empty list is a normal outcome here, so the
    // wait's result is ignored, and the screen is popped before the next try.
    for (long section = 0; section < browser.numberOfSectionsInTableView(browser.tableView()) && !country; ++section) {
        browser.didSelectRowAtIndexPath(browser.tableView(), { section, 0 });
        runPending();
        auto* shown = dynamic_cast<PageDataTableViewController*>(navigation->topViewController());
        ASSERT_TRUE(shown);
        advance(1);
        runUntil([&] { return rows(*shown) > 0; }, 3.0);
        kit::HttpClient::processingQueue()->waitUntilIdle();
        runPending();
        if (rows(*shown) > 0)
            country = shown;
        else
            navigation->popViewControllerAnimated(false);
        runPending();
    }
    ASSERT_TRUE(country) << "a country with leagues";

    // The first of the country's leagues that has matches around now.
    RacesViewController* races = nullptr;
    // The same search one level down. The country's screen stays on the navigation stack below,
    // which keeps the plain pointer to it valid.
    for (long section = 0; section < country->numberOfSectionsInTableView(country->tableView()) && !races; ++section) {
        country->didSelectRowAtIndexPath(country->tableView(), { section, 0 });
        runPending();
        auto* shown = dynamic_cast<RacesViewController*>(navigation->topViewController());
        ASSERT_TRUE(shown);
        advance(1);
        runUntil([&] { return rows(*shown) > 0; }, 3.0);
        kit::HttpClient::processingQueue()->waitUntilIdle();
        runPending();
        if (rows(*shown) > 0)
            races = shown;
        else
            navigation->popViewControllerAnimated(false);
        runPending();
    }
    ASSERT_TRUE(races) << "a league with matches";
    const long first = rows(*races);
    EXPECT_LE(first, static_cast<long>(RacesViewController::PerPage));
    if (races->canLoading()) {
        races->beginLoading();
        // Also ends when the list finds that there is no more to load, so the row count may stay
        // the same.
        ASSERT_TRUE(runUntil([&] { return rows(*races) > first || !races->canLoading(); }));
        kit::HttpClient::processingQueue()->waitUntilIdle();
        runPending();
        EXPECT_GE(rows(*races), first);
    }
}

}
