// The match analysis against the whole stand-in over loopback, with the real libcurl transport: a
// signed-in user opens a match whose analysis is closed, buys it with coins (the stand-in's
// balance and the session's move together, and the reloaded detail shows the analysis), and a
// friendly, which has too few comparable past matches, shows the missing-history placeholder.
#include "detail/AnalysisEmptyView.h"
#include "detail/RaceAnalysisViewController.h"
#include "detail/RaceDetailViewController.h"
#include "kit/base/Localization.h"
#include "kit/ui/TableView.h"
#include "service/NetworkManager.h"
#include "service/models/ResUserSession.h"
#include "service/requests/ReqDiary.h"
#include "service/requests/ReqRaceDetail.h"
#include "tests/standin/ScreenEndToEndTest.h"
#include "tests/standin/WorldReads.h"
#include "tests/support/ViewQuery.h"

#include <gtest/gtest.h>

namespace {

class AnalysisEndToEndTest : public standintest::ScreenEndToEndTest {
protected:
    static constexpr std::int64_t Buyer = 1;
    static constexpr std::int64_t Coins = 50;
    static constexpr std::int64_t Price = 10;

    void signIn()
    {
        m_server->withWorld([&] { m_server->users().find(Buyer)->coins = Coins; });
        ScreenEndToEndTest::signIn(Buyer);
    }

    // The ids of the day's coming matches whose detail satisfies `wanted`, as the stand-in sends it.
    std::optional<std::string> findMatch(const std::function<bool(const ResRaceDetailData&)>& wanted)
    {
        // Returns the first match that fits, asking for one detail at a time. A diary that never
        // arrives ends the wait and gives nullopt, just as a day without races does.
        std::shared_ptr<ResDiaryData> day;
        auto diary = std::make_shared<ReqDiary>();
        diary->request([&](const auto&, const std::shared_ptr<ResDiaryData>& data) { day = data; }, [](auto&&...) {});
        if (!waitFor([&] { return day != nullptr; }) || !day->races())
            return std::nullopt;
        for (const auto& race : *day->races()) {
            std::shared_ptr<ResRaceDetailData> detail;
            // Lets a refused detail end the wait at once; the loop then goes on with the next
            // match.
            bool failed = false;
            auto request = std::make_shared<ReqRaceDetail>();
            request->setRaceId(race->id());
            request->request([&](const auto&, const std::shared_ptr<ResRaceDetailData>& data) { detail = data; }, [&](auto&&...) { failed = true; });
            // Reached with neither an answer nor a failure, the search gives up instead of waiting
            // again for each remaining match.
            if (!waitFor([&] { return detail != nullptr || failed; }))
                return std::nullopt;
            if (detail && wanted(*detail))
                return race->id();
        }
        return std::nullopt;
    }

    // The detail of a match on its analysis tab, once loaded.
    RaceAnalysisViewController* openAnalysis(const std::string& id)
    {
        openDetail(id);
        if (!m_detail->raceDetailData())
            return nullptr;
        m_detail->raceDetailView().toolbar()->setSelectedIndex(static_cast<uint64_t>(RaceDetailViewController::Tab::Analysis));
        runPending();
        // The child added last is the one for the tab just selected, so the pending work must run
        // first. The cast gives null if another screen is there, and the detail keeps ownership of
        // the result.
        return dynamic_cast<RaceAnalysisViewController*>(m_detail->childViewControllers().back().get());
    }
};

TEST_F(AnalysisEndToEndTest, ALockedAnalysisBoughtWithCoinsShowsAfterTheReload)
{
    signIn();
    // Enough history matters here: without it the tab shows the other placeholder, which has no
    // buy button.
    auto id = findMatch([](const ResRaceDetailData& detail) { return detail.haveEnoughHistory() && !detail.canReviewAnalysis(); });
    ASSERT_TRUE(id) << "a match whose analysis is closed";
    auto* tab = openAnalysis(*id);
    ASSERT_TRUE(tab);
    auto locked = kit::ViewQuery::findViewsOfClass<AnalysisEmptyView>(*window);
    ASSERT_EQ(locked.size(), 1u);
    auto& button = locked.front()->buyRaceButton();
    ASSERT_FALSE(button.isHidden()) << "signed in: the buy button shows";
    EXPECT_EQ(tab->tableView().numberOfSections(), 0);

    // Taken before the tap, because the reload is recognised by the detail object being a
    // different one.
    auto shown = m_detail->raceDetailData();
    kit::ViewQuery::tap(button);
    ASSERT_TRUE(waitFor([&] { return m_detail->raceDetailData() != shown; })) << "the purchase reloads the detail";
    // The reloaded content appears only after this delay, so the views are not read before it has
    // passed.
    advance(RaceDetailViewController::ShowContentDelay);
    runPending();
    EXPECT_EQ(standintest::coinsOf(*m_server, Buyer), Coins - Price);
    EXPECT_EQ(NetworkManager::manager().session()->coin(), Coins - Price);
    ASSERT_TRUE(m_detail->raceDetailData()->canReviewAnalysis());
    auto& table = tab->tableView();
    // Row rectangles are measured below, so the table is laid out with its new section first.
    table.layoutIfNeeded();
    EXPECT_EQ(table.numberOfSections(), 1);
    EXPECT_FALSE(tab->analysisView().isHidden());
    EXPECT_TRUE(kit::ViewQuery::findViewsOfClass<AnalysisEmptyView>(*window).empty());
    EXPECT_EQ(table.rectForRowAtIndexPath({ 0, 0 }).height(), tab->analysisView().getViewHeight());
    EXPECT_GT(tab->analysisView().dataView().getViewHeight(), 0) << "the forecast is in the first row";
    EXPECT_TRUE(kit::ViewQuery::findViewWithText(*window, kit::localizedString("first_before_race")));
}

TEST_F(AnalysisEndToEndTest, AFriendlyHasNoAnalysis)
{
    auto id = findMatch([](const ResRaceDetailData& detail) { return !detail.haveEnoughHistory(); });
    ASSERT_TRUE(id) << "a match without enough past matches";
    auto* tab = openAnalysis(*id);
    ASSERT_TRUE(tab);
    // The tab exists but holds text only: no offer to buy, and no table section.
    EXPECT_TRUE(kit::ViewQuery::findViewWithText(*window, kit::localizedString("race_no_analysis")));
    EXPECT_TRUE(kit::ViewQuery::findViewsOfClass<AnalysisEmptyView>(*window).empty());
    EXPECT_EQ(tab->tableView().numberOfSections(), 0);
}

}
