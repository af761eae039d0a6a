/*
 * Drives the queue of goal and match notices on a simulated clock and checks what is announced,
 * when and how often. Goals come in as live list records or as push payloads; a record of each
 * goal lets a repeat be recognised, and a new goal becomes a notice that waits its turn for the
 * one banner. The tests move time with advance() and read the outcome through playing(), sounds()
 * and vibrations(). Played sounds are read only after a wait for the manager to finish them.
 */
#include "ui/alerts/PushNotificationManager.h"
#include "kit/base/NotificationCenter.h"
#include "kit/services/PushClient.h"
#include "kit/services/SystemSound.h"
#include "kit/ui/Application.h"
#include "service/KXConfigManager.h"
#include "service/ServiceNotifications.h"
#include "tests/support/TestHooks.h"
#include "tests/support/UITest.h"
#include "tests/ui/alerts/PushNotificationManagerTestApi.h"
#include "ui/alerts/TopNoticeView.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <thread>

namespace {

using kit::SystemSound;

// A goal as the live list reports it. Race, team and count together identify a goal, so a test
// changes one of them to get a new goal; the favourite flag and the text play no part in that.
std::shared_ptr<LiveRaceGoalFlash> polledGoal(std::string race, std::string team, uint64_t goal, bool faved = true, std::string text = "goal")
{
    auto record = std::make_shared<LiveRaceGoalFlash>();
    record->setRaceId(std::move(race));
    record->setTeamId(std::move(team));
    record->setGoal(goal);
    record->setIsFaved(faved);
    record->setInfoString(std::move(text));
    return record;
}

// The count is taken as JSON rather than as a number, so a test can send 2, the text "2" or
// something that is no number at all.
kit::Json goalPush(const std::string& race, const std::string& team, kit::Json n, const std::string& text = "pushed goal")
{
    return { { "aps", { { "alert", text } } }, { "push_type", "goal" }, { "race_id", race }, { "team_id", team }, { "n", n } };
}

// A banner that slides in but whose dismissals never report back.
class SilentBanner : public TopNoticeView {
public:
    using TopNoticeView::dismissAnimated;
    // Hands the base class an empty completion in place of the caller's: the slide out still runs,
    // but the queue is never told that it ended. The using line above keeps the base class's other
    // overloads callable, which this override would otherwise hide.
    void dismissAnimated(bool animated, Handler animation, Handler) override
    {
        TopNoticeView::dismissAnimated(animated, std::move(animation), {});
    }
};

class PushNotificationManagerTest : public testsupport::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        kit::TestHooks::resetConfigManager();
        kit::TestHooks::clearPlayedSounds();
        // The settings are a shared instance that outlives a test, so they are reset and the
        // switches then set to a known start: everything plays, for favourites and others alike.
        auto& config = KXConfigManager::sharedInstance();
        config.setPlaySoundForGoal(true);
        config.setPlayVibrateForGoal(true);
        config.setPlayNoticeViewForGoal(true);
        config.setPlayOnlyForFaved(false);
        manager = std::make_shared<PushNotificationManager>();
        PushNotificationManager::setSharedInstance(manager);
    }
    void TearDown() override
    {
        PushNotificationManager::setSharedInstance(nullptr);
        // Sounds read the switches as they play, so they must be done before the manager goes, the
        // played list is cleared and the settings are reset. Otherwise a late sound could turn up
        // in the next test.
        PushNotificationManagerTestApi(*manager).waitUntilSoundsPlayed();
        manager.reset();
        kit::TestHooks::clearPlayedSounds();
        kit::TestHooks::resetConfigManager();
        UITest::TearDown();
    }

    // The text of the notice whose turn it is, or "-" while idle.
    std::string playing() const
    {
        // Null while no notice has its turn. A skipped notice is current too until its short turn
        // ends, although it has already left notificationsArray().
        auto& current = PushNotificationManagerTestApi(*manager).currentNotification();
        return current ? current->infoString() : "-";
    }
    std::vector<SystemSound::SoundID> sounds()
    {
        // Waits first, since a sound just asked for may not be in the list yet.
        PushNotificationManagerTestApi(*manager).waitUntilSoundsPlayed();
        return SystemSound::playedSounds();
    }
    size_t vibrations()
    {
        // Vibrations are logged in the same list as sounds, under an id of their own, so
        // sounds().size() counts both.
        auto played = sounds();
        return static_cast<size_t>(std::count(played.begin(), played.end(), SystemSound::Vibrate));
    }

    std::shared_ptr<PushNotificationManager> manager;
};

