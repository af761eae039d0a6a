// A match's tips tab against the whole stand-in over loopback, with the real libcurl transport: a
// charged tip's pick withheld until it is bought, the coins moving on the purchase and the pick
// showing after it; and a tip posted on a match showing in that match's tab once it reloads.
#include "kit/ui/AlertView.h"
#include "kit/ui/NavigationController.h"
#include "service/NetworkManager.h"
#include "service/models/ResRaceDetailData.h"
#include "service/models/ResRecommendDetail.h"
#include "service/models/ResUserSession.h"
#include "service/requests/ReqSubmitRecommend.h"
#include "standin/community/CommunityModule.h"
#include "standin/community/TipMarket.h"
#include "standin/matches/MatchesModule.h"
#include "tests/standin/ScreenEndToEndTest.h"
#include "tests/standin/WorldReads.h"
#include "tests/support/ViewQuery.h"
#include "tips/RaceDetailRecommendViewController.h"
#include "tips/RecommendDetailCellView.h"
#include "tips/RecommendDetailViewController.h"
#include "tips/RecommendTableViewCell.h"
#include "ui/BaseNavigationController.h"

#include <gtest/gtest.h>

namespace {

class TipsEndToEndTest : public standintest::ScreenEndToEndTest {
protected:
    void TearDown() override
    {
        // Alerts are reached through a static list and not through this fixture, so one left open
        // by a failed test is closed here before the base class tears down. Button 0 dismisses
        // without buying.
        for (const auto& alert : kit::AlertView::visibleAlertViews())
            alert->tapButtonAtIndex(0);
        ScreenEndToEndTest::TearDown();
    }

    // The tips tab of a match that is not finished.
    std::shared_ptr<RaceDetailRecommendViewController> openTab(std::int64_t raceId)
    {
        // Built by hand with an id and a status only. The status is fixed whatever the match's
        // phase in the world, and the tips are loaded by the id.
        auto race = ResRaceDetailData::initWithDictionary(kit::Json { { "race", { { "id", std::to_string(raceId) }, { "status", "未" } } } });
        auto tab = std::make_shared<RaceDetailRecommendViewController>();
        tab->setRaceDetailData(race);
        // An empty controller sits at the root so that the tab is pushed on top of it, and the
        // tip's detail can later be pushed onto the same navigation controller.
        window->setRootViewController(std::make_shared<BaseNavigationController>(std::make_shared<kit::ViewController>()));
        auto* navigation = dynamic_cast<kit::NavigationController*>(window->rootViewController().get());
        navigation->pushViewController(tab, false);
        runPending();
        return tab;
    }
    // The row of the tab showing tip `id`, or none.
    std::shared_ptr<RecommendTableViewCell> rowOf(RaceDetailRecommendViewController& tab, const std::string& id)
    {
        // A table has cells only for rows near the visible part, so each row is scrolled to and
        // laid out before its cell is asked for. The result is null when the tip is not among the
        // rows loaded so far.
        auto& table = tab.tableView();
        table.layoutIfNeeded();
        // Before anything is loaded the table may have no section, and section 0 must not be asked
        // for its rows then.
        const long rows = table.numberOfSections() ? table.numberOfRowsInSection(0) : 0;
        for (long r = 0; r < rows; ++r) {
            table.scrollToRowAtIndexPath({ 0, r }, kit::TableViewScrollPosition::Middle, false);
            table.layoutIfNeeded();
            auto cell = std::dynamic_pointer_cast<RecommendTableViewCell>(table.cellForRowAtIndexPath({ 0, r }));
            if (cell && cell->recommendView()->recommendDetail()->id() == id)
                return cell;
        }
        return nullptr;
    }
};

TEST_F(TipsEndToEndTest, BuyingAChargedTipMovesTheCoinsAndShowsItsPick)
{
    // A buyer with a mobile number and coins, and a charged tip of someone else on a match that has
    // not begun, among the first page of its match's tips.
    struct Found {
        std::int64_t buyer = 0;
        std::int64_t tipster = 0;
        std::int64_t tipId = 0;
        std::int64_t raceId = 0;
        std::int64_t price = 0;
    };
    auto found = m_server->withWorld([&]() -> std::optional<Found> {
        for (const auto* user : m_server->users().all()) {
            if (user->mobile.empty() || user->guest)
                continue;
            for (const auto& tip : community().store().tips) {
                auto match = dynamic_cast<standin::MatchesModule*>(m_server->module("matches"))->world().match(tip.raceId);
                if (tip.price > 0 && tip.userId != user->id && !community().store().bought(user->id, tip.id) && match
                    && match->phase(m_server->clock().now()) == standin::Match::Phase::NotBegun && tip.addTime <= m_server->clock().now()) {
                    // `user` is a pointer to const here, so the balance is set through a second
                    // lookup. It happens before signing in, so the session starts with the 1000
                    // coins.
                    m_server->users().find(user->id)->coins = 1000;
                    return Found { user->id, tip.userId, tip.id, tip.raceId, tip.price };
                }
            }
        }
        return std::nullopt;
    });
    ASSERT_TRUE(found) << "the sample data has a charged tip on a match not begun";
    signIn(found->buyer);
    // The tipster's balance is whatever the sample data gives, so it is noted before the purchase
    // and only the difference is checked.
    const auto tipsterCoins = standintest::coinsOf(*m_server, found->tipster);

    auto tab = openTab(found->raceId);
    waitFor("/v1/jingcai/list?page=1", 1);
    auto row = rowOf(*tab, std::to_string(found->tipId));
    ASSERT_TRUE(row) << "the tip is on the tab's first page";
    EXPECT_EQ(row->recommendView()->yazhuContentLabel()->text(), "竞猜：付费后可见") << "the stand-in withholds the pick";
    EXPECT_FALSE(row->recommendView()->recommendDetail()->canView());

    ASSERT_TRUE(kit::ViewQuery::tap(*row->recommendView()->leftContentView()));
    runPending();
    auto alerts = kit::AlertView::visibleAlertViews();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front()->title(), "查看该竞猜需支付" + std::to_string(found->price) + "金币，确定购买吗？");
    // Button 1 confirms. With a price of 30 the buyer would go from 1000 to 970 and the tipster up
    // by 30.
    alerts.front()->tapButtonAtIndex(1);
    waitFor("/v1/jingcai/buy?", 1);
    // The purchase is followed by a session renewal, and the check of the session's balance below
    // holds only after that.
    waitFor("/v1/user?", 1);

