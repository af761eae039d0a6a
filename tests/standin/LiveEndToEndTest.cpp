// The live tab's list against the whole stand-in over loopback, with the real libcurl transport: the
// full feed fills the list, and the 15-second update finds a goal the stand-in's match world scored,
// hands it to the notice queue and the banner slides in over the screen.
#include "kit/base/DispatchQueue.h"
#include "kit/net/HttpClient.h"
#include "kit/render/Snapshot.h"
#include "kit/ui/TableView.h"
#include "races/LiveBroadcastViewController.h"
#include "service/KXConfigManager.h"
#include "service/NetworkManager.h"
#include "tests/standin/ScreenEndToEndTest.h"
#include "tests/support/TestHooks.h"
#include "tests/ui/alerts/PushNotificationManagerTestApi.h"
#include "ui/BaseNavigationController.h"
#include "ui/alerts/PushNotificationManager.h"
#include "ui/alerts/TopNoticeView.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace {

class LiveEndToEndTest : public standintest::ScreenEndToEndTest {
protected:
    static constexpr const char* Feed = "/v3/score?";

    void SetUp() override
    {
        ScreenEndToEndTest::SetUp();
        kit::TestHooks::clearPlayedSounds();
        auto& alerts = KXConfigManager::sharedInstance();
        alerts.setPlaySoundForGoal(true);
        alerts.setPlayVibrateForGoal(true);
        alerts.setPlayNoticeViewForGoal(true);
        alerts.setPlayOnlyForFaved(false);
        usePushNotificationManager();
    }
    void releaseScreens() override { m_list.reset(); }

    // The marker each call of the live feed asked with, in order.
    std::vector<std::string> feedMarkers() const
    {
        std::vector<std::string> out;
        for (const auto& url : m_transport->asked(Feed)) {
            auto at = url.find("mt=");
            auto end = at == std::string::npos ? at : url.find('&', at);
            out.push_back(at == std::string::npos ? std::string() : url.substr(at + 3, end == std::string::npos ? std::string::npos : end - at - 3));
        }
        return out;
    }

    long rowsShown()
    {
        auto& table = m_list->tableView();
        long rows = 0;
        for (long section = 0; section < m_list->numberOfSectionsInTableView(table); ++section)
            rows += m_list->numberOfRowsInSection(table, section);
        return rows;
    }

    // One pixel of a PNG file read back, as straight RGBA.
    static std::array<int, 4> pixelOfPNG(const std::filesystem::path& file, double x, double y)
    {
        cairo_surface_t* surface = cairo_image_surface_create_from_png(file.c_str());
        auto bitmap = kit::Snapshot::bitmapOfSurface(surface);
        cairo_surface_destroy(surface);
        std::array<int, 4> out { -1, -1, -1, -1 };
        int px = static_cast<int>(x), py = static_cast<int>(y);
        if (px < 0 || py < 0 || px >= bitmap.width || py >= bitmap.height)
            return out;
        auto at = (static_cast<size_t>(py) * static_cast<size_t>(bitmap.width) + static_cast<size_t>(px)) * 4;
        for (size_t i = 0; i < 4; ++i)
            out[i] = bitmap.rgba[at + i];
        return out;
    }
    // The banner's strip is 3196D2 at 0.95 over whatever lies beneath it.
    static bool isStripBlue(const std::array<int, 4>& p) { return std::abs(p[0] - 0x31) <= 16 && std::abs(p[1] - 0x96) <= 16 && std::abs(p[2] - 0xD2) <= 16 && p[3] == 255; }

    std::shared_ptr<LiveBroadcastViewController> m_list;
};

