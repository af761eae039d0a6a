/*
 * Checks the browser that lists leagues, countries or teams by the mode set on it: how its rows
 * are cut into sections, what each mode requests, and what it keeps when a refresh fails. The
 * fixture's open() sets the mode, shows the browser and waits for the first load. A test then
 * changes the answers, the mode or the network, calls refresh() and reads the rows through the
 * table's data methods and the request from the last call. The section rule is a static function,
 * so its test needs no screen.
 */
#include "races/PageDataTableViewController.h"
#include "kit/base/Localization.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TableView.h"
#include "races/RacesViewController.h"
#include "service/models/ResLeague.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"

#include <gtest/gtest.h>

namespace {

// The browser alone in a navigation controller; its answers come from league.json (fourteen
// important leagues in eleven runs of initials), league@country, country.json and team/search.
class PageDataTableViewControllerTest : public testsupport::ScreenTest {
protected:
    // The mode is passed as a function because it has to be set before the browser is shown and
    // its first load starts. Each call makes a new browser, so no mode carries over between cases.
    void open(const std::function<void(PageDataTableViewController&)>& mode)
    {
        browser = std::make_shared<PageDataTableViewController>();
        mode(*browser);
        keep(browser);
        show(browser);
        advance(PageDataTableViewController::FirstLoadDelay);
        settle();
    }
    void refresh()
    {
        browser->beginRefresh();
        settle();
        advance(1);
        settle();
    }
    // Summed over the sections as the table itself asks for them, so a row lost while cutting
    // sections would show up here.
    long rows()
    {
        long count = 0;
        for (long s = 0; s < browser->numberOfSectionsInTableView(browser->tableView()); ++s)
            count += browser->numberOfRowsInSection(browser->tableView(), s);
        return count;
    }
    // Needs at least one call made before, as back() of an empty list is undefined.
    std::string lastCall() { return transport->calls().back().url(); }

