// The per-user settings store facing a file it cannot read, text that is not UTF-8, and the
// settings object's end at exit.
#include "service/CustomUserDefault.h"
#include "kit/services/SystemSound.h"
#include "kit/store/AppDirectories.h"
#include "kit/store/Files.h"
#include "kit/store/UserDefaults.h"
#include "service/KXConfigManager.h"
#include "tests/support/PlatformTest.h"

#include <cstdlib>
#include <unistd.h>

namespace {

// Puts the settings store before storage that fails it and checks two things: the store goes on
// working from memory, and what lies on disk is left alone. The tests prepare the path under the
// data folder first and create the store afterwards, since the store meets its file when it is
// made. A last test, outside the fixture, runs in a child process and looks at its exit code.
class UserSettingsFileTest : public testsupport::PlatformTest { };

TEST_F(UserSettingsFileTest, AFileThatCannotBeReadStartsEmptyAndIsNeverReplaced)
{
    auto file = kit::AppDirectories::data() / "UserDefault" / "1001";
    enum class Kind { Folder,
        IOError };
    for (auto kind : { Kind::Folder, Kind::IOError }) {
        // Clears what the round before left. For a symbolic link this removes the link and not its
        // target.
        std::filesystem::remove_all(file);
        // The link below can only be created if its parent folder exists.
        std::filesystem::create_directories(file.parent_path());
        if (kind == Kind::Folder)
            std::filesystem::create_directories(file / "inside");
        else
            std::filesystem::create_symlink("/proc/self/mem", file);
        // Declared outside the macro, whose statement has a scope of its own.
        std::shared_ptr<CustomUserDefault> store;
        ASSERT_NO_THROW(store = CustomUserDefault::initWithUserId(std::string("1001")));
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->dictionary().empty());
        ASSERT_NO_THROW(store->setObject(true, KXConfigManager::PlayOnlyForFavedKey));
        EXPECT_TRUE(std::get<bool>(*store->objectForKey(KXConfigManager::PlayOnlyForFavedKey))) << "kept in memory";
        // The entry inside shows that the folder was not cleared away. The other kind is asked
        // with is_symlink(), which does not follow the link: a file saved by renaming over it
        // would have taken the link's place.
        if (kind == Kind::Folder)
            EXPECT_TRUE(std::filesystem::exists(file / "inside"));
        else
            EXPECT_TRUE(std::filesystem::is_symlink(file)) << "replaced after a read error";
    }
}

TEST_F(UserSettingsFileTest, TextThatIsNotUtf8IsSavedWithReplacementCharacters)
{
    auto store = CustomUserDefault::initWithUserId(std::string("1002"));
    // The byte 0xFF occurs nowhere in valid UTF-8, so it must come back as U+FFFD while the "x"
    // before it stays.
    ASSERT_NO_THROW(store->setObject(std::string("x\xff"), "name"));
    auto reread = CustomUserDefault::initWithUserId(std::string("1002"));
    ASSERT_TRUE(reread->objectForKey("name").has_value());
    EXPECT_EQ(std::get<std::string>(*reread->objectForKey("name")), "x\uFFFD");
}

TEST_F(UserSettingsFileTest, WithoutAPrivateDataFolderTheStoreLivesInMemory)
{
    auto base = tempRoot / "foreign";
    std::filesystem::create_directories(base / "kaxolin");
    // Open to every user, so the folder does not count as private.
    std::filesystem::permissions(base / "kaxolin", std::filesystem::perms::all);
    // Without the test root the data folder is looked up through the environment.
    kit::AppDirectories::setRoot({});
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied, because the text getenv() points to may change with the setenv() below. Afterwards
    // `old` only tells whether the variable was set at all.
    std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", base.c_str(), 1);
    auto store = CustomUserDefault::initWithUserId(std::string("1003"));
    EXPECT_FALSE(store->filePath().has_value());
    store->setObject(true, "k");
    if (old)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(std::filesystem::is_empty(base / "kaxolin"));
    // An empty data folder joined with "UserDefault" would give this relative path.
    EXPECT_FALSE(std::filesystem::exists("UserDefault")) << "written relative to the working folder";
}

// At exit the settings object must not reach the sound registry, which is another static and may
// already be gone: the process ends cleanly, also under the sanitizers.
TEST(KXConfigManagerAtExit, TheProcessEndsCleanlyWithTheSettingsObjectAlive)
{
    // In this style the child starts the test program anew instead of going on from a fork of the
    // running process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit() runs the destructors of the statics, which is what is tested here; std::_Exit()
    // skips them, and its code 3 fails the expectation of 0.
    EXPECT_EXIT(
        {
            kit::UserDefaults::setStandard(kit::UserDefaults::inMemory());
            auto& config = KXConfigManager::sharedInstance();
            config.setPlaySoundForGoal(true);
            config.playSoundAndVibrateForGoal();
            if (kit::SystemSound::playedSounds().empty())
                std::_Exit(3); // no goal sound registered: the test would prove nothing
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}
