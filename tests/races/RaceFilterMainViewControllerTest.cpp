/*
 * Drives the league and odds filter screen through taps and checks what it hands back to the live
 * scores tab. The fixture opens the tab on canned scores, and a test usually opens the filter from
 * there, reads the button grid and the hidden-match count, then leaves by "done" or by going back.
 * A filter travels as a RaceFilterByObject on the tab, while the chosen page and quick choice live
 * in the shared KXConfigManager. Both outlast a single visit, so the tests that loop over cases
 * reset them before opening the screen again. The last test exercises the button grid without the
 * screen.
 */
#include "races/RaceFilterMainViewController.h"
#include "kit/base/Localization.h"
#include "kit/ui/Button.h"
#include "kit/ui/NavigationController.h"
#include "races/LiveBroadcastHeaderContentViewController.h"
#include "races/LiveBroadcastViewController.h"
#include "races/MultiButtonSelectView.h"
#include "races/RaceBroadcastMainViewController.h"
#include "races/RaceFilterBottomView.h"
#include "service/KXConfigManager.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "ui/IndicatorToolbar.h"
#include "ui/alerts/PushNotificationManager.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using FilterType = RaceFilterByObject::FilterType;

// The live scores tab on score@filter (eight matches; by weight the leagues are 南砂杯 60 (two
// matches), 维索超 8, 北岚超 36 (two), 东溪联 72, 青屿甲 51, and one match without a league), and the
// filter screen its filter button opens. The default screen is 320 × 568: titles carry no unit.
class RaceFilterMainViewControllerTest : public testsupport::ScreenTest {
protected:
    // The score answer has to be registered before the clock passes FirstLoadDelay, since that is
    // when the list asks for it. The sort order is set explicitly because the configuration is a
    // shared instance and could hold another value.
    void SetUp() override
    {
        ScreenTest::SetUp();
        KXConfigManager::sharedInstance().setRaceSortBy(RaceSortOrder::ByTime);
        PushNotificationManager::setSharedInstance(std::make_shared<PushNotificationManager>());
        transport->on("score", Answer::file("score@filter"));
        tab = std::make_shared<RaceBroadcastMainViewController>();
        open(tab);
        advance(LiveBroadcastViewController::FirstLoadDelay + 0.3);
        settle();
    }
    // The shared notification manager is replaced only after the base class has torn down, so it
    // is still in place during that work, and the next test doesn't inherit this one.
    void TearDown() override
    {
        ScreenTest::TearDown();
        PushNotificationManager::setSharedInstance(nullptr);
    }

public:
    // The helpers from here on are public because the case lambdas reach them through a
    // RaceFilterMainViewControllerTest reference. Inside a TEST_F body, which is a derived class,
    // protected members wouldn't be accessible that way.
    void showOddsPage(RaceFilterMainViewController& screen)
    {
        screen.toolBar()->setSelectedIndex(RaceFilterMainViewController::PanKouPage);
        settle();
    }
    // Asks the list's data source instead of counting cells on screen, so rows scrolled out of
    // view count too: eight for this feed when nothing is hidden.
    long rowsShown()
    {
        long count = 0;
        for (long s = 0; s < list().numberOfSectionsInTableView(list().tableView()); ++s)
            count += list().numberOfRowsInSection(list().tableView(), s);
        return count;
    }
    // Two steps with the same accessor name: the tab's controller holds the list controller one
    // level further down. Neither step is checked for null, so the tab must be open.
    LiveBroadcastViewController& list() { return *tab->liveBroadcastViewController()->liveBroadcastViewController(); }
    // Returns null when the top controller isn't a filter screen, so callers assert on the result
    // before using it. The failed tap is only an EXPECT because gtest's ASSERT macros can't be
    // used in a function that returns a value.
    std::shared_ptr<RaceFilterMainViewController> openFilter()
    {
        EXPECT_TRUE(tapped(kit::localizedString("filter")));
        advance(0.5);
        settle();
        auto* top = dynamic_cast<RaceFilterMainViewController*>(tab->navigationController()->topViewController());
        return top ? std::static_pointer_cast<RaceFilterMainViewController>(top->shared_from_this()) : nullptr;
    }
    // Gives null both when no view shows the title and when the view found isn't itself a button;
    // only the first case is reported here as a failure.
    kit::Button* button(const std::string& title)
    {
        auto* view = kit::ViewQuery::findViewWithText(*window, title);
        EXPECT_NE(view, nullptr) << title;
        return dynamic_cast<kit::Button*>(view);
    }
    // Taps the button showing `title`, as a finger would; false when none shows it or the touch
    // misses it.
    bool tapped(const std::string& title)
    {
        // Doesn't settle afterwards, unlike tap(), so callers can look at the screen right after
        // the touch or move the clock themselves.
        auto* found = button(title);
        return found && kit::ViewQuery::tap(*found);
    }
    // A touch that misses the button goes unreported here; use tapped() where the hit itself
    // matters.
    void tap(const std::string& title)
    {
        if (auto* found = button(title))
            kit::ViewQuery::tap(*found);
        settle();
    }
    // The grid's buttons, "title" when shown, "-title" when hidden, in display order.
    std::string grid()
    {
        std::string out;
        // Joins the buttons of every grid in the window into one string, so a comparison checks
        // titles, order and states together. The minus goes in front of the title: a shown
        // handicap line of -0.5 reads "-0.5（1场）", and hidden it would read "--0.5（1场）".
        for (auto* view : kit::ViewQuery::findViewsOfClass<MultiButtonSelectView>(*window)) {
            for (const auto& b : view->buttonsArray())
                out += (out.empty() ? "" : " ") + std::string(b->isSelected() ? "" : "-") + b->currentTitle().value_or("");
        }
        return out;
    }
    // Takes the first bottom bar in the window without checking that there is one, so a filter
    // screen must be showing.
    RaceFilterBottomView& bottom() { return *kit::ViewQuery::findViewsOfClass<RaceFilterBottomView>(*window).front(); }
    // The effect depends on the state before the tap: with something hidden it shows every group,
    // and with everything shown it hides them all. Hiding all from a partly hidden page therefore
    // takes two taps.
    void tapCheck()
    {
        kit::ViewQuery::tap(*bottom().selectView());
        settle();
    }

