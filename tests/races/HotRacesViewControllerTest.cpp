#include "races/HotRacesViewController.h"

#include "kit/base/Localization.h"
#include "kit/base/NotificationCenter.h"
#include "kit/images/ImageLoader.h"
#include "kit/ui/Image.h"
#include "races/HotRaceRacingSectionHeaderView.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "ui/ColorAdditional.h"

#include <gtest/gtest.h>

namespace {

using Answer = kit::ScriptedTransport::Answer;

// race/explore.json: being played 2102 赛洛星 0:1 金岸漫游者 (58', 东屿超, focus 2, a favourite) and 2104
// 北原体育 2:2 珊瑚城 (71', 岚湾甲); next 3101 霜河联 - 青崖竞技 (06:30, 霜河甲, focus 3) and 3104 云岭 - 落霞港
// (08:30, 沙洲超; the guest's logo id "../70208" is refused). @next: 3101 alone; @empty: nothing.
class HotRacesViewControllerTest : public testsupport::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        kit::ImageLoader::Configuration configuration;
        configuration.diskFolder = tempRoot / "images";
        configuration.transport = transport;
        kit::ImageLoader::setShared(kit::ImageLoader::create(configuration));
        transport->on("team/b/", Answer::failure(kit::URLError::CannotConnectToHost));
    }
    void TearDown() override
    {
        ScreenTest::TearDown();
        kit::ImageLoader::setShared(nullptr);
    }
    void open(std::optional<Answer> answer = std::nullopt)
    {
        if (answer)
            transport->on("race/explore", *answer);
        list = std::make_shared<HotRacesViewController>();
        ScreenTest::open(list);
        advance(HotRacesViewController::FirstLoadDelay);
        settle();
        advance(0.5);
    }
    std::shared_ptr<HotRaceCell> cellAt(long section, long row)
    {
        list->tableView().layoutIfNeeded();
        return std::dynamic_pointer_cast<HotRaceCell>(list->tableView().cellForRowAtIndexPath({ section, row }));
    }
    // The sections as shown: each header's title ("LIVE" added when the badge shows) and the host
    // names of its cards, racing ones marked "*".
    std::string shownSections()
    {
        auto& table = list->tableView();
        table.layoutIfNeeded();
        std::string out;
        for (long section = 0; section < table.numberOfSections(); ++section) {
            auto header = std::dynamic_pointer_cast<HotRaceNotBeginSectionHeaderView>(table.headerViewForSection(section));
            out += (section ? " | " : "") + (header ? header->titleLabel()->text().value_or("") : "?");
            if (std::dynamic_pointer_cast<HotRaceRacingSectionHeaderView>(header))
                out += " LIVE";
            out += ":";
            for (long row = 0; row < table.numberOfRowsInSection(section); ++row) {
                auto cell = cellAt(section, row);
                out += " " + (cell ? cell->hotRaceView()->hostNameLabel()->text().value_or("") + (cell->hotRaceView()->isRacing() ? "*" : "") : "?");
            }
        }
        return out;
    }
    bool starSelected(long section, long row) { return cellAt(section, row)->hotRaceView()->addFavButton()->isSelected(); }

    std::shared_ptr<HotRacesViewController> list;
};

