#include "races/RaceDatasMainViewController.h"
#include "kit/base/Localization.h"
#include "kit/services/AnalyticsReporter.h"
#include "kit/ui/Button.h"
#include "kit/ui/TextField.h"
#include "races/PageDataTableViewController.h"
#include "races/RaceDatasMainView.h"
#include "service/KXConfigManager.h"
#include "tests/support/RaceRows.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "ui/HNTextField.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/SearchBarView.h"

#include <gtest/gtest.h>

namespace {

// The data centre tab; its browser answers from league.json, country.json and team/search.json.
class RaceDatasMainViewControllerTest : public testsupport::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        screen = std::make_shared<RaceDatasMainViewController>();
        show(screen);
        advance(PageDataTableViewController::FirstLoadDelay);
        settle();
    }
    void TearDown() override
    {
        window->setRootViewController(nullptr);
        testsupport::endOpenCalls(*transport);
        settle();
        ScreenTest::TearDown();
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
        advance(0.5);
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