    std::shared_ptr<RaceBroadcastMainViewController> tab;
};

// The number in a title is that group's match count, and the six add up to the feed's eight
// matches.
TEST_F(RaceFilterMainViewControllerTest, TheLeaguePageGroupsByWeightAndHidesByQuickChoiceAndCheck)
{
    auto screen = openFilter();
    ASSERT_TRUE(screen);
    EXPECT_EQ(grid(), "南砂杯（2） 维索超（1） 北岚超（2） 东溪联（1） 青屿甲（1） 其他（1）");
    EXPECT_TRUE(bottom().isSelected());
    EXPECT_TRUE(shows("已隐藏 0 场比赛"));

    tap("足彩");
    EXPECT_EQ(grid(), "南砂杯（2） 维索超（1） -北岚超（2） -东溪联（1） -青屿甲（1） -其他（1）");
    // The count is of matches, not leagues: the four hidden groups hold 2 + 1 + 1 + 1 = 5.
    EXPECT_EQ(bottom().hideCount(), 5);
    EXPECT_FALSE(bottom().isSelected());

    tap("精简");
    // A quick choice replaces the previous one instead of adding to it, so 北岚超 and 东溪联 come back
    // and only 1 + 1 matches stay hidden.
    EXPECT_EQ(grid(), "南砂杯（2） 维索超（1） 北岚超（2） 东溪联（1） -青屿甲（1） -其他（1）");
    EXPECT_EQ(bottom().hideCount(), 2);

    // A tap on a button hides or shows its league; the check follows the count.
    tap("南砂杯（2）");
    // 南砂杯 has two matches, which come on top of the two the quick choice already hides.
    EXPECT_EQ(bottom().hideCount(), 4);
    tap("南砂杯（2）");
    EXPECT_EQ(bottom().hideCount(), 2);
    // The check is off while some leagues are hidden: a tap shows every league, the next hides all.
    EXPECT_FALSE(bottom().isSelected());
    tapCheck();
    EXPECT_EQ(bottom().hideCount(), 0);
    EXPECT_TRUE(bottom().isSelected());
    EXPECT_EQ(grid(), "南砂杯（2） 维索超（1） 北岚超（2） 东溪联（1） 青屿甲（1） 其他（1）");
    tapCheck();
    EXPECT_EQ(grid(), "-南砂杯（2） -维索超（1） -北岚超（2） -东溪联（1） -青屿甲（1） -其他（1）");
    EXPECT_EQ(bottom().hideCount(), 8);
    EXPECT_FALSE(bottom().isSelected());
}

