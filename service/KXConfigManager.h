#pragma once

#include "kit/services/SystemSound.h"

#include <atomic>
#include <cstdint>
#include <memory>

class CustomUserDefault;

// The order of the match lists: by kick-off time, or grouped by league. Stored in the user
// defaults as its number; any stored number but 1 reads as by league.
enum class RaceSortOrder : int64_t {
    ByTime = 1,
    ByLeague = 2,
};

namespace kit {
class TestHooks;
}

// The app's settings: the match order, the data-centre search type, the goal-alert switches, the
// half-time odds switch and the filter pages in the user defaults; the favourites-only alert switch in
// the current user's CustomUserDefault; the push-for-favourites switch mirrored from the session. It
// also plays the goal sound and the vibration.
//
// Threads: setters, didLogin/didLogout and the user store belong to the main thread. The notice queue
// reads the alert switches and plays sounds from its background queue, so those switches are atomic.
class KXConfigManager {
public:
    static constexpr const char* RaceSortByKey = "RaceSortByValue";
    static constexpr const char* SearchByTypeKey = "SearchByTypeValue";
    static constexpr const char* PlaySoundForGoalKey = "PlaySoundForGoalValue";
    static constexpr const char* PlayVibrateForGoalKey = "PlayVibrateForGoal";
    static constexpr const char* PlayNoticeViewForGoalKey = "PlayNoticeViewForGoal";
    static constexpr const char* PlayOnlyForFavedKey = "PlayOnlyForFaved";
    static constexpr const char* ShowHalfPankouKey = "kShowHalfPankou";
    static constexpr const char* RaceFilterByLevel1Key = "kRaceFilterByLevel1";
    static constexpr const char* RaceFilterByLevel2Key = "kRaceFilterByLevel2";

    // The one settings object, created and initialised on first use from any thread; never destroyed
    // at exit.
    static KXConfigManager& sharedInstance();

    ~KXConfigManager();

    // Loads the user-defaults fields, makes the goal sound and makes sure a search type is stored.
    void initializator();

    const std::shared_ptr<CustomUserDefault>& userDefault() const { return m_userDefault; }
    void setUserDefault(std::shared_ptr<CustomUserDefault>);

    RaceSortOrder raceSortBy() const { return m_raceSortBy == static_cast<int64_t>(RaceSortOrder::ByTime) ? RaceSortOrder::ByTime : RaceSortOrder::ByLeague; }
    // Stores the order's number and posts NotificationRaceSortByChanged when the stored number
    // changes; the number already stored does nothing.
    void setRaceSortBy(RaceSortOrder);
    int64_t searchByType() const { return m_searchByType; }
    void setSearchByType(int64_t);
    bool playSoundForGoal() const { return m_playSoundForGoal; }
    void setPlaySoundForGoal(bool);
    bool playVibrateForGoal() const { return m_playVibrateForGoal; }
    void setPlayVibrateForGoal(bool);
    bool playNoticeViewForGoal() const { return m_playNoticeViewForGoal; }
    void setPlayNoticeViewForGoal(bool);
    bool playOnlyForFaved() const { return m_playOnlyForFaved; }
    // Saved in the current user's store; while logged out only the value in memory changes.
    void setPlayOnlyForFaved(bool);
    bool pushOnlyForFaved() const { return m_pushOnlyForFaved; }
    // Sets the session's flag and stores the session; tells the server nothing.
    void setPushOnlyForFaved(bool);
    bool showHalfPankou() const { return m_showHalfPankou; }
    void setShowHalfPankou(bool);
    int64_t raceFilterByLevel1() const { return m_raceFilterByLevel1; }
    void setRaceFilterByLevel1(int64_t);
    int64_t raceFilterByLevel2() const { return m_raceFilterByLevel2; }
    void setRaceFilterByLevel2(int64_t);

    // Called by the network manager after it has hung the new user's store.
    void didLogin();
    void didLogout();

    // The goal sound when its switch is on, then the vibration when its switch is on.
    void playSoundAndVibrateForGoal();
    // The vibration when the goal-vibration switch is on (match begin and end notices).
    void playVibrateForNotification();

private:
    friend class kit::TestHooks;
    // Drops the object; the next sharedInstance() builds a fresh one.
    static void resetSharedInstance();

    KXConfigManager() = default;

    std::shared_ptr<CustomUserDefault> m_userDefault;
    // As stored (0 before anything was).
    int64_t m_raceSortBy = 0;
    int64_t m_searchByType = 0;
    std::atomic<bool> m_playSoundForGoal = false;
    std::atomic<bool> m_playVibrateForGoal = false;
    std::atomic<bool> m_playNoticeViewForGoal = false;
    std::atomic<bool> m_playOnlyForFaved = false;
    std::atomic<bool> m_pushOnlyForFaved = false;
    bool m_showHalfPankou = false;
    int64_t m_raceFilterByLevel1 = 0;
    int64_t m_raceFilterByLevel2 = 0;
    kit::SystemSound::SoundID m_goalSound = 0;
};
