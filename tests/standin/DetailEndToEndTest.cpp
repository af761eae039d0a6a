// The match detail against the whole stand-in over loopback, with the real libcurl transport: a
// live match opened from the live tab loads its detail, every tab shows, and a goal the stand-in's
// match world scores changes the head's score on the next reload.
#include "detail/DetailScreens.h"
#include "detail/RaceDetailHeadView.h"
#include "detail/RaceDetailViewController.h"
#include "kit/base/NotificationCenter.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TableView.h"
#include "races/LiveBroadcastViewController.h"
#include "service/KXConfigManager.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "tests/standin/ScreenEndToEndTest.h"
#include "tests/support/ViewQuery.h"
#include "ui/BaseNavigationController.h"
#include "ui/ScreenOpener.h"
#include "ui/openers/DetailOpener.h"

#include <gtest/gtest.h>

namespace {

class DetailEndToEndTest : public standintest::ScreenEndToEndTest {
protected:
    void SetUp() override
    {
        ScreenEndToEndTest::SetUp();
        KXConfigManager::sharedInstance().setPlayNoticeViewForGoal(false);
        usePushNotificationManager();
        ScreenOpener<DetailOpener>::install(std::make_shared<DetailScreens>());
    }
    void releaseScreens() override
    {
        m_list.reset();
        ScreenOpener<DetailOpener>::install(nullptr);
    }

    static std::string scoreOf(RaceDetailHeadView& head)
    {
        return head.hostScoreLabel()->text().value_or("?") + ":" + head.guestScoreLabel()->text().value_or("?");
    }

    std::shared_ptr<LiveBroadcastViewController> m_list;
};

TEST_F(DetailEndToEndTest, ALiveMatchFromTheLiveTabShowsEveryTabAndTheStandinsNextGoal)
{
    m_list = std::make_shared<LiveBroadcastViewController>();
    auto navigation = std::make_shared<BaseNavigationController>(m_list);
    window->setRootViewController(navigation);
    runPending();
    advance(LiveBroadcastViewController::FirstLoadDelay);
    ASSERT_TRUE(waitFor([&] { return m_list->originalRaces().has_value(); }));
    auto& table = m_list->tableView();
    table.layoutIfNeeded();
    auto cells = table.visibleCells();
    ASSERT_FALSE(cells.empty());

    kit::ViewQuery::tap(*cells.front());
    advance(0.35);
    runPending();
    auto* detail = dynamic_cast<RaceDetailViewController*>(navigation->topViewController());
    ASSERT_TRUE(detail) << "the row opened the match detail";
    EXPECT_FALSE(detail->raceId().empty());
    advance(RaceDetailViewController::FirstLoadDelay);
    ASSERT_TRUE(waitFor([&] { return detail->raceDetailData() != nullptr; }));
    advance(RaceDetailViewController::ShowContentDelay);
    runPending();
    auto& view = detail->raceDetailView();
    EXPECT_FALSE(view.contentView()->isHidden());
    const auto& data = *detail->raceDetailData();
    EXPECT_EQ(data.raceStatus(), ResRace::Live);
    ASSERT_TRUE(data.host() && data.guest());
    EXPECT_TRUE(kit::ViewQuery::findViewWithText(*window, *data.host()->name()));
    EXPECT_TRUE(data.panKouData()) << "the odds history came with the detail";
    EXPECT_TRUE(data.currentAttackData()) << "and the statistics";

    // Every tab shows in the area under the bar, over the stand-in's record.
    auto& bar = *view.toolbar();
    for (uint64_t tab = 0; tab < bar.buttons().size(); ++tab) {
        bar.setSelectedIndex(tab);
        runPending();
        ASSERT_EQ(detail->childViewControllers().size(), 1u) << tab;
        auto& shown = *detail->childViewControllers().front()->view();
        EXPECT_EQ(shown.superview(), view.bottomContentView().get()) << tab;
        EXPECT_EQ(shown.frame(), view.bottomContentView()->bounds()) << tab;
    }
    bar.setSelectedIndex(0);
    runPending();

    // The stand-in's clock moves on a minute at a time until the match has a goal more; a reload
    // then shows it in the head. A match that ends without one gives way to the next live row.
    bool scored = false;
    for (size_t row = 0; !scored && row < cells.size(); ++row) {
        if (row > 0) {
            navigation->popToRootViewControllerAnimated(false);
            runPending();
            table.layoutIfNeeded();
            kit::ViewQuery::tap(*table.visibleCells()[row]);
            advance(0.35);
            runPending();
            detail = dynamic_cast<RaceDetailViewController*>(navigation->topViewController());
            ASSERT_TRUE(detail);
            advance(RaceDetailViewController::FirstLoadDelay);
            ASSERT_TRUE(waitFor([&] { return detail->raceDetailData() != nullptr; }));
        }
        auto& head = *detail->raceDetailView().summaryView();
        const std::string before = scoreOf(head);
        for (int minute = 0; minute < 120 && detail->raceDetailData()->raceStatus() == ResRace::Live; ++minute) {
            m_server->clock().step(60);
            auto shownRecord = detail->raceDetailData();
            kit::NotificationCenter::defaultCenter().post(NotificationRefreshRaceDetail);
            ASSERT_TRUE(waitFor([&] { return detail->raceDetailData() != shownRecord; })) << "minute " << minute;
            if (scoreOf(head) != before) {
                scored = true;
                break;
            }
        }
    }
    EXPECT_TRUE(scored) << "no goal in any live match shown";
}

}
