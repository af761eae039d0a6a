// The favourite star of one live match against the whole stand-in over loopback: a tap on it in one
// place (the live list, the match page, the day list of the schedule) shows the same state in every
// other place that shows the match: the live list's row and its favourites button, the match page,
// the day list and the favourites list.
#include "detail/RaceDetailViewController.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "races/LiveBroadcastHeaderContentViewController.h"
#include "races/LiveBroadcastViewController.h"
#include "races/RaceBroadcastMainViewController.h"
#include "races/RaceSchedulesMainViewController.h"
#include "races/SpecificDateViewController.h"
#include "races/UserFavedListViewController.h"
#include "service/KXConfigManager.h"
#include "service/models/ResTeam.h"
#include "tests/standin/ScreenEndToEndTest.h"
#include "tests/support/ViewQuery.h"
#include "ui/BaseNavigationController.h"
#include "ui/races/RaceTableViewCell.h"

#include <gtest/gtest.h>

namespace {

class FavouritesEndToEndTest : public standintest::ScreenEndToEndTest {
protected:
    static constexpr const char* Feed = "/v3/score?";

    void SetUp() override
    {
        ScreenEndToEndTest::SetUp();
        KXConfigManager::sharedInstance().setRaceSortBy(RaceSortOrder::ByTime);
        usePushNotificationManager();
        signIn(1);
        m_tab = std::make_shared<RaceBroadcastMainViewController>();
        m_navigation = std::make_shared<BaseNavigationController>(m_tab);
        window->setRootViewController(m_navigation);
        runPending();
        advance(LiveBroadcastViewController::FirstLoadDelay);
        waitFor(Feed, 1);
    }
    void releaseScreens() override { m_tab.reset(); }

public:
    LiveBroadcastViewController& live() { return *m_tab->liveBroadcastViewController()->liveBroadcastViewController(); }

    // The star of the row showing the match whose host is `host`; null when no row shows it.
    static std::shared_ptr<kit::Button> starIn(kit::TableView& table, const std::string& host)
    {
        table.layoutIfNeeded();
        for (long section = 0; section < table.numberOfSections(); ++section) {
            for (long row = 0; row < table.numberOfRowsInSection(section); ++row) {
                table.scrollToRowAtIndexPath(kit::IndexPath::forRow(row, section), kit::TableViewScrollPosition::Top, false);
                table.layoutIfNeeded();
                auto cell = std::dynamic_pointer_cast<RaceTableViewCell>(table.cellForRowAtIndexPath(kit::IndexPath::forRow(row, section)));
                if (cell && cell->hostNameLabel()->text() == host)
                    return cell->addFavButton();
            }
        }
        return nullptr;
    }
    static std::shared_ptr<kit::Button> starOf(RaceDetailViewController& detail)
    {
        auto item = detail.navigationItem().rightBarButtonItem();
        return item ? std::dynamic_pointer_cast<kit::Button>(item->customView()) : nullptr;
    }

    // The match page of the match, pushed as a row opens it, loaded.
    std::shared_ptr<RaceDetailViewController> pushDetail()
    {
        auto detail = std::make_shared<RaceDetailViewController>();
        detail->setRaceId(m_raceId);
        const size_t asked = m_transport->answered("/v3/race/view?");
        m_navigation->pushViewController(detail, false);
        runPending();
        advance(RaceDetailViewController::FirstLoadDelay);
        waitFor("/v3/race/view?", asked + 1);
        advance(RaceDetailViewController::ShowContentDelay);
        runPending();
        return detail;
    }
    // The schedule tab on today, pushed, loaded.
    std::shared_ptr<RaceSchedulesMainViewController> pushSchedule()
    {
        auto schedule = std::make_shared<RaceSchedulesMainViewController>();
        const size_t asked = m_transport->answered("/v3/diary?day=");
        m_navigation->pushViewController(schedule, false);
        runPending();
        waitFor("/v3/diary?day=", asked + 1);
        return schedule;
    }
    // Back to the live scores tab; the live list reloads as it comes back.
    void popToLive()
    {
        const size_t asked = m_transport->answered(Feed);
        m_navigation->popToRootViewControllerAnimated(false);
        runPending();
        waitFor(Feed, asked + 1);
        // Its answer decoded and taken, before a finger may tap.
        ASSERT_TRUE(waitForCallsToEnd());
        runPending();
    }
    void tapStar(const std::shared_ptr<kit::Button>& star)
    {
        ASSERT_TRUE(star);
        const size_t asked = m_transport->answered("/v1/race/fav?") + m_transport->answered("/v1/race/unfav?");
        ASSERT_TRUE(kit::ViewQuery::tap(*star));
        ASSERT_TRUE(waitFor([&] { return m_transport->answered("/v1/race/fav?") + m_transport->answered("/v1/race/unfav?") > asked; }));
        ASSERT_TRUE(waitForCallsToEnd());
        runPending();
    }