TEST_F(PushNotificationManagerTest, ThreeGoalsAtOnceGiveBannersSevenSecondsApart)
{
    manager->addGoalData(polledGoal("1", "a", 1, true, "first"));
    manager->addGoalData(polledGoal("2", "b", 1, true, "second"));
    manager->addGoalData(polledGoal("3", "c", 1, true, "third"));
    // The first goal starts at once but stays in the array while it plays, so all three are
    // counted.
    EXPECT_EQ(manager->notificationsArray().size(), 3u);
    EXPECT_EQ(playing(), "first");
    EXPECT_TRUE(manager->topNoticeView().isPresented());
    EXPECT_EQ(manager->topNoticeView().infoString(), "first");

    // A turn takes 7 s: 1 s to slide in, 5 s at rest, 1 s to slide out. The banner stops counting
    // as presented when the slide out begins, so at 6.99 s the notice is still current without a
    // presented banner.
    advance(6.99);
    EXPECT_EQ(playing(), "first");
    EXPECT_FALSE(manager->topNoticeView().isPresented()) << "sliding out since 6 s";
    advance(0.01);
    EXPECT_EQ(playing(), "second");
    EXPECT_EQ(manager->topNoticeView().infoString(), "second");
    EXPECT_EQ(manager->notificationsArray().size(), 2u);
    advance(6.99);
    EXPECT_EQ(playing(), "second");
    advance(0.01);
    EXPECT_EQ(playing(), "third");
    advance(7.0);
    EXPECT_EQ(playing(), "-");
    EXPECT_TRUE(manager->notificationsArray().empty());
    EXPECT_EQ(manager->topNoticeView().superview(), nullptr) << "off screen between notices";
    EXPECT_EQ(vibrations(), 3u);
    EXPECT_EQ(sounds().size(), 6u) << "a sound and a vibration each";
}

TEST_F(PushNotificationManagerTest, SwitchesDecideSoundVibrationBannerOrSkip)
{
    // A turn with a banner lasts 7 s, one without 1.5 s. The favourites and banner switches hold
    // back goals but not match notices: the "match begins" row has both against it and still shows
    // its banner. Match notices vibrate but play no sound, so the "match ends" row logs nothing
    // although sound is on.
    struct Case {
        const char* name;
        bool sound, vibrate, banner, onlyFaved, faved;
        long type;
        // When the next notice starts; what was played; whether the banner showed.
        double turn;
        // The first number includes the second: a goal with everything on logs 2 entries, 1 of
        // them a vibration.
        size_t sounds, vibrations;
        bool shown;
    } cases[] = {
        { "all on", true, true, true, false, false, TopNotification::Goal, 7.0, 2, 1, true },
        { "favourites only, not a favourite", true, true, true, true, false, TopNotification::Goal, 1.5, 0, 0, false },
        { "favourites only, a favourite", true, true, true, true, true, TopNotification::Goal, 7.0, 2, 1, true },
        { "banner off", true, true, false, false, true, TopNotification::Goal, 1.5, 2, 1, false },
        { "sound off", false, true, true, false, true, TopNotification::Goal, 7.0, 1, 1, true },
        { "match begins, banner and sound off", false, true, false, true, false, TopNotification::RaceBegin, 7.0, 1, 1, true },
        { "match ends, vibration off", true, false, true, false, true, TopNotification::RaceEnd, 7.0, 0, 0, true },
        { "unknown type", true, true, true, false, true, 9, 1.5, 0, 0, false },
    };
    // One manager serves all the rows. Each row therefore runs until the queue is idle, or a
    // leftover notice would delay the first one of the next row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& config = KXConfigManager::sharedInstance();
        config.setPlaySoundForGoal(c.sound);
        config.setPlayVibrateForGoal(c.vibrate);
        config.setPlayNoticeViewForGoal(c.banner);
        config.setPlayOnlyForFaved(c.onlyFaved);
        // The sounds of the case before, which read the switches when they play.
        PushNotificationManagerTestApi(*manager).waitUntilSoundsPlayed();
        // Cleared only after the wait, so a late sound of the last row is not counted in this one.
        kit::TestHooks::clearPlayedSounds();

        manager->addNotificationToArray(std::make_shared<TopNotification>(c.type, "notice", c.faved));
        // A match end gets its banner whatever the switches say, so it marks the moment the first
        // notice's turn is over and its own turn takes 7 s in each row.
        manager->addNotificationToArray(std::make_shared<TopNotification>(TopNotification::RaceEnd, "next", true));
        EXPECT_EQ(manager->topNoticeView().isPresented(), c.shown);
        EXPECT_EQ(sounds().size(), c.sounds);
        EXPECT_EQ(vibrations(), c.vibrations);
        if (!c.shown) {
            EXPECT_EQ(manager->notificationsArray().size(), 1u) << "a skipped notice leaves the pending list at once";
        }
        // Pins the end of the turn from both sides: for 1.5 s, the first notice is still current
        // at 1.49 s and the next one has taken over at 1.5 s.
        advance(c.turn - 0.01);
        EXPECT_EQ(playing(), "notice");
        advance(0.01);
        EXPECT_EQ(playing(), "next");
        advance(7.0);
        EXPECT_EQ(playing(), "-");
    }
}