TEST_F(LiveEndToEndTest, TheUpdateFindsAGoalOfTheStandinAndTheBannerShowsIt)
{
    m_list = std::make_shared<LiveBroadcastViewController>();
    window->setRootViewController(std::make_shared<BaseNavigationController>(m_list));
    runPending();

    // The full feed (marker "0") comes over loopback a quarter second after the list appears.
    advance(LiveBroadcastViewController::FirstLoadDelay);
    ASSERT_TRUE(runUntil([&] { return m_list->originalRaces().has_value(); }));
    runPending();
    const auto& races = *m_list->originalRaces();
    ASSERT_GE(races.size(), 2u);
    for (const auto& race : races) {
        ASSERT_TRUE(race->id() && race->host() && race->guest() && race->liveScore());
        EXPECT_TRUE(race->host()->name() && race->guest()->name());
    }
    EXPECT_EQ(feedMarkers(), std::vector<std::string> { "0" });
    EXPECT_EQ(rowsShown(), static_cast<long>(races.size()));
    EXPECT_TRUE(m_pushManager->goalFlashArray().empty());
    EXPECT_FALSE(PushNotificationManagerTestApi(*m_pushManager).currentNotification());

    const auto dir = tempRoot / "snapshots";
    std::filesystem::create_directories(dir);
    const auto before = dir / "live-before.png";
    ASSERT_TRUE(kit::Snapshot::writePNG(*window, before, 1.0).ok());

    // Both clocks move 15 seconds per tick until an update brings a goal: the timer sends a call
    // every 15 seconds, and every answer has a marker of its own, which the next tick sends.
    int ticks = 0;
    for (; ticks < 4 * 240 && m_pushManager->goalFlashArray().empty(); ++ticks) {
        size_t answered = m_transport->answered(Feed);
        m_server->clock().step(LiveBroadcastViewController::UpdateInterval);
        advance(LiveBroadcastViewController::UpdateInterval);
        ASSERT_TRUE(runUntil([&] { return m_transport->answered(Feed) > answered; })) << "tick " << ticks;
        kit::HttpClient::processingQueue()->waitUntilIdle();
        runPending();
    }
    ASSERT_FALSE(m_pushManager->goalFlashArray().empty()) << "no goal in " << ticks << " ticks";
    auto markers = feedMarkers();
    EXPECT_EQ(markers.size(), static_cast<size_t>(ticks) + 1) << "one call per tick";
    std::set<std::string> distinct(markers.begin(), markers.end());
    EXPECT_EQ(distinct.size(), markers.size()) << "every tick asks with the marker of the answer before";
    EXPECT_EQ(std::count(markers.begin(), markers.end(), "0"), 1) << "only the full load asks for everything";

    // The goal: a match of the list, which shows the new count, recorded once by the update.
    const auto& goal = *m_pushManager->goalFlashArray().front();
    EXPECT_FALSE(goal.isPushGoal());
    std::shared_ptr<ResRaceLive> scored;
    for (const auto& race : *m_list->originalRaces())
        if (race->id() == goal.raceId())
            scored = race;
    ASSERT_TRUE(scored) << goal.raceId();
    const bool host = goal.teamId() == scored->host()->id();
    EXPECT_TRUE(host || goal.teamId() == scored->guest()->id()) << goal.teamId();
    EXPECT_EQ(goal.goal(), static_cast<unsigned>(host ? scored->liveScore()->hostGoal() : scored->liveScore()->guestGoal()));
    EXPECT_FALSE(goal.infoString().empty());

    // The notice queue plays it at once: its sound, then the banner with the goal's text.
    ASSERT_TRUE(PushNotificationManagerTestApi(*m_pushManager).currentNotification());
    EXPECT_EQ(PushNotificationManagerTestApi(*m_pushManager).currentNotification()->infoString(), goal.infoString());
    PushNotificationManagerTestApi(*m_pushManager).waitUntilSoundsPlayed();
    advance(PushNotificationManager::BannerInSeconds);
    runPending();
    auto& banner = m_pushManager->topNoticeView();
    EXPECT_TRUE(banner.isPresented());
    EXPECT_EQ(banner.infoString(), goal.infoString());
    ASSERT_EQ(banner.window(), window.get());

    const auto with = dir / "live-goal.png";
    ASSERT_TRUE(kit::Snapshot::writePNG(*window, with, 1.0).ok());
    ASSERT_TRUE(std::filesystem::exists(with));
    // The strip's right end, below the status bar and clear of the icon and the text: blue now,
    // not before the goal.
    const double x = window->bounds().size.width - 2;
    const double y = 22;
    EXPECT_TRUE(isStripBlue(pixelOfPNG(with, x, y)));
    EXPECT_FALSE(isStripBlue(pixelOfPNG(before, x, y)));
    // A copy outside the temporary folder, for a person to look at.
    if (const char* keep = std::getenv("KAXOLIN_KEEP_SNAPSHOT"))
        std::filesystem::copy_file(with, keep, std::filesystem::copy_options::overwrite_existing);

    // The banner goes after its 5 seconds held and 1 second out; the queue is idle again.
    advance(PushNotificationManager::BannerHoldSeconds + PushNotificationManager::BannerOutSeconds);
    runPending();
    EXPECT_FALSE(PushNotificationManagerTestApi(*m_pushManager).currentNotification() && PushNotificationManagerTestApi(*m_pushManager).currentNotification()->infoString() == goal.infoString());
}

}