    std::shared_ptr<PageDataTableViewController> browser;
};

// A null `initial` leaves the field unset, which is how the section test makes a league without
// one.
std::shared_ptr<ResBaseInfo> item(const char* initial)
{
    auto league = std::make_shared<ResLeague>();
    if (initial)
        league->setInitial(std::string(initial));
    return league;
}

// A section starts wherever the initial differs from the one before; equal initials further apart
// are not gathered. A, A, B, A thus gives A with two rows, B with one and A again with one, and
// the order of the items decides the result.
TEST(PageDataSections, RunsOfEqualInitialsMakeTheSections)
{
    struct Case {
        const char* name;
        std::vector<const char*> initials;
        std::vector<std::string> sections;
        std::vector<size_t> sizes;
    };
    const std::vector<Case> cases {
        { "runs in order", { "A", "A", "B", "A" }, { "A", "B", "A" }, { 2, 1, 1 } },
        { "nothing", {}, {}, {} },
        { "case counts", { "a", "A" }, { "a", "A" }, { 1, 1 } },
        { "a missing initial is #", { "B", nullptr, nullptr }, { "B", "#" }, { 1, 2 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageDataTableViewController::Items items;
        for (const char* initial : c.initials)
            items.push_back(item(initial));
        std::vector<std::string> initials;
        // The sections are returned and their titles written to `initials`, one for each section
        // in the same order.
        auto sections = PageDataTableViewController::calculateInitialArray(items, initials);
        EXPECT_EQ(initials, c.sections);
        std::vector<size_t> sizes;
        for (const auto& section : sections)
            sizes.push_back(section.size());
        EXPECT_EQ(sizes, c.sizes);
    }
}

TEST_F(PageDataTableViewControllerTest, EachModeAsksItsOperation)
{
    struct Case {
        const char* name;
        std::function<void(PageDataTableViewController&)> mode;
        const char* path;
        const char* parameter;
        const char* emptyTitle;
    };
    // In the search value "a&b=c" the & and = must be encoded, or the server would read a second
    // parameter. The & closing the expected long value makes the cut exact: one more x would not
    // match.
    const std::vector<Case> cases {
        { "important", [](auto& b) { b.setImportant(true); }, "v1/league?", "important=1", "race_no_league" },
        { "country", [](auto& b) { b.setCountry("7"); }, "v1/league?", "country_id=7", "race_no_league" },
        { "continent", [](auto& b) { b.setContinent("3"); }, "v1/country?", "continent_id=3", "race_no_league" },
        { "league search, one encoded value", [](auto& b) { b.setSearchKeyword("a&b=c"); }, "v1/league?", "search=a%26b%3Dc", "race_no_league" },
        { "team search", [](auto& b) { b.setTeamSearchKeyword("abc"); }, "v1/team/search?", "name=abc", "race_no_team" },
        { "a long search is cut", [](auto& b) { b.setTeamSearchKeyword(std::string(100, 'x')); }, "v1/team/search?", "name="
                                                                                                                     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx&",
            "race_no_team" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.mode);
        ASSERT_FALSE(transport->calls().empty());
        const auto url = lastCall();
        EXPECT_NE(url.find(c.path), std::string::npos) << url;
        // The added & lets a value that ends the address match a pattern closed by &.
        EXPECT_NE((url + "&").find(c.parameter), std::string::npos) << url;
        EXPECT_NE(url.find("per_page=1000"), std::string::npos) << url;
        EXPECT_EQ(browser->dataEmptyView()->title(), kit::localizedString(c.emptyTitle));
    }
}

TEST_F(PageDataTableViewControllerTest, TheStripJumpsOnlyToSectionsThatExist)
{
    useScreen({ 375, 667 });
    open([](auto& b) { b.setImportant(true); });
    ASSERT_EQ(rows(), 14);
    auto strip = browser->selectInitialView();
    ASSERT_TRUE(strip);
    EXPECT_FALSE(strip->isHidden());
    // The strip has one button for each section, not for each league: fourteen leagues in eleven
    // runs give indexes 0 to 10.
    EXPECT_EQ(strip->buttons().size(), 11u);

    auto& table = browser->tableView();
    browser->selectInitialViewSelectedButton(2);
    const double sectionTwo = table.contentOffset().y;
    // The offset must be above zero, or the checks below could not tell staying in place from a
    // jump to the top.
    EXPECT_GT(sectionTwo, 0);
    // One past the last section (a touch at the strip's very bottom edge) moves nothing.
    browser->selectInitialViewSelectedButton(11);
    EXPECT_EQ(table.contentOffset().y, sectionTwo);
    browser->selectInitialViewSelectedButton(-1);
    EXPECT_EQ(table.contentOffset().y, sectionTwo);
}

TEST_F(PageDataTableViewControllerTest, AFailedRefreshAfterAModeChangeDropsTheOldRows)
{
    open([](auto& b) { b.setImportant(true); });
    ASSERT_EQ(rows(), 14);
    // The same mode failing keeps its rows.
    transport->on("v1/league?", Answer::failure(kit::URLError::CannotConnectToHost));
    refresh();
    EXPECT_EQ(rows(), 14);
    // Another mode failing leaves nothing of the first.
    transport->on("v1/country?", Answer::failure(kit::URLError::CannotConnectToHost));
    // Turns a browser of important leagues into one of a continent's countries. Rows kept from
    // here on would be leagues under a country list, so the failure has to clear them.
    browser->setContinent("3");
    refresh();
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(shows(kit::localizedString("request_failed")));
}

TEST_F(PageDataTableViewControllerTest, ARefreshNotSentForWantOfNetworkAfterAModeChangeDropsTheOldRows)
{
    open([](auto& b) { b.setImportant(true); });
    ASSERT_EQ(rows(), 14);
    // Lets the offline part prove that nothing was sent, in the old mode or in the new one.
    const size_t callsBefore = transport->calls().size();
    reachable = false;
    // Changing `reachable` is not enough: the monitor has to look again before the browser can
    // know of it.
    monitor->refresh();
    // The same mode unsent keeps its rows.
    refresh();
    EXPECT_EQ(rows(), 14);
    // A continent tile offline: nothing of the important leagues stays under it.
    browser->setContinent("3");
    refresh();
    EXPECT_EQ(transport->calls().size(), callsBefore) << "nothing is sent offline";
    EXPECT_EQ(rows(), 0);
    // With no sections left there is nothing to jump to, so the strip goes and the empty view
    // takes its place.
    EXPECT_TRUE(browser->selectInitialView()->isHidden());
    EXPECT_FALSE(browser->dataEmptyView()->isHidden());
    EXPECT_TRUE(shows(kit::localizedString("no_internet")));
    // Back online, the tile's countries come.
    reachable = true;
    monitor->refresh();
    refresh();
    // The mode is not set again, so the countries asked for here show that it outlived the unsent
    // refresh.
    EXPECT_NE(lastCall().find("v1/country?"), std::string::npos);
    EXPECT_GT(rows(), 0);
    EXPECT_TRUE(browser->dataEmptyView()->isHidden());
}

TEST_F(PageDataTableViewControllerTest, PagesOfAThousandLoadUntilAnEmptyPage)
{
    // Builds a page of `count` leagues with ids from `from` upwards. All have the initial A, so a
    // section break could only come from the border between pages.
    auto page = [](int from, int count, int total) {
        std::string items;
        for (int i = 0; i < count; ++i)
            items += (i ? "," : "") + std::string("{\"id\":\"") + std::to_string(from + i) + "\",\"initial\":\"A\",\"name\":\"联赛" + std::to_string(from + i) + "\"}";
        return Answer::json("{\"result\":\"ok\",\"total\":" + std::to_string(total) + ",\"leagues\":[" + items + "]}");
    };
    // Answers given for one path are used in turn: the first load gets 1000 leagues, the next page
    // 500, the third none.
    transport->on("v1/league?", page(0, 1000, 1500));
    transport->on("v1/league?", page(1000, 500, 1500));
    transport->on("v1/league?", page(0, 0, 1500));
    open([](auto& b) { b.setImportant(true); });
    EXPECT_EQ(rows(), 1000);
    EXPECT_TRUE(browser->canLoading());
    browser->beginLoading();
    settle();
    EXPECT_EQ(rows(), 1500);
    EXPECT_NE(lastCall().find("page=2"), std::string::npos);
    // Sections are cut over both pages together: the 500 new rows continue the run of A.
    EXPECT_EQ(browser->numberOfSectionsInTableView(browser->tableView()), 1);
    // All 1500 of the stated total are held, yet more can still be asked for; only the empty third
    // page ends the loading.
    EXPECT_TRUE(browser->canLoading());
    browser->beginLoading();
    settle();
    EXPECT_NE(lastCall().find("page=3"), std::string::npos);
    EXPECT_FALSE(browser->canLoading());
}

TEST_F(PageDataTableViewControllerTest, ACountryOpensItsLeaguesAndALeagueItsMatches)
{
    open([](auto& b) { b.setContinent("3"); });
    ASSERT_EQ(rows(), 6);
    // The first row of the fourth section, which is the country 华丹 with id 53.
    browser->didSelectRowAtIndexPath(browser->tableView(), { 3, 0 });
    advance(1);
    settle();
    // The country opens as another browser on top of the first, with the row's name as title and
    // its id as mode.
    auto* country = dynamic_cast<PageDataTableViewController*>(browser->navigationController()->topViewController());
    ASSERT_TRUE(country);
    EXPECT_EQ(country->title(), "华丹");
    EXPECT_EQ(country->country(), std::optional<std::string>("53"));
    EXPECT_NE(lastCall().find("country_id=53"), std::string::npos);

    country->didSelectRowAtIndexPath(country->tableView(), { 0, 0 });
    advance(1);
    settle();
    auto* races = dynamic_cast<RacesViewController*>(browser->navigationController()->topViewController());
    ASSERT_TRUE(races);
    EXPECT_EQ(races->title(), "北岚超");
    EXPECT_NE(lastCall().find("league_id=300"), std::string::npos);
}

}