TEST_F(PushNotificationManagerTest, TheSameGoalByPushAndByTheLiveListIsAnnouncedOnce)
{
    for (bool pushFirst : { true, false }) {
        SCOPED_TRACE(pushFirst ? "push first" : "live list first");
        // Each order needs a new manager, because the goal recorded in the first round would make
        // both announcements of the second round repeats.
        auto fresh = std::make_shared<PushNotificationManager>();
        manager = fresh;
        if (pushFirst) {
            // The count is text here and a number in the other branch; both must match the polled
            // count of 2.
            manager->handlePushNotification(goalPush("77", "9", "2"));
            manager->addGoalData(polledGoal("77", "9", 2, false));
        } else {
            manager->addGoalData(polledGoal("77", "9", 2, false));
            manager->handlePushNotification(goalPush("77", "9", 2));
        }
        ASSERT_EQ(manager->goalFlashArray().size(), 1u);
        // The record that came first is kept and the later one dropped, so the flag tells which
        // source announced the goal.
        EXPECT_EQ(manager->goalFlashArray().front()->isPushGoal(), pushFirst);
        EXPECT_EQ(manager->notificationsArray().size(), 1u);
        // The next count of the same team is a new goal.
        manager->addGoalData(polledGoal("77", "9", 3));
        EXPECT_EQ(manager->notificationsArray().size(), 2u);
        advance(14.0);
        EXPECT_TRUE(manager->notificationsArray().empty());
    }
}

TEST_F(PushNotificationManagerTest, IdsGivenAsNumbersNameTheSameGoal)
{
    manager->addGoalData(polledGoal("77", "9", 2));
    // Race and team are numbers here but text in the polled record, so 77 must compare equal to
    // "77" and 9 to "9".
    manager->handlePushNotification({ { "aps", { { "alert", "goal" } } }, { "push_type", "goal" }, { "race_id", 77 }, { "team_id", 9 }, { "n", 2 } });
    EXPECT_EQ(manager->goalFlashArray().size(), 1u);
    EXPECT_EQ(manager->notificationsArray().size(), 1u);
}

TEST_F(PushNotificationManagerTest, AGoalRecordedWithoutNoticeDropsItsPush)
{
    manager->addGoalDataWithoutNotification(polledGoal("5", "1", 1, false));
    EXPECT_TRUE(manager->notificationsArray().empty());
    // The goal is already on record, so the push counts as a repeat even though nothing was ever
    // shown for it.
    manager->handlePushNotification(goalPush("5", "1", 1));
    EXPECT_EQ(manager->goalFlashArray().size(), 1u);
    EXPECT_TRUE(manager->notificationsArray().empty());
}