// Lines sort by number, not as text, with the group without a line at the end. Each market covers
// all eight matches: 1 + 2 + 2 + 2 + 1 for the handicap and 1 + 3 + 1 + 1 + 2 for over/under.
TEST_F(RaceFilterMainViewControllerTest, TheOddsPageGroupsLinesInOrderWithTheNoValueLast)
{
    auto screen = openFilter();
    ASSERT_TRUE(screen);
    screen->toolBar()->setSelectedIndex(RaceFilterMainViewController::PanKouPage);
    settle();
    EXPECT_EQ(grid(), "-0.5（1场） 0（2场） 0.25（2场） 0.5（2场） 无盘口（1场）");
    tap("0.5（2场）");
    EXPECT_EQ(bottom().hideCount(), 2);
    // Another market starts with every line shown.
    tap("大小球");
    EXPECT_EQ(grid(), "2.25（1场） 2.5（3场） 2.75（1场） 3（1场） 无盘口（2场）");
    EXPECT_EQ(bottom().hideCount(), 0);
}

TEST_F(RaceFilterMainViewControllerTest, DoneHandsTheFilterToTheTab)
{
    // carried is used only when carriedType isn't None. For a refused case, type, hidden and rows
    // are never read, so their values there mean nothing.
    struct Case {
        const char* name;
        FilterType carriedType;
        std::vector<std::string> carried;
        std::function<void(RaceFilterMainViewControllerTest&, RaceFilterMainViewController&)> act;
        bool refused;
        FilterType type;
        std::vector<std::string> hidden;
        long rows;
    };
    // On the odds page the group without a line is stored in the hidden set under this localized
    // text, so the expected value has to be looked up the same way.
    const std::string empty = kit::localizedString("empty");
    const std::vector<Case> cases {
        { "nothing hidden", FilterType::None, {}, [](auto&, auto&) {}, false, FilterType::ByLeague, {}, 8 },
        { "two leagues chosen", FilterType::None, {}, [](auto& t, auto&) { t.tap("北岚超（2）"); t.tap("维索超（1）"); }, false, FilterType::ByLeague, { "36", "8" }, 5 },
        { "carried over", FilterType::ByLeague, { "60" }, [](auto&, auto&) {}, false, FilterType::ByLeague, { "60" }, 6 },
        { "no league hidden", FilterType::None, {}, [](auto& t, auto&) { t.tap("其他（1）"); }, false, FilterType::ByLeague, { "" }, 7 },
        { "all hidden refused", FilterType::None, {}, [](auto& t, auto&) { t.tapCheck(); }, true, FilterType::None, {}, 0 },
        // A carried value of a league gone from the feed is not a group: hiding five of the six
        // current leagues makes six entries for six groups, and one league is still shown.
        { "stale value counts for nothing", FilterType::ByLeague, { "999" },
            [](auto& t, auto&) { t.tap("南砂杯（2）"); t.tap("维索超（1）"); t.tap("北岚超（2）"); t.tap("东溪联（1）"); t.tap("青屿甲（1）"); },
            false, FilterType::ByLeague, { "999", "60", "8", "36", "72", "51" }, 1 },
        { "over/under without a line", FilterType::None, {},
            [](auto& t, auto& s) { t.showOddsPage(s); t.tap("大小球"); t.tap("无盘口（2场）"); },
            false, FilterType::ByDaXiaoQiu, { empty }, 6 },
        { "handicap page all hidden refused", FilterType::None, {},
            [](auto& t, auto& s) { t.showOddsPage(s); t.tapCheck(); }, true, FilterType::None, {}, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One tab serves all the cases, so the filter accepted in the previous case must be
        // replaced or cleared, or it would be carried into this one.
        if (c.carriedType == FilterType::None) {
            tab->setRaceFilterByObject(nullptr);
        } else {
            auto carried = std::make_shared<RaceFilterByObject>();
            carried->setFilterType(c.carriedType);
            carried->setFilterArray(c.carried);
            tab->setRaceFilterByObject(carried);
        }
        // Both levels at zero make the screen open on the league page with the quick choice that
        // hides nothing.
        KXConfigManager::sharedInstance().setRaceFilterByLevel1(0);
        KXConfigManager::sharedInstance().setRaceFilterByLevel2(0);
        // Kept so that a refusal can be shown to leave the very same filter object on the tab.
        auto before = tab->raceFilterByObject();
        auto screen = openFilter();
        ASSERT_TRUE(screen);
        c.act(*this, *screen);
        ASSERT_TRUE(tapped(kit::localizedString("done")));
        advance(0.5);
        settle();
        if (c.refused) {
            EXPECT_EQ(tab->navigationController()->topViewController(), screen.get());
            EXPECT_TRUE(shows(kit::localizedString("filter_no_league_tips")) || shows(kit::localizedString("filter_no_pankou_tips")));
            EXPECT_EQ(tab->raceFilterByObject(), before);
            // Lets the refusal notice run out, then leaves the screen by hand, because "done"
            // didn't. The next case needs the tab on top to find its filter button.
            advance(3);
            tab->navigationController()->popViewControllerAnimated(false);
            settle();
            continue;
        }
        EXPECT_EQ(tab->navigationController()->topViewController(), tab.get());
        ASSERT_TRUE(tab->raceFilterByObject());
        EXPECT_EQ(tab->raceFilterByObject()->filterType(), c.type);
        // The comparison is sensitive to order: carried values come first, then the new ones in
        // the order they were tapped, as in "36" before "8".
        EXPECT_EQ(tab->raceFilterByObject()->filterArray(), c.hidden);
        // Level 1 stores the page (0 league, 1 odds) and level 2 the choice on it, where 1 on the
        // odds page is over/under.
        EXPECT_EQ(KXConfigManager::sharedInstance().raceFilterByLevel1(), c.type == FilterType::ByLeague ? 0 : 1);
        EXPECT_EQ(KXConfigManager::sharedInstance().raceFilterByLevel2(), c.type == FilterType::ByDaXiaoQiu ? 1 : 0);
        // The filter has to reach the list too: hiding 北岚超 and 维索超 takes 2 + 1 matches from eight
        // and leaves five.
        EXPECT_EQ(rowsShown(), c.rows);
    }
}

// A trip to the other page and back by the segments in the bar: each page keeps its quick choice,
// and "done" hands over the hidden set that choice makes; what was hidden by hand on the page is
// recomputed from its choice, and the carried-over set is gone.
TEST_F(RaceFilterMainViewControllerTest, EachPageKeepsItsChoiceAcrossATripToTheOtherPage)
{
    // level2 is the quick choice expected in the configuration. On the league page 0 is all, 1 is
    // 精简 and 2 is 足彩; on the odds page 0 is the handicap and 1 is over/under.
    struct Case {
        const char* name;
        std::vector<std::string> carried;
        bool oddsPage;
        std::vector<std::string> choose;
        FilterType type;
        std::vector<std::string> hidden;
        int64_t level2;
    };
    const std::vector<Case> cases {
        { "league page, zucai", {}, false, { "足彩" }, FilterType::ByLeague, { "36", "72", "51", "" }, 2 },
        { "league page, simplified", {}, false, { "精简" }, FilterType::ByLeague, { "51", "" }, 1 },
        { "league page, zucai, a league shown by hand again", {}, false, { "足彩", "北岚超（2）" }, FilterType::ByLeague, { "36", "72", "51", "" }, 2 },
        { "league page, carried over, all", { "60" }, false, {}, FilterType::ByLeague, {}, 0 },
        { "odds page, over/under", {}, true, { "大小球" }, FilterType::ByDaXiaoQiu, {}, 1 },
        { "odds page, handicap, a line hidden by hand", {}, true, { "0.5（2场）" }, FilterType::ByRangQiu, {}, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.carried.empty()) {
            tab->setRaceFilterByObject(nullptr);
        } else {
            auto carried = std::make_shared<RaceFilterByObject>();
            carried->setFilterType(FilterType::ByLeague);
            carried->setFilterArray(c.carried);
            tab->setRaceFilterByObject(carried);
        }
        KXConfigManager::sharedInstance().setRaceFilterByLevel1(0);
        KXConfigManager::sharedInstance().setRaceFilterByLevel2(0);
        auto screen = openFilter();
        ASSERT_TRUE(screen);
        const auto& segments = screen->toolBar()->buttons();
        ASSERT_EQ(segments.size(), 2u);
        // Segment 0 is the league page and segment 1 the odds page. The screen opens on the league
        // page here, so only the odds cases need a tap to get to the page under test.
        auto& page = *segments[c.oddsPage ? 1 : 0];
        auto& other = *segments[c.oddsPage ? 0 : 1];
        if (c.oddsPage) {
            ASSERT_TRUE(kit::ViewQuery::tap(page));
            settle();
        }
        for (const auto& title : c.choose)
            tap(title);
        ASSERT_TRUE(kit::ViewQuery::tap(other));
        settle();
        ASSERT_TRUE(kit::ViewQuery::tap(page));
        settle();
        ASSERT_TRUE(tapped(kit::localizedString("done")));
        advance(0.5);
        settle();
        ASSERT_EQ(tab->navigationController()->topViewController(), tab.get());
        ASSERT_TRUE(tab->raceFilterByObject());
        EXPECT_EQ(tab->raceFilterByObject()->filterType(), c.type);
        // With 足彩 chosen and 北岚超 shown by hand, "36" is nevertheless back in the set, since the
        // return to the page rebuilt it from the choice. The carried "60" disappears the same way
        // under the choice that hides nothing.
        EXPECT_EQ(tab->raceFilterByObject()->filterArray(), c.hidden);
        EXPECT_EQ(KXConfigManager::sharedInstance().raceFilterByLevel1(), c.oddsPage ? 1 : 0);
        EXPECT_EQ(KXConfigManager::sharedInstance().raceFilterByLevel2(), c.level2);
    }
}

// "done" with every group hidden: the notice hides itself after the HUD's delay (2 s), and the
// first tap after that acts on the page, not on the notice.
TEST_F(RaceFilterMainViewControllerTest, TheRefusalHidesItselfAfterTheHudDelay)
{
    struct Case {
        const char* name;
        bool oddsPage;
        const char* notice;
    };
    const Case cases[] = {
        { "league page", false, "filter_no_league_tips" },
        { "odds page", true, "filter_no_pankou_tips" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tab->setRaceFilterByObject(nullptr);
        KXConfigManager::sharedInstance().setRaceFilterByLevel1(0);
        KXConfigManager::sharedInstance().setRaceFilterByLevel2(0);
        auto screen = openFilter();
        ASSERT_TRUE(screen);
        if (c.oddsPage)
            showOddsPage(*screen);
        // A fresh page has every group shown, so a single tap on the check hides them all, which
        // is what makes "done" refuse.
        tapCheck();
        const std::string everyGroupHidden = grid();
        ASSERT_TRUE(tapped(kit::localizedString("done")));
        EXPECT_TRUE(shows(kit::localizedString(c.notice)));
        // The two checks straddle the two-second delay: 1.9 s is just inside it, and 1.9 + 0.6 =
        // 2.5 s is past it.
        advance(1.9);
        EXPECT_TRUE(shows(kit::localizedString(c.notice))) << "still up within the delay";
        advance(0.6);
        settle();
        EXPECT_FALSE(shows(kit::localizedString(c.notice))) << "hidden by itself";

        // The first tap after it reaches the page: every group shown again, and "done" goes through.
        tapCheck();
        EXPECT_NE(grid(), everyGroupHidden);
        ASSERT_TRUE(tapped(kit::localizedString("done")));
        advance(0.5);
        settle();
        EXPECT_EQ(tab->navigationController()->topViewController(), tab.get());
        ASSERT_TRUE(tab->raceFilterByObject());
        // The check showed every group again, so the filter that is handed over exists but hides
        // nothing.
        EXPECT_TRUE(tab->raceFilterByObject()->filterArray().empty());
    }
}

// The saved levels select the odds page and its over/under market, and the carried filter matches
// that page, so its hidden line is applied on opening.
TEST_F(RaceFilterMainViewControllerTest, ASavedPageOpensWithItsChoiceAndBackChangesNothing)
{
    auto& settings = KXConfigManager::sharedInstance();
    settings.setRaceFilterByLevel1(1);
    settings.setRaceFilterByLevel2(1);
    auto carried = std::make_shared<RaceFilterByObject>();
    carried->setFilterType(FilterType::ByDaXiaoQiu);
    carried->setFilterArray({ "2.5" });
    tab->setRaceFilterByObject(carried);

    auto screen = openFilter();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->toolBar()->selectedIndex(), 1u);
    EXPECT_EQ(grid(), "2.25（1场） -2.5（3场） 2.75（1场） 3（1场） 无盘口（2场）");
    EXPECT_FALSE(bottom().isSelected());
    // The single hidden line, 2.5, holds three matches.
    EXPECT_EQ(bottom().hideCount(), 3);

    // Selecting the page again recomputes it from its market: the carried lines are gone.
    screen->toolBar()->setSelectedIndex(1);
    settle();
    EXPECT_EQ(grid(), "2.25（1场） 2.5（3场） 2.75（1场） 3（1场） 无盘口（2场）");

    tab->navigationController()->popViewControllerAnimated(false);
    settle();
    // Leaving without "done" hands nothing over: the tab keeps the same object, still hiding 2.5,
    // although the page had already dropped that line.
    EXPECT_EQ(tab->raceFilterByObject(), carried);
    EXPECT_EQ(settings.raceFilterByLevel1(), 1);
    EXPECT_EQ(settings.raceFilterByLevel2(), 1);
}

// The grid alone: a tap goes to the delegate and changes nothing; select-all tells nobody.
TEST_F(RaceFilterMainViewControllerTest, TheGridLeavesStatesToItsOwner)
{
    // Records the tag of each tapped button and deliberately changes no state, so any change seen
    // afterwards would have come from the grid itself.
    struct Owner : MultiButtonSelectViewDelegate {
        std::vector<long> taps;
        void multiButtonSelectViewSelectButtonClicked(kit::Button& b) override { taps.push_back(b.tag()); }
    };
    auto owner = std::make_shared<Owner>();
    auto grid = std::make_shared<MultiButtonSelectView>();
    window->addSubview(grid);
    grid->setFrame({ 0, 0, 320, 400 });
    // With no buttons the height is just the bottom margin of 10.
    EXPECT_EQ(grid->getViewHeight(), 10);
    grid->setDelegate(owner);
    grid->setDataSource({ { "1", {} }, { "2", {} }, { "3", {} } });
    // Three buttons in two columns make two rows: a top margin of 5, a row of 37 with a gap of 5,
    // a second row of 37 and the bottom margin of 10, 94 in all.
    EXPECT_EQ(grid->getViewHeight(), 5 + (37 + 5) + 37 + 10);
    // The third button starts the second row at y = 5 + 37 + 5 = 47. Its width is half of what
    // three gaps of 5 leave: (320 - 15) / 2 = 152.5.
    EXPECT_EQ(grid->buttonsArray()[2]->frame(), (kit::Rect { 5, 47, 152.5, 37 }));
    runPending();
    kit::ViewQuery::tap(*grid->buttonsArray()[1]);
    // The tag is the button's position in the data source, counted from zero, so the second button
    // reports 1.
    EXPECT_EQ(owner->taps, std::vector<long> { 1 });
    EXPECT_FALSE(grid->buttonsArray()[1]->isSelected());
    grid->selectAll(true);
    EXPECT_TRUE(grid->buttonsArray()[0]->isSelected());
    EXPECT_EQ(owner->taps.size(), 1u);
    grid->setDataSource({ { "7", {} } });
    EXPECT_EQ(grid->buttonsArray().size(), 1u);
    // New data replaces the old buttons, and the three earlier ones must also be gone from the
    // view tree, not just from the array.
    EXPECT_EQ(grid->subviews().size(), 1u);
    grid->removeFromSuperview();
}

}