    EXPECT_EQ(standintest::coinsOf(*m_server, found->buyer), 1000 - found->price);
    EXPECT_EQ(standintest::coinsOf(*m_server, found->tipster), tipsterCoins + found->price);
    ASSERT_TRUE(NetworkManager::manager().session());
    EXPECT_EQ(NetworkManager::manager().session()->coin(), 1000 - found->price) << "the renewed session brings the balance";
    auto* detail = dynamic_cast<RecommendDetailViewController*>(tab->navigationController()->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_TRUE(detail->recommendDetail()->canView());
    // The row is looked up again, because the cell found before the purchase may since have been
    // replaced or reused.
    auto bought = rowOf(*tab, std::to_string(found->tipId));
    ASSERT_TRUE(bought);
    const auto pick = bought->recommendView()->yazhuContentLabel()->text().value_or("");
    EXPECT_NE(pick, "竞猜：付费后可见");
    // Being different from the withheld text is not enough: a label with the prefix and no pick
    // would pass that check but fails this one.
    EXPECT_GT(pick.size(), std::string("竞猜：").size());
}

TEST_F(TipsEndToEndTest, ATipPostedOnAMatchShowsInItsTab)
{
    struct Found {
        std::int64_t author = 0;
        std::int64_t raceId = 0;
        std::string pankou;
        std::string peilv;
    };
    auto found = m_server->withWorld([&]() -> std::optional<Found> {
        auto& world = dynamic_cast<standin::MatchesModule*>(m_server->module("matches"))->world();
        const double now = m_server->clock().now();
        for (const auto* user : m_server->users().all()) {
            if (user->mobile.empty() || user->guest)
                continue;
            for (const auto& match : world.matchesAround(now, [&](const standin::Match& m) { return m.phase(now) == standin::Match::Phase::NotBegun; })) {
                const auto* odds = match->currentOdds(now);
                // A match without odds gives no pick and the search moves on to the next one.
                auto pick = odds ? standin::TipMarket::pick(*odds, "rangfen", "gt") : std::nullopt;
                if (pick) {
                    m_server->users().find(user->id)->coins = 1000;
                    return Found { user->id, match->id(), pick->pankou, pick->peilv };
                }
            }
        }
        return std::nullopt;
    });
    ASSERT_TRUE(found);
    signIn(found->author);
    auto tab = openTab(found->raceId);
    waitFor("/v1/jingcai/list?page=1", 1);

    auto post = std::make_shared<ReqSubmitRecommend>();
    post->setRaceId(std::to_string(found->raceId));
    post->setType("rangfen");
    post->setYazhu("gt");
    post->setPankouData(found->pankou);
    post->setSpData(found->peilv);
    post->setYazhuCoin("100");
    post->setIsChargeFree(true);
    // The new tip's id is not known here, so this text is what identifies its row at the end.
    post->setReason("End to end");
    bool posted = false;
    // The request itself has the match's tips reload once the tip is posted.
    post->request([&](const std::shared_ptr<kit::HttpOperation>&, auto&&...) { posted = true; }, [](auto&&...) {});
    ASSERT_TRUE(runUntil([&] { return posted; }));
    waitFor("/v1/jingcai/list?page=1", 2);
    // The session renewal that follows the tip (its balance) reloads the tab once more.
    ASSERT_TRUE(waitForCallsToEnd());
    // The calls are the first load, the reload after posting and the one after the session
    // renewal. Reading the table earlier could meet rows about to be replaced.
    waitFor("/v1/jingcai/list?page=1", 3);

    auto& table = tab->tableView();
    table.layoutIfNeeded();
    const long rows = table.numberOfSections() ? table.numberOfRowsInSection(0) : 0;
    bool shown = false;
    for (long r = 0; r < rows; ++r) {
        table.scrollToRowAtIndexPath({ 0, r }, kit::TableViewScrollPosition::Middle, false);
        table.layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<RecommendTableViewCell>(table.cellForRowAtIndexPath({ 0, r }));
        // The reason is optional, and comparing it with an optional makes a tip without one simply
        // unequal.
        if (cell && cell->recommendView()->recommendDetail()->reason() == std::optional<std::string>("End to end"))
            shown = true;
    }
    EXPECT_TRUE(shown);
}

}
