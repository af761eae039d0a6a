#include "races/RaceDatasMainViewController.h"
#include "kit/base/Localization.h"
#include "kit/services/AnalyticsReporter.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextField.h"
#include "races/DataCenterCollectionViewCell.h"
#include "races/PageDataTableViewController.h"
#include "races/RaceDatasMainView.h"
#include "service/KXConfigManager.h"
#include "tests/support/AnswerFiles.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "ui/DataEmptyView.h"
#include "ui/HNTextField.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/PageDataTableViewHeaderFooterView.h"
#include "ui/SearchBarView.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The data centre tab; its browser answers from league.json, country.json and team/search.json.
class RaceDatasMainViewControllerTest : public testsupport::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        screen = std::make_shared<RaceDatasMainViewController>();
        open(screen);
        advance(PageDataTableViewController::FirstLoadDelay);
        settle();
    }
    std::string lastCall() { return transport->calls().back().url(); }
    void search(const std::string& text)
    {
        auto& bar = *screen->mainView().searchBarView();
        kit::ViewQuery::tap(bar.coverView());
        settle();
        bar.textField().setText(text);
        screen->textFieldShouldReturn(bar.textField());
        screen->textFieldDidEndEditing(bar.textField());
        // The answer first, then past the moment a list that had rows decides on its empty note.
        settle();
        advance(0.5);
        settle();
    }

    long rows()
    {
        auto& browser = *screen->pageDataTableViewController();
        long count = 0;
        for (long s = 0; s < browser.numberOfSectionsInTableView(browser.tableView()); ++s)
            count += browser.numberOfRowsInSection(browser.tableView(), s);
        return count;
    }
    // A finger on the tile titled with the key's text, then past the list's answer.
    void tapTile(const char* key)
    {
        auto* title = kit::ViewQuery::findViewWithText(*window, kit::localizedString(key));
        DataCenterCollectionViewCell* tile = nullptr;
        for (kit::View* v = title; v && !tile; v = v->superview())
            tile = dynamic_cast<DataCenterCollectionViewCell*>(v);
        ASSERT_NE(tile, nullptr) << key;
        ASSERT_TRUE(kit::ViewQuery::tap(*tile->button())) << key;
        settle();
        advance(1);
        settle();
    }

    std::shared_ptr<RaceDatasMainViewController> screen;
};

TEST_F(RaceDatasMainViewControllerTest, TilesSwitchTheBrowserAndKeepTheirHighlight)
{
    EXPECT_EQ(screen->selectIndex(), 0);
    EXPECT_NE(lastCall().find("important=1"), std::string::npos);
    const size_t calls = transport->calls().size();
    screen->didEuropeClick(nullptr);
    settle();
    EXPECT_EQ(screen->selectIndex(), 2);
    EXPECT_NE(lastCall().find("v1/country?"), std::string::npos);
    EXPECT_NE(lastCall().find("continent_id=3"), std::string::npos);
    // The highlighted tile again reloads the same list.
    screen->didEuropeClick(nullptr);
    settle();
    EXPECT_EQ(transport->calls().size(), calls + 2);

    // A search leaves the tile where it was.
    search("岚");
    EXPECT_EQ(screen->selectIndex(), 2);
    EXPECT_NE(lastCall().find("v1/league?"), std::string::npos);
}

// A tile's list reuses the section headers of the list before it: each header shows its whole
// letter, however wide it is beside the letter the header showed before. (Every ASCII letter is
// as wide as another to the tests' measurer; the full-width letters stand for wide ones.)
TEST_F(RaceDatasMainViewControllerTest, EveryHeaderShowsItsLetterAfterATileSwitch)
{
    using testsupport::jsonString;
    transport->on("v1/country?", testsupport::answerWith("country", { { "/countries/0/initial", jsonString("Ｋ") }, { "/countries/1/initial", jsonString("Ｍ") }, { "/countries/2/initial", jsonString("Ｗ") } }));
    auto headers = [this] {
        window->layoutIfNeeded();
        return kit::ViewQuery::findViewsOfClass<PageDataTableViewHeaderFooterView>(screen->pageDataTableViewController()->tableView());
    };
    ASSERT_FALSE(headers().empty()) << "the important leagues' headers on screen";
    screen->didEuropeClick(nullptr);
    settle();
    advance(1);
    settle();
    std::vector<std::string> letters;
    for (auto* header : headers()) {
        auto& label = *header->leagueNameLabel();
        letters.push_back(label.text().value_or(""));
        SCOPED_TRACE(letters.back());
        const auto whole = label.sizeThatFits({ header->bounds().width() - 32, header->bounds().height() });
        EXPECT_EQ(label.frame().width(), whole.width);
        EXPECT_EQ(label.frame().height(), whole.height);
    }
    EXPECT_EQ(letters, (std::vector<std::string> { "Ｋ", "Ｍ", "Ｗ", "H", "L", "S" }));
}