TEST_F(PushNotificationManagerTest, APushedGoalIsAFavouriteWhileFavouritesOnlyIsOn)
{
    KXConfigManager::sharedInstance().setPlayOnlyForFaved(true);
    manager->handlePushNotification(goalPush("5", "1", "x"));
    ASSERT_EQ(manager->goalFlashArray().size(), 1u);
    auto& record = *manager->goalFlashArray().front();
    EXPECT_TRUE(record.isFaved());
    EXPECT_TRUE(record.isPushGoal());
    EXPECT_EQ(record.goal(), 0u) << "a count that is no number counts as 0";
    EXPECT_EQ(record.infoString(), "pushed goal");
    EXPECT_TRUE(manager->topNoticeView().isPresented());
    EXPECT_EQ(vibrations(), 1u);

    // One push while the app is active gives one handled payload and one click report. The exact
    // counts rely on the push client starting each test empty.
    auto& client = kit::PushClient::shared();
    EXPECT_FALSE(client.autoAlert());
    EXPECT_EQ(client.clickReports().size(), 1u);
    EXPECT_EQ(client.handledPayloads().size(), 1u);
}

TEST_F(PushNotificationManagerTest, PushesWhileNotActiveOnlyReachThePushClient)
{
    auto& app = kit::Application::sharedApplication();
    // Covers both states that are not active: first inactive but in the foreground, then in the
    // background. Neither push may leave a goal record, or the live update at the end would be
    // taken for a repeat.
    app.resignActive();
    manager->handlePushNotification(goalPush("5", "1", 1));
    app.becomeActive();
    app.enterBackground();
    manager->handlePushNotification({ { "aps", { { "alert", "kick-off" } } }, { "push_type", "race_begin" } });
    EXPECT_TRUE(manager->goalFlashArray().empty());
    EXPECT_TRUE(manager->notificationsArray().empty());
    EXPECT_EQ(kit::PushClient::shared().handledPayloads().size(), 2u);
    EXPECT_TRUE(kit::PushClient::shared().clickReports().empty());

    // Active again: a later live update announces the same goal.
    app.enterForeground();
    manager->addGoalData(polledGoal("5", "1", 1));
    EXPECT_EQ(manager->notificationsArray().size(), 1u);
}

TEST_F(PushNotificationManagerTest, PushTypesAndOddPayloads)
{
    manager->handlePushNotification({ { "aps", { { "alert", "kick-off" } } }, { "push_type", "race_begin" } });
    manager->handlePushNotification({ { "push_type", "race_end" } });
    manager->handlePushNotification({ { "aps", { { "alert", "hello" } } }, { "push_type", "news" } });
    manager->handlePushNotification({ { "aps", { { "alert", "hello" } } } });
    // A payload that is not even an object must be survived and still reach the push client, which
    // makes five handled payloads for two notices.
    manager->handlePushNotification(kit::Json::array());
    ASSERT_EQ(manager->notificationsArray().size(), 2u);
    EXPECT_EQ(manager->notificationsArray()[0]->type(), TopNotification::RaceBegin);
    EXPECT_EQ(manager->notificationsArray()[0]->infoString(), "kick-off");
    EXPECT_TRUE(manager->notificationsArray()[0]->isFaved());
    EXPECT_EQ(manager->notificationsArray()[1]->type(), TopNotification::RaceEnd);
    EXPECT_EQ(manager->notificationsArray()[1]->infoString(), "") << "no alert, no text";
    EXPECT_EQ(kit::PushClient::shared().handledPayloads().size(), 5u);
}

TEST_F(PushNotificationManagerTest, RecordsExpireTwelveHoursAndSixtySecondsAfterTheyWereMade)
{
    auto atStart = polledGoal("1", "a", 1);
    manager->addGoalDataWithoutNotification(atStart);
    manager->addGoalDataWithoutNotification(polledGoal("2", "a", 1));
    advance(60.0);
    auto aMinuteLater = polledGoal("3", "a", 1);
    manager->addGoalDataWithoutNotification(aMinuteLater);

    // 12 h 1 min 30 s after the first two, 12 h 0 min 30 s after the third.
    advance(12 * 3600.0 + 30.0);
    // The limit is 43,200 + 60 = 43,260 s. The first two records are now 43,290 s old and go; the
    // third is 43,230 s old and stays.
    manager->removeOldGoalData();
    ASSERT_EQ(manager->goalFlashArray().size(), 1u) << "both expired records go in one call";
    EXPECT_EQ(manager->goalFlashArray().front(), aMinuteLater);
    // Once forgotten, the same goal is new again.
    manager->addGoalData(polledGoal("1", "a", 1));
    EXPECT_EQ(manager->notificationsArray().size(), 1u);
}

