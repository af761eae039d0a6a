/*
 * Loads the app's settings into memory once and serves reads from there, while the setters write
 * each change through to where it is kept. Most settings go to the user defaults under their own
 * key. The two favourites-only switches belong to a user instead: one lives in that user's store,
 * the other in the session, and both are filled at login and cleared at logout. The goal sound is
 * created with the object and freed with it.
 */
#include "service/KXConfigManager.h"

#include "kit/base/NotificationCenter.h"
#include "kit/base/Resources.h"
#include "kit/store/UserDefaults.h"
#include "service/CustomUserDefault.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResUserSession.h"

#include <mutex>
#include <type_traits>

namespace {

// The instance is never destroyed at exit (only by resetSharedInstance()): its destructor reaches
// the sound registry, another static, which may be gone by then.
std::mutex g_instanceMutex;
KXConfigManager* g_instance = nullptr;

// Accepts a flag archived as a boolean, an integer or a real: integer 1 reads as true, 0.0 as
// false. No value, or one of another type, reads as false.
bool flagOf(const std::optional<kit::ArchiveValue>& value)
{
    if (!value)
        return false;
    if (auto* flag = std::get_if<bool>(&*value))
        return *flag;
    if (auto* number = std::get_if<int64_t>(&*value))
        return *number != 0;
    if (auto* real = std::get_if<double>(&*value))
        return *real != 0;
    return false;
}

// Sets a field of the settings and writes it through to the user defaults at once.
template<typename Field, typename Value>
void storeSetting(Field& field, const char* key, Value value)
{
    field = value;
    auto& defaults = kit::UserDefaults::standard();
    // The test is on Value, not Field: the alert switches are std::atomic<bool> fields, which
    // would not match bool and would be stored as integers.
    if constexpr (std::is_same_v<Value, bool>)
        defaults.setBool(key, value);
    else
        defaults.setInteger(key, value);
    (void)defaults.synchronize();
}

}

KXConfigManager& KXConfigManager::sharedInstance()
{
    std::lock_guard lock(g_instanceMutex);
    if (!g_instance) {
        // Loading runs under the lock, so no caller gets a half-loaded object. initializator()
        // must not call sharedInstance(), as the mutex is not recursive, nor
        // NetworkManager::manager(), whose constructor takes these two locks in the opposite
        // order.
        g_instance = new KXConfigManager;
        g_instance->initializator();
    }
    return *g_instance;
}

void KXConfigManager::resetSharedInstance()
{
    std::lock_guard lock(g_instanceMutex);
    // References handed out by sharedInstance() dangle from here on.
    delete g_instance;
    g_instance = nullptr;
}

KXConfigManager::~KXConfigManager()
{
    if (m_goalSound)
        kit::SystemSound::disposeSystemSound(m_goalSound);
}

void KXConfigManager::initializator()
{
    auto& defaults = kit::UserDefaults::standard();
    m_raceSortBy = defaults.integerForKey(RaceSortByKey);
    m_searchByType = defaults.integerForKey(SearchByTypeKey);
    m_playSoundForGoal = defaults.boolForKey(PlaySoundForGoalKey);
    m_playVibrateForGoal = defaults.boolForKey(PlayVibrateForGoalKey);
    m_playNoticeViewForGoal = defaults.boolForKey(PlayNoticeViewForGoalKey);
    m_showHalfPankou = defaults.boolForKey(ShowHalfPankouKey);
    m_raceFilterByLevel1 = defaults.integerForKey(RaceFilterByLevel1Key);
    m_raceFilterByLevel2 = defaults.integerForKey(RaceFilterByLevel2Key);
    m_goalSound = kit::SystemSound::createSystemSound(kit::Resources::path("sounds/sound.wav"));
    // 0 counts as not set, and the setter also stores the 1, so later runs load it. A 0 stored
    // through setSearchByType() would likewise become 1 at the next load.
    if (!m_searchByType)
        setSearchByType(1);
}

void KXConfigManager::setUserDefault(std::shared_ptr<CustomUserDefault> store)
{
    m_userDefault = std::move(store);
}

void KXConfigManager::setRaceSortBy(RaceSortOrder order)
{
    const auto value = static_cast<int64_t>(order);
    // Compares the raw numbers, not what raceSortBy() returns. With 0 stored, raceSortBy() already
    // reads ByLeague, yet setting ByLeague still stores 2 and posts.
    if (value == m_raceSortBy)
        return;
    storeSetting(m_raceSortBy, RaceSortByKey, value);
    // Posted after the store, so an observer that reads raceSortBy() gets the new order.
    kit::NotificationCenter::defaultCenter().post(NotificationRaceSortByChanged);
}

void KXConfigManager::setSearchByType(int64_t value)
{
    storeSetting(m_searchByType, SearchByTypeKey, value);
}

void KXConfigManager::setPlaySoundForGoal(bool value)
{
    storeSetting(m_playSoundForGoal, PlaySoundForGoalKey, value);
}

void KXConfigManager::setPlayVibrateForGoal(bool value)
{
    storeSetting(m_playVibrateForGoal, PlayVibrateForGoalKey, value);
}

void KXConfigManager::setPlayNoticeViewForGoal(bool value)
{
    storeSetting(m_playNoticeViewForGoal, PlayNoticeViewForGoalKey, value);
}

void KXConfigManager::setPlayOnlyForFaved(bool value)
{
    // A value set while logged out lasts only until didLogin() replaces it with the user's own.
    m_playOnlyForFaved = value;
    if (m_userDefault)
        m_userDefault->setObject(value, PlayOnlyForFavedKey);
}

void KXConfigManager::setPushOnlyForFaved(bool value)
{
    m_pushOnlyForFaved = value;
    // Without a session this changes nothing there, and the value in memory is replaced at the
    // next login.
    NetworkManager::manager().updateSession([value](ResUserSession& session) { session.setIsPushOnFaved(value); });
}

void KXConfigManager::setShowHalfPankou(bool value)
{
    storeSetting(m_showHalfPankou, ShowHalfPankouKey, value);
}

void KXConfigManager::setRaceFilterByLevel1(int64_t value)
{
    storeSetting(m_raceFilterByLevel1, RaceFilterByLevel1Key, value);
}

void KXConfigManager::setRaceFilterByLevel2(int64_t value)
{
    storeSetting(m_raceFilterByLevel2, RaceFilterByLevel2Key, value);
}

void KXConfigManager::didLogin()
{
    // The user's store must be set before this runs, or the switch reads false whatever the user
    // saved. NetworkManager::setSession() keeps that order, and has its new session in place too.
    m_playOnlyForFaved = m_userDefault && flagOf(m_userDefault->objectForKey(PlayOnlyForFavedKey));
    auto session = NetworkManager::manager().session();
    m_pushOnlyForFaved = session && session->isPushOnFaved();
}

void KXConfigManager::didLogout()
{
    // Clears only the copies in memory; the switch in the user's store is not touched, so the next
    // login can read it back.
    m_playOnlyForFaved = false;
    m_pushOnlyForFaved = false;
}

void KXConfigManager::playSoundAndVibrateForGoal()
{
    if (m_playSoundForGoal)
        kit::SystemSound::playSystemSound(m_goalSound);
    if (m_playVibrateForGoal)
        kit::SystemSound::playSystemSound(kit::SystemSound::Vibrate);
}

void KXConfigManager::playVibrateForNotification()
{
    if (m_playVibrateForGoal)
        kit::SystemSound::playSystemSound(kit::SystemSound::Vibrate);
}