// Tapping the highlighted tile to try again is no new list: whatever the retry meets, the rows
// already shown stay, and the empty view (with its note) stays away while they do.
TEST_F(RaceDatasMainViewControllerTest, RetryingTheHighlightedTileKeepsTheRowsShown)
{
    struct Case {
        const char* name;
        bool online;
        size_t sent; // requests the retry sends
    } cases[] = {
        { "offline: nothing is sent", false, 0 },
        { "online: the reload fails", true, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The important leagues shown, online.
        reachable = true;
        monitor->refresh();
        transport->on("v1/league?", Answer::file("league"));
        tapTile("important_leagues");
        ASSERT_EQ(rows(), 14);
        const size_t calls = transport->calls().size();
        reachable = c.online;
        monitor->refresh();
        if (c.sent)
            transport->on("v1/league?", Answer::failure(kit::URLError::CannotConnectToHost));
        tapTile("important_leagues");
        EXPECT_EQ(transport->calls().size(), calls + c.sent);
        EXPECT_EQ(screen->selectIndex(), 0);
        EXPECT_EQ(rows(), 14);
        const auto& browser = *screen->pageDataTableViewController();
        EXPECT_TRUE(browser.dataEmptyView()->isHidden());
        EXPECT_FALSE(browser.selectInitialView()->isHidden());
    }
}

// Going back to the list shown while another tile's answer is still on its way: whatever that
// reload then meets, the rows shown answer the mode in force again and stay, with no failure note
// over them. A load of yet another mode that fails leaves nothing of them under its tile.
TEST_F(RaceDatasMainViewControllerTest, GoingBackToTheListShownKeepsItsRows)
{
    struct Case {
        const char* name;
        std::function<void()> show; // brings the fourteen leagues
        std::function<void()> back; // while the Europe tile's answer is on its way
        const char* failing; // the call that fails; none: the network is down
        bool keeps;
    };
    const std::vector<Case> cases {
        { "the important tile again, its reload fails", [&] { tapTile("important_leagues"); }, [&] { tapTile("important_leagues"); }, "v1/league?", true },
        { "the important tile again, offline", [&] { tapTile("important_leagues"); }, [&] { tapTile("important_leagues"); }, nullptr, true },
        { "the same search again, it fails", [&] { search("岚"); }, [&] { search("岚"); }, "v1/league?", true },
        { "another tile, its load fails", [&] { tapTile("important_leagues"); }, [&] { tapTile("asia_leagues"); }, "v1/country?", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reachable = true;
        monitor->refresh();
        transport->on("v1/league?", Answer::file("league"));
        c.show();
        ASSERT_EQ(rows(), 14);
        transport->on("v1/country?", Answer::silence());
        screen->didEuropeClick(nullptr);
        settle();
        ASSERT_NE(lastCall().find("continent_id=3"), std::string::npos);
        if (c.failing) {
            transport->on(c.failing, Answer::failure(kit::URLError::CannotConnectToHost));
        } else {
            reachable = false;
            monitor->refresh();
        }
        c.back();
        const auto& browser = *screen->pageDataTableViewController();
        const auto failure = kit::localizedString(c.failing ? "request_failed" : "no_internet");
        if (c.keeps) {
            EXPECT_EQ(rows(), 14);
            EXPECT_TRUE(browser.dataEmptyView()->isHidden());
            EXPECT_FALSE(shows(failure));
            EXPECT_FALSE(browser.selectInitialView()->isHidden());
        } else {
            EXPECT_EQ(rows(), 0);
            EXPECT_TRUE(shows(failure));
        }
    }
}

TEST_F(RaceDatasMainViewControllerTest, ReturnSearchesByTheChosenTypeOnlyWhenTheTextIsNew)
{
    struct Case {
        const char* name;
        int64_t type;
        const char* text;
        const char* call; // none: nothing is sent
    };
    const std::vector<Case> cases {
        { "league", 1, "abc", "v1/league?" },
        { "the same league text again", 1, "abc", nullptr },
        { "empty", 1, "", nullptr },
        { "the same text as a team", 2, "abc", "v1/team/search?" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.type != screen->searchByType())
            screen->setSearchByType(c.type);
        const size_t before = transport->calls().size();
        search(c.text);
        if (!c.call) {
            EXPECT_EQ(transport->calls().size(), before);
            continue;
        }
        ASSERT_EQ(transport->calls().size(), before + 1);
        EXPECT_NE(lastCall().find(c.call), std::string::npos) << lastCall();
    }
}

// What was searched stays in the search bar whatever the list finds (a search without a match
// shows the list's empty note), and is there to edit when the bar is tapped again; a tile ends it.
TEST_F(RaceDatasMainViewControllerTest, TheSearchBarKeepsTheQueryInForce)
{
    auto& bar = *screen->mainView().searchBarView();
    EXPECT_EQ(bar.searchLabel().text(), kit::localizedString("search"));
    transport->on("v1/league?", Answer::file("league@empty"));
    struct Step {
        const char* name;
        std::function<void()> act;
        std::string cover; // what the bar's cover reads
        bool empty; // the list shows its empty note
    } steps[] = {
        { "a league search without a match", [&] { search("无此联赛"); }, "无此联赛", true },
        { "a tile", [&] { screen->didAsiaClick(nullptr), settle(); }, kit::localizedString("search"), false },
        { "a search again", [&] { search("岚湾"); }, "岚湾", true },
        { "an empty return keeps the search", [&] { search(""); }, "岚湾", true },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(bar.searchLabel().text(), step.cover);
        EXPECT_FALSE(bar.coverView().isHidden()) << "the bar is at rest";
        auto browser = screen->pageDataTableViewController();
        EXPECT_EQ(browser->dataEmptyView() && !browser->dataEmptyView()->isHidden() && browser->dataEmptyView()->superview(), step.empty);
    }
    // Tapping the bar edits the query in force.
    kit::ViewQuery::tap(bar.coverView());
    settle();
    EXPECT_TRUE(bar.textField().isEditing());
    EXPECT_EQ(bar.textField().text(), "岚湾");
    // The query is shown whole as long as it fits, and cut at the cover's edges when it does not.
    bar.textField().resignFirstResponder();
    screen->textFieldDidEndEditing(bar.textField());
    bar.setQuery(std::string(60, 'x'));
    bar.layoutIfNeeded();
    EXPECT_LE(bar.imageContentView().frame().maxX(), bar.coverView().bounds().width());
}

TEST_F(RaceDatasMainViewControllerTest, TheChosenTypeIsStoredAndTitlesTheButton)
{
    auto& button = screen->mainView().searchBarView()->searchTypeButton();
    EXPECT_EQ(button.currentTitle(), kit::localizedString("league"));
    // The type button shows once the cover has gone.
    kit::ViewQuery::tap(screen->mainView().searchBarView()->coverView());
    advance(0.5);
    settle();
    kit::ViewQuery::tap(button);
    advance(0.5);
    settle();
    ASSERT_TRUE(shows(kit::localizedString("team"))) << dump(*window);
    auto* row = kit::ViewQuery::findViewWithText(*window, kit::localizedString("team"));
    ASSERT_NE(row, nullptr);
    kit::ViewQuery::tap(*row);
    advance(0.5);
    settle();
    EXPECT_EQ(KXConfigManager::sharedInstance().searchByType(), 2);
    EXPECT_EQ(button.currentTitle(), kit::localizedString("team"));
}

}