TEST_F(PushNotificationManagerTest, TheGoalListStaysBoundedWhileNobodyRemovesOldRecords)
{
    // A day of goals, one every ten minutes, without removeOldGoalData (the live list stays on
    // screen): only the last 12 hours and a minute are kept.
    for (int i = 0; i < 144; ++i) {
        manager->addGoalDataWithoutNotification(polledGoal(std::to_string(i), "t", 1));
        advance(600.0);
    }
    // At one goal per 600 s, ages from 0 to 43,200 s fit into the 43,260 s limit, which makes 73
    // records. The bounds leave room for one more or one less.
    EXPECT_LE(manager->goalFlashArray().size(), 74u);
    EXPECT_GE(manager->goalFlashArray().size(), 72u);
    EXPECT_EQ(manager->goalFlashArray().back()->raceId(), "143");
}

TEST_F(PushNotificationManagerTest, ALostBannerCompletionDoesNotStallTheQueue)
{
    // Put in place before the first goal, since that goal's banner is presented as soon as it is
    // added.
    PushNotificationManagerTestApi(*manager).setTopNoticeView(std::make_shared<SilentBanner>());
    manager->addGoalData(polledGoal("1", "a", 1, true, "lost"));
    manager->addGoalData(polledGoal("2", "a", 1, true, "next"));
    advance(7.0);
    EXPECT_EQ(playing(), "lost");
    // The safety time runs from the start of the turn, so the 7 s already spent are taken off. It
    // has to be longer than a normal turn for this test to mean anything.
    advance(PushNotificationManager::BannerSafetySeconds - 7.0);
    EXPECT_EQ(playing(), "next");
    EXPECT_EQ(manager->notificationsArray().size(), 1u);
}

TEST_F(PushNotificationManagerTest, ALogoutWhileABannerShowsLetsTheQueueGoOn)
{
    manager->addNotificationToArray(std::make_shared<TopNotification>(TopNotification::RaceBegin, "shown", true));
    manager->addNotificationToArray(std::make_shared<TopNotification>(TopNotification::RaceEnd, "next", true));
    advance(2.0);
    kit::NotificationCenter::defaultCenter().post(kNotificationLogout);
    advance(1.0);
    EXPECT_EQ(manager->topNoticeView().superview(), nullptr) << "the logout took the banner down";
    EXPECT_EQ(playing(), "shown");
    // Now 7 s into the turn. The logout removes the banner early but does not shorten the turn, so
    // the next notice starts at its usual time.
    advance(4.0);
    EXPECT_EQ(playing(), "next");
}

TEST_F(PushNotificationManagerTest, ANoticeStillPendingIsNotQueuedTwice)
{
    auto notice = std::make_shared<TopNotification>(TopNotification::RaceBegin, "once", true);
    manager->addNotificationToArray(notice);
    // The same object again is a repeat and null is ignored. Had the second call queued a copy, it
    // would be playing after 7 s instead of the queue being idle.
    manager->addNotificationToArray(notice);
    manager->addNotificationToArray(nullptr);
    EXPECT_EQ(manager->notificationsArray().size(), 1u);
    advance(7.0);
    EXPECT_EQ(playing(), "-");
    // Finished, it may be queued again.
    manager->addNotificationToArray(notice);
    EXPECT_EQ(playing(), "once");
}

TEST_F(PushNotificationManagerTest, ANoticeFromAnotherThreadIsQueuedOnTheMainThread)
{
    // The thread holds its own reference to the manager. Joining it first proves that the call has
    // returned before the list is checked, so the notice is only waiting for the main thread to
    // run it.
    std::thread worker([m = manager] { m->addNotificationToArray(std::make_shared<TopNotification>(TopNotification::RaceEnd, "later", true)); });
    worker.join();
    EXPECT_TRUE(manager->notificationsArray().empty());
    runPending();
    EXPECT_EQ(playing(), "later");
}

}
