#pragma once

#include "kit/base/Json.h"
#include "ui/alerts/LiveRaceGoalFlash.h"
#include "ui/alerts/TopNotification.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class TopNoticeView;

namespace kit {
class DispatchQueue;
class Timer;
}

// Turns goals, match begins and match ends into notices, and plays the notices one at a time.
//
// - Push notifications that arrive while the app is active ("push_type" "goal", "race_begin",
//   "race_end") become notices; any push is handed to the push client first.
// - The goal-flash list records every goal learnt from the live list's update or from a push. A goal
//   already recorded (same match, team and goal count) is dropped, whichever way it arrives, so a
//   goal is announced once. A record is kept 12 hours and 60 seconds; expired records are dropped
//   whenever a goal is added and by removeOldGoalData(), so the list stays bounded while the live
//   list stays on screen.
// - The notice queue plays one notice at a time, in the order queued: a goal's sound and vibration
//   as the switches allow, then the banner (1.0 s in, 5.0 s held, 1.0 s out); a notice without a
//   banner holds the queue for 1.5 s. Goals of matches that are not favourites are skipped while the
//   favourites-only switch is on. Match begin and end notices vibrate (when the goal-vibration switch
//   is on) and always show the banner.
//
// Threads: the queue is a state machine on the main run loop, driven by the banner's completions
// and run-loop timers (so tests drive it on virtual time); only the sound and vibration go to a
// serial background queue. Everything else belongs to the main thread. The alert switches are read
// atomically from KXConfigManager when a notice's turn comes.
//
// A banner whose completion never comes cannot stall the queue: a safety timer moves the queue on
// when the banner has not finished well after its 7 seconds.
class PushNotificationManager : public std::enable_shared_from_this<PushNotificationManager> {
public:
    static constexpr double BannerInSeconds = 1.0;
    static constexpr double BannerHoldSeconds = 5.0;
    static constexpr double BannerOutSeconds = 1.0;
    static constexpr double SkipSeconds = 1.5;
    // From the start of a banner to the moment the queue moves on without its completion.
    static constexpr double BannerSafetySeconds = BannerInSeconds + BannerHoldSeconds + BannerOutSeconds + 3.0;
    // A record is dropped once its endTime() (addTime + 60 s) plus this lies in the past.
    static constexpr double GoalKeepSeconds = 43200.0;

    // The app's manager, created on first use (main thread; after the window has become key, since
    // the banner takes the key window's bounds).
    static PushNotificationManager& sharedInstance();
    // Replaces the app's manager (tests, the screen viewer); null makes the next sharedInstance()
    // create a fresh one. The replaced manager lives on while others still hold it.
    static void setSharedInstance(std::shared_ptr<PushNotificationManager>);

    // A manager of its own with its banner, made with std::make_shared (its timers and banner
    // completions hold it weakly); most code uses sharedInstance().
    PushNotificationManager();
    // Stops the queue: pending timers are cancelled and no further notice is played.
    ~PushNotificationManager();
    PushNotificationManager(const PushNotificationManager&) = delete;
    PushNotificationManager& operator=(const PushNotificationManager&) = delete;

    // A push payload from the app delegate. While the app is active: the push client is told to show
    // no alert of its own, gets the click report and the payload; a "goal" becomes a pushed goal
    // record (addGoalData), "race_begin" / "race_end" a notice. Otherwise the payload only goes to
    // the push client.
    void handlePushNotification(const kit::Json& payload);

    // Records the goal and queues its notice, unless the same goal is already recorded.
    void addGoalData(const std::shared_ptr<LiveRaceGoalFlash>&);
    // Records the goal without a notice, unless the same goal is already recorded.
    void addGoalDataWithoutNotification(const std::shared_ptr<LiveRaceGoalFlash>&);
    // Drops every record made more than 12 hours and 60 seconds ago.
    void removeOldGoalData();
    // The recorded goals, oldest first.
    const std::vector<std::shared_ptr<LiveRaceGoalFlash>>& goalFlashArray() const { return m_goalFlashArray; }
    // Whether a record of the same goal (match, team, goal count) is held.
    bool isGoalExist(const LiveRaceGoalFlash&) const;

    // Queues a notice (null does nothing; a notice object still pending is not queued again).
    // Called from another thread, the notice is queued on the main thread later.
    void addNotificationToArray(const std::shared_ptr<TopNotification>&);
    // The pending list: notices queued and not yet finished (the one playing included until its
    // banner is gone or its skip has begun).
    const std::vector<std::shared_ptr<TopNotification>>& notificationsArray() const { return m_notificationsArray; }
    TopNoticeView& topNoticeView() const { return *m_topNoticeView; }

private:
    friend class PushNotificationManagerTestApi;

    // The notice whose turn it is now, or null while the queue is idle.
    const std::shared_ptr<TopNotification>& currentNotification() const { return m_current; }
    // Replaces the banner; the one playing keeps the banner it started with.
    void setTopNoticeView(std::shared_ptr<TopNoticeView>);

    // Waits (real time) until every sound and vibration asked for so far has been played.
    void waitUntilSoundsPlayed();

    enum class Phase {
        Idle,
        Showing,
        Skipping,
    };

    void startNextNotice();
    // Plays the notice whose turn has come: sound, vibration, then the banner or the skip.
    void processShowing(const std::shared_ptr<TopNotification>&);
    void showNoticeView(const std::shared_ptr<TopNotification>&);
    void showDelay(const std::shared_ptr<TopNotification>&);
    void removePending(const std::shared_ptr<TopNotification>&);
    // Ends the turn of notice `generation` (once; later calls for it do nothing) and starts the next.
    void finishNotice(uint64_t generation);
    void playSoundAndVibrateForGoal();
    void playVibrateForNotification();

    std::shared_ptr<TopNoticeView> m_topNoticeView;
    std::vector<std::shared_ptr<LiveRaceGoalFlash>> m_goalFlashArray;
    std::vector<std::shared_ptr<TopNotification>> m_notificationsArray;
    // Notices waiting for their turn, in the order queued.
    std::deque<std::shared_ptr<TopNotification>> m_queue;
    std::shared_ptr<TopNotification> m_current;
    Phase m_phase = Phase::Idle;
    // Names the current turn; completions and timers of an earlier turn find it changed.
    uint64_t m_generation = 0;
    std::shared_ptr<kit::Timer> m_stepTimer;
    std::shared_ptr<kit::Timer> m_safetyTimer;
    // Where the sound and vibration play.
    std::shared_ptr<kit::DispatchQueue> m_soundQueue;
};