    // What every place shows of the match: "live list, favourites button, match page, day list,
    // favourites list", each "on", "off" or "absent".
    std::string everywhere()
    {
        auto state = [](const std::shared_ptr<kit::Button>& star) { return std::string(!star ? "absent" : star->isSelected() ? "on"
                                                                                                                             : "off"); };
        std::string out = state(starIn(live().tableView(), m_host));
        m_tab->liveBroadcastViewController()->didFavButtonClick(m_tab->liveBroadcastViewController()->headeRightButton().get());
        runPending();
        out += ", " + state(starIn(live().tableView(), m_host));
        m_tab->liveBroadcastViewController()->didFavButtonClick(m_tab->liveBroadcastViewController()->headeRightButton().get());
        runPending();
        auto detail = pushDetail();
        out += ", " + state(starOf(*detail));
        m_navigation->popViewControllerAnimated(false);
        runPending();
        auto schedule = pushSchedule();
        out += ", " + state(starIn(schedule->specificDateViewController()->tableView(), m_host));
        m_navigation->popViewControllerAnimated(false);
        runPending();
        auto favourites = std::make_shared<UserFavedListViewController>();
        const size_t asked = m_transport->answered("/v1/user/fav?");
        m_navigation->pushViewController(favourites, false);
        runPending();
        advance(UserFavedListViewController::FirstLoadDelay);
        waitFor("/v1/user/fav?", asked + 1);
        out += ", " + state(starIn(favourites->tableView(), m_host));
        popToLive();
        return out;
    }

    std::shared_ptr<RaceBroadcastMainViewController> m_tab;
    std::string m_raceId;
    std::string m_host;
};

TEST_F(FavouritesEndToEndTest, OneTapShowsTheSameStarEverywhere)
{
    struct Case {
        const char* name;
        std::function<void(FavouritesEndToEndTest&)> tap;
    };
    const std::vector<Case> cases {
        { "the live list's star", [](FavouritesEndToEndTest& t) { t.tapStar(starIn(t.live().tableView(), t.m_host)); } },
        { "the match page's star", [](FavouritesEndToEndTest& t) {
             auto detail = t.pushDetail();
             t.tapStar(starOf(*detail));
             t.popToLive();
         } },
        { "the day list's star", [](FavouritesEndToEndTest& t) {
             auto schedule = t.pushSchedule();
             t.tapStar(starIn(schedule->specificDateViewController()->tableView(), t.m_host));
             t.popToLive();
         } },
    };
    ASSERT_TRUE(live().originalRaces() && !live().originalRaces()->empty());
    for (size_t k = 0; k < cases.size(); ++k) {
        const auto& c = cases[k];
        SCOPED_TRACE(c.name);
        // A match of its own for each case, not a favourite yet.
        const auto& races = *live().originalRaces();
        ASSERT_GT(races.size(), k);
        m_raceId = races[k]->id().value_or("");
        m_host = races[k]->host()->name().value_or("");
        ASSERT_EQ(everywhere(), "off, absent, off, off, absent");
        c.tap(*this);
        EXPECT_EQ(everywhere(), "on, on, on, on, on") << "made a favourite";
        c.tap(*this);
        EXPECT_EQ(everywhere(), "off, absent, off, off, absent") << "and no more";
    }
}

}