TEST_F(HotRacesViewControllerTest, EachSectionIsShownAsTheGroupItHolds)
{
    const std::string live = kit::localizedString("race_broadcasting");
    const std::string soon = kit::localizedString("race_begin_soon");
    struct Case {
        const char* name;
        const char* answer;
        std::string sections;
        bool empty;
    } cases[] = {
        { "both groups", "race/explore", live + " LIVE: 赛洛星* 北原体育* | " + soon + ": 霜河联 云岭", false },
        // A lone group of coming matches is not shown as live.
        { "only coming matches", "race/explore@next", soon + ": 霜河联", false },
        { "nothing", "race/explore@empty", "", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(Answer::file(c.answer));
        EXPECT_EQ(callsTo("race/explore"), 1u);
        EXPECT_EQ(shownSections(), c.sections);
        EXPECT_EQ(list->dataEmptyView()->isHidden(), !c.empty);
        if (c.empty) {
            EXPECT_TRUE(shows(kit::localizedString("temp_no_data")));
        }
        EXPECT_FALSE(list->canLoading());
        TearDown();
        SetUp();
    }
}

TEST_F(HotRacesViewControllerTest, TheCardShowsScoreOrStartLeagueStarAndSafeLogos)
{
    open();
    auto racing = cellAt(0, 0)->hotRaceView();
    EXPECT_EQ(racing->leftLabel()->text(), "0 ");
    EXPECT_EQ(racing->rightLabel()->text(), " 1");
    EXPECT_EQ(racing->leagueNameLabel()->attributedText().string(), "58' 东屿超");
    EXPECT_EQ(racing->leagueNameLabel()->attributedText().runs().front().attributes.color, ColorAdditional::textRedColor());
    EXPECT_TRUE(racing->addFavButton()->isSelected());
    EXPECT_EQ(racing->addFavButton()->imageForState(kit::ControlStateNormal), kit::Image::imageNamed("race_star_normal2"));
    EXPECT_TRUE(racing->lineView()->isHidden() == false);
    EXPECT_TRUE(cellAt(0, 1)->hotRaceView()->lineView()->isHidden());
    EXPECT_EQ(cellAt(0, 1)->hotRaceView()->addFavButton()->imageForState(kit::ControlStateNormal), kit::Image::imageNamed("race_star_gray_normal"));

    auto coming = cellAt(1, 1)->hotRaceView();
    EXPECT_EQ(coming->leftLabel()->text(), "08");
    EXPECT_EQ(coming->rightLabel()->text(), "30");
    EXPECT_EQ(coming->leagueNameLabel()->attributedText().string(), "沙洲超");

    // Logos: by the logo id under the static image host; a host without one, and a guest whose id
    // would leave its path segment, show the default logo and load nothing.
    // The loader looks in its disk cache first, on a queue of its own.
    EXPECT_TRUE(runUntil([&] { return callsTo("team/b/") >= 5; }));
    EXPECT_EQ(callsTo("http://127.0.0.1:9/team/b/70103.png"), 1u);
    EXPECT_EQ(callsTo("team/b/70208"), 0u);
    EXPECT_EQ(callsTo("team/b/..%2F70208"), 0u);
    EXPECT_EQ(coming->guestImageView()->image(), kit::Image::imageNamed("team_default_icon"));
    EXPECT_EQ(coming->hostImageView()->image(), kit::Image::imageNamed("team_default_icon"));

    // The layout: the centre text on the colon, the logos 45 points wide at 2/10 and 8/10.
    auto& card = *racing;
    const double width = card.bounds().width();
    EXPECT_EQ(card.frame().height(), HotRaceCell::RowHeight);
    EXPECT_DOUBLE_EQ(card.dotLabel()->frame().x() + card.dotLabel()->frame().width() / 2, width / 2);
    EXPECT_DOUBLE_EQ(card.leftLabel()->frame().x() + card.leftLabel()->frame().width(), card.dotLabel()->frame().x());
    EXPECT_DOUBLE_EQ(card.hostImageView()->frame().x(), width * 0.2 - 22.5);
    EXPECT_DOUBLE_EQ(card.guestImageView()->frame().x(), width * 0.8 - 22.5);
}

TEST_F(HotRacesViewControllerTest, StarsFollowTheToggleLoginAndLogout)
{
    open();
    // Logged out: the login screen, no request.
    ASSERT_TRUE(kit::ViewQuery::tap(*cellAt(1, 0)->hotRaceView()->addFavButton()));
    EXPECT_EQ(openers->count("login"), 1u);
    EXPECT_EQ(callsTo("race/fav?"), 0u);

    // A login reloads the cards with the user's stars.
    NetworkManager::manager().setSession(makeSession());
    settle();
    advance(0.5);
    EXPECT_EQ(callsTo("race/explore"), 2u);

    // The toggle turns at once and back when refused.
    transport->on("race/fav", Answer::failure(kit::URLError::NotConnectedToInternet).after(1));
    ASSERT_TRUE(kit::ViewQuery::tap(*cellAt(1, 0)->hotRaceView()->addFavButton()));
    EXPECT_TRUE(starSelected(1, 0));
    advance(1);
    settle();
    EXPECT_FALSE(starSelected(1, 0));
    EXPECT_TRUE(shows(kit::localizedString("no_internet")));

    // A logout clears every star at once.
    ASSERT_TRUE(starSelected(0, 0));
    kit::NotificationCenter::defaultCenter().post(kNotificationLogout);
    EXPECT_FALSE(starSelected(0, 0));
    EXPECT_EQ(callsTo("race/explore"), 2u);
}

}
