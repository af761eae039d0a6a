// The settings object, the per-user store and the service's own settings.
#include "kit/services/SystemSound.h"
#include "kit/store/AppDirectories.h"
#include "kit/store/Files.h"
#include "service/CustomUserDefault.h"
#include "service/KXConfigManager.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResUserSession.h"
#include "tests/support/ServiceTest.h"
#include "tests/support/TestHooks.h"

#include <fstream>

namespace {

// Checks three layers of settings by changing a value through one object and reading it back
// through another: the shared settings object against the defaults store, the per-user store
// against its file, and the service settings against their rules for the API root. Tests of the
// settings object store their values before the first sharedInstance() call or reset the instance,
// because it reads the store at creation. The per-user switches also depend on the session held by
// the network manager, so signing in and out is part of their path. Reopening a store or reloading
// a session separates what was saved from what was only in memory.
class SettingsTest : public servicetest::ServiceTest { };

// The two defaults differ in how they are kept: the search type is written back as 1, while the
// match order is only interpreted, so its key still reads 0.
TEST_F(SettingsTest, AFreshInstallationStoresSearchType1)
{
    auto& config = KXConfigManager::sharedInstance();
    EXPECT_EQ(config.searchByType(), 1);
    EXPECT_EQ(defaults->integerForKey(KXConfigManager::SearchByTypeKey), 1);
    EXPECT_EQ(config.raceSortBy(), RaceSortOrder::ByLeague) << "nothing stored reads as by league";
    EXPECT_EQ(defaults->integerForKey(KXConfigManager::RaceSortByKey), 0);
    EXPECT_FALSE(config.playSoundForGoal());
}

TEST_F(SettingsTest, LoadsStoredValuesOnce)
{
    defaults->setInteger(KXConfigManager::RaceSortByKey, 2);
    defaults->setInteger(KXConfigManager::SearchByTypeKey, 2);
    defaults->setBool(KXConfigManager::PlaySoundForGoalKey, true);
    defaults->setBool(KXConfigManager::ShowHalfPankouKey, true);
    defaults->setInteger(KXConfigManager::RaceFilterByLevel2Key, 3);
    auto& config = KXConfigManager::sharedInstance();
    EXPECT_EQ(config.raceSortBy(), RaceSortOrder::ByLeague);
    EXPECT_EQ(config.searchByType(), 2);
    EXPECT_TRUE(config.playSoundForGoal());
    EXPECT_TRUE(config.showHalfPankou());
    EXPECT_EQ(config.raceFilterByLevel2(), 3);
    // A stored 1 means ByTime, so a second read of the store would turn the result from ByLeague
    // into ByTime and fail here.
    defaults->setInteger(KXConfigManager::RaceSortByKey, 1);
    EXPECT_EQ(KXConfigManager::sharedInstance().raceSortBy(), RaceSortOrder::ByLeague) << "read once, at creation";
}

TEST_F(SettingsTest, OnlyAStoredOneIsByTimeAndTheOrderIsStoredAsItsNumber)
{
    struct Case {
        int64_t stored;
        RaceSortOrder order;
    } cases[] = { { 0, RaceSortOrder::ByLeague }, { 1, RaceSortOrder::ByTime }, { 2, RaceSortOrder::ByLeague }, { 7, RaceSortOrder::ByLeague } };
    for (const auto& c : cases) {
        defaults->setInteger(KXConfigManager::RaceSortByKey, c.stored);
        // The instance keeps the order it loaded, so without this reset the second case would
        // still see the first case's ByLeague instead of ByTime.
        kit::TestHooks::resetConfigManager();
        EXPECT_EQ(KXConfigManager::sharedInstance().raceSortBy(), c.order) << c.stored;
    }
    auto& config = KXConfigManager::sharedInstance();
    // The last case left 7 stored and ByLeague in memory. ByTime has to be set first: setting
    // ByLeague straight away would be no change, so nothing would be written and the 7 would stay.
    // Afterwards ByLeague is stored as 2, not as the 0 that also reads as ByLeague.
    config.setRaceSortBy(RaceSortOrder::ByTime);
    EXPECT_EQ(defaults->integerForKey(KXConfigManager::RaceSortByKey), 1);
    config.setRaceSortBy(RaceSortOrder::ByLeague);
    EXPECT_EQ(defaults->integerForKey(KXConfigManager::RaceSortByKey), 2);
}

TEST_F(SettingsTest, TheMatchOrderPostsOnlyWhenItChanges)
{
    auto& config = KXConfigManager::sharedInstance();
    config.setRaceSortBy(RaceSortOrder::ByTime);
    // Taken after the real change, so that the repeated ByTime must leave both the write count and
    // the single notification as they are.
    size_t writes = defaults->writeCount();
    config.setRaceSortBy(RaceSortOrder::ByTime);
    EXPECT_EQ(posted(NotificationRaceSortByChanged), 1u);
    EXPECT_EQ(defaults->writeCount(), writes);
    config.setRaceSortBy(RaceSortOrder::ByLeague);
    EXPECT_EQ(posted(NotificationRaceSortByChanged), 2u);
    EXPECT_EQ(defaults->integerForKey(KXConfigManager::RaceSortByKey), 2);
}

TEST_F(SettingsTest, SettersWriteEveryTime)
{
    auto& config = KXConfigManager::sharedInstance();
    config.setPlayVibrateForGoal(true);
    config.setPlayNoticeViewForGoal(true);
    config.setRaceFilterByLevel1(1);
    EXPECT_TRUE(defaults->boolForKey(KXConfigManager::PlayVibrateForGoalKey));
    EXPECT_TRUE(defaults->boolForKey(KXConfigManager::PlayNoticeViewForGoalKey));
    EXPECT_EQ(defaults->integerForKey(KXConfigManager::RaceFilterByLevel1Key), 1);
    // Unlike the match order, these setters do not compare with the current value: setting true
    // over true still writes. The check asks for more writes, not for an exact number.
    size_t writes = defaults->writeCount();
    config.setPlayVibrateForGoal(true);
    EXPECT_GT(defaults->writeCount(), writes);
    EXPECT_TRUE(notifications.empty());
}

TEST_F(SettingsTest, TheFavouritesOnlySwitchFollowsTheUser)
{
    auto& manager = NetworkManager::manager();
    auto& config = KXConfigManager::sharedInstance();
    config.setPlayOnlyForFaved(true);
    EXPECT_TRUE(config.playOnlyForFaved()) << "in memory while logged out";

    // Nothing is stored for this user yet, so the true set while logged out gives way to false and
    // is not carried into the account.
    manager.setSession(makeSession("1001"));
    EXPECT_FALSE(config.playOnlyForFaved()) << "the login replaces it";
    config.setPlayOnlyForFaved(true);
    EXPECT_TRUE(std::filesystem::exists(kit::AppDirectories::data() / "UserDefault" / "1001"));

    manager.setSession(nullptr);
    EXPECT_FALSE(config.playOnlyForFaved());
    // The second user neither inherits the first one's true nor gets a file merely by being read;
    // only setting the switch creates one.
    manager.setSession(makeSession("2002"));
    EXPECT_FALSE(config.playOnlyForFaved());
    EXPECT_FALSE(std::filesystem::exists(kit::AppDirectories::data() / "UserDefault" / "2002")) << "never set, no file";
    // Memory held false for the other user just before, so this true can only come from the file
    // of user 1001.
    manager.setSession(makeSession("1001"));
    EXPECT_TRUE(config.playOnlyForFaved());
}

TEST_F(SettingsTest, PushForFavouritesIsMirroredAndStoredAtOnce)
{
    auto& manager = NetworkManager::manager();
    auto& config = KXConfigManager::sharedInstance();
    auto session = makeSession("1001");
    session->setIsPushOnFaved(true);
    manager.setSession(session);
    EXPECT_TRUE(config.pushOnlyForFaved());

    secureStore->failNextAdds(0);
    // Counted after the sign-in, so that the one further add belongs to the setter alone. The
    // session object is shared with the manager, which is why the change also shows on the test's
    // own pointer.
    size_t adds = secureStore->addAttempts();
    config.setPushOnlyForFaved(false);
    EXPECT_FALSE(session->isPushOnFaved());
    EXPECT_EQ(secureStore->addAttempts(), adds + 1);
    // Dropping the manager and loading the session again proves that the false was stored and not
    // just held in memory. From here on manager() is called anew instead of using the reference
    // taken at the top.
    kit::TestHooks::resetNetworkManager();
    NetworkManager::manager().loadSession();
    EXPECT_FALSE(NetworkManager::manager().session()->isPushOnFaved());

    NetworkManager::manager().setSession(nullptr);
    EXPECT_FALSE(config.pushOnlyForFaved());
}

TEST_F(SettingsTest, GoalSoundAndVibrationFollowTheirSwitches)
{
    using kit::SystemSound;
    auto& config = KXConfigManager::sharedInstance();
    struct Case {
        bool sound, vibrate;
        // The expected counts: a goal's sound and vibration each follow their own switch, while a
        // notification vibrates by the vibration switch alone, whatever the sound switch says.
        size_t goalSounds, goalVibrations, noticeVibrations;
    } cases[] = {
        { false, false, 0, 0, 0 },
        { true, false, 1, 0, 0 },
        { false, true, 0, 1, 1 },
        { true, true, 1, 1, 1 },
    };
    for (auto& c : cases) {
        config.setPlaySoundForGoal(c.sound);
        config.setPlayVibrateForGoal(c.vibrate);
        kit::TestHooks::clearPlayedSounds();
        config.playSoundAndVibrateForGoal();
        auto goal = SystemSound::playedSounds();
        size_t vibrations = std::count(goal.begin(), goal.end(), SystemSound::Vibrate);
        // Vibration is recorded in the same list as the sounds, so the sounds are what remains:
        // with both switches on, 2 entries less 1 vibration give 1 sound.
        EXPECT_EQ(goal.size() - vibrations, c.goalSounds);
        EXPECT_EQ(vibrations, c.goalVibrations);
        if (c.sound && c.vibrate) {
            EXPECT_NE(goal.front(), SystemSound::Vibrate) << "the sound first";
        }
        // Removes the goal's entries, since the next check counts the whole list.
        kit::TestHooks::clearPlayedSounds();
        config.playVibrateForNotification();
        EXPECT_EQ(SystemSound::playedSounds().size(), c.noticeVibrations);
    }
}

class CustomUserDefaultTest : public servicetest::ServiceTest { };

TEST_F(CustomUserDefaultTest, KeepsValuesInTheUsersFile)
{
    // A missing id gives no store at all, whereas an id unfit for a file name, as tested below,
    // still gives one that works in memory.
    EXPECT_FALSE(CustomUserDefault::initWithUserId(std::nullopt));
    auto store = CustomUserDefault::initWithUserId("u-1");
    EXPECT_FALSE(store->objectForKey("PlayOnlyForFaved"));
    store->setObject(true, "PlayOnlyForFaved");
    store->setObject(std::string("x"), "Other");
    // Opened while the first store is still alive, so setObject must have written the file itself
    // and not left it to the store's destruction. std::get also throws on another type, so the
    // bool has to come back as a bool and the text as text.
    auto again = CustomUserDefault::initWithUserId("u-1");
    EXPECT_EQ(std::get<bool>(*again->objectForKey("PlayOnlyForFaved")), true);
    EXPECT_EQ(std::get<std::string>(*again->objectForKey("Other")), "x");
    EXPECT_EQ(again->filePath(), kit::AppDirectories::data() / "UserDefault" / "u-1");
}

TEST_F(CustomUserDefaultTest, AnUnsafeUserIdGetsNoFile)
{
    for (const char* id : { "../escape", "a/b", ".hidden", "", "名字" }) {
        auto store = CustomUserDefault::initWithUserId(std::string(id));
        ASSERT_TRUE(store) << id;
        EXPECT_FALSE(store->filePath()) << id;
        store->setObject(true, "PlayOnlyForFaved");
        EXPECT_TRUE(std::get<bool>(*store->objectForKey("PlayOnlyForFaved"))) << "kept in memory";
    }
    // Seen from the UserDefault folder, "../escape" would land here. The folder itself must be
    // absent too, as none of these ids may cause a write.
    EXPECT_FALSE(std::filesystem::exists(kit::AppDirectories::data() / "escape"));
    EXPECT_FALSE(std::filesystem::exists(kit::AppDirectories::data() / "UserDefault"));
}

TEST_F(CustomUserDefaultTest, AnUndecodableFileStartsEmptyAndIsReplaced)
{
    auto folder = kit::AppDirectories::data() / "UserDefault";
    std::filesystem::create_directories(folder);
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the store opens it. The folder is created first because a stream does not create one.
    std::ofstream(folder / "u-2") << "garbage";
    auto store = CustomUserDefault::initWithUserId("u-2");
    EXPECT_TRUE(store->dictionary().empty());
    store->setObject(true, "PlayOnlyForFaved");
    EXPECT_TRUE(std::get<bool>(*CustomUserDefault::initWithUserId("u-2")->objectForKey("PlayOnlyForFaved")));
}

TEST(ServiceSettings, TheApiRootMustBeHttpsExceptOnLoopback)
{
    struct Case {
        const char* root;
        const char* expected; // null: refused
    } cases[] = {
        { "https://api.kaxolin.com/", "https://api.kaxolin.com/" },
        { "https://api.kaxolin.com/api", "https://api.kaxolin.com/api/" },
        { "http://127.0.0.1:8080/", "http://127.0.0.1:8080/" },
        { "http://127.5.6.7/", "http://127.5.6.7/" },
        { "http://localhost:1234/", "http://localhost:1234/" },
        { "http://[::1]:1234/", "http://[::1]:1234/" },
        { "http://api.kaxolin.com/", nullptr },
        { "http://127.0.0.1.evil.example/", nullptr },
        { "http://10.0.0.1/", nullptr },
        { "ftp://127.0.0.1/", nullptr },
        { "https://api.kaxolin.com/?x=1", nullptr },
        { "not a url", nullptr },
        { "", nullptr },
    };
    for (auto& c : cases) {
        auto checked = ServiceSettings::checkedApiRoot(c.root);
        if (c.expected)
            EXPECT_EQ(checked.valueOr(""), c.expected) << c.root;
        else
            EXPECT_FALSE(checked) << c.root;
    }
}

TEST(ServiceSettings, TheShippedFileHoldsEveryValue)
{
    kit::TestHooks::resetServiceSettings();
    auto settings = ServiceSettings::current();
    // With a start position of 0, rfind can match only at the beginning, so 0 means the root
    // starts with https.
    EXPECT_EQ(settings.apiRoot.rfind("https://", 0), 0u);
    // Only the lengths of the key and the salt are checked, so their values may change as long as
    // they keep 16 and 6 bytes.
    EXPECT_EQ(settings.cipherKey.size(), 16u);
    EXPECT_EQ(settings.loginSalt.size(), 6u);
    EXPECT_EQ(settings.placeholderMailDomain.front(), '@');
    EXPECT_FALSE(settings.appStoreURL.empty());
}

}
