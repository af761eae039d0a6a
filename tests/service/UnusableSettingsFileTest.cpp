// The settings and a user's settings facing a file they cannot use: a damaged one is moved aside
// whole and said once, and the store starts anew and keeps its changes; one that cannot be read is
// said and kept as it is.
#include "kit/store/AppDirectories.h"
#include "kit/store/Files.h"
#include "kit/store/UserDefaults.h"
#include "service/CustomUserDefault.h"
#include "service/KXConfigManager.h"
#include "tests/support/PlatformTest.h"

#include <algorithm>
#include <functional>
#include <sys/stat.h>

namespace {

class UnusableSettingsFileTest : public testsupport::PlatformTest {
protected:
    struct Store {
        const char* name;
        std::filesystem::path file;
        // Opens the store: whether it shows nothing of the file (its defaults), and what makes a
        // change on the store opened.
        std::function<std::pair<bool, std::function<void()>>()> opens;
        // Opens the store anew: true when it reads the change back.
        std::function<bool()> readsChange;
    };
    std::vector<Store> stores() const
    {
        const auto settings = kit::AppDirectories::config() / "defaults.json";
        return {
            { "the settings", settings,
                [=] {
                    auto opened = kit::UserDefaults::atPath(settings);
                    return std::pair { opened->loadError().has_value() && !opened->hasKey("RaceSortByValue"),
                        std::function<void()>([opened] { opened->setInteger("RaceSortByValue", 1); }) };
                },
                [=] { return kit::UserDefaults::atPath(settings)->integerForKey("RaceSortByValue") == 1; } },
            { "a user's settings", kit::AppDirectories::data() / "UserDefault" / "1001",
                [] {
                    auto store = CustomUserDefault::initWithUserId(std::string("1001"));
                    return std::pair { store->dictionary().empty(),
                        std::function<void()>([store] { store->setObject(true, KXConfigManager::PlayOnlyForFavedKey); }) };
                },
                [] {
                    auto value = CustomUserDefault::initWithUserId(std::string("1001"))->objectForKey(KXConfigManager::PlayOnlyForFavedKey);
                    return value && std::get<bool>(*value);
                } },
        };
    }
    static size_t lines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }
};

// Damaged files (cut short, another kind of file, empty): the store starts anew, the file is kept
// whole beside it (a second one beside the first, never over it), it is said once with both names,
// and the store's changes are written and read back without a word more.
TEST_F(UnusableSettingsFileTest, ADamagedFileIsSetAsideWholeAndSaidOnce)
{
    const std::pair<const char*, kit::Bytes> damages[] = {
        { "cut short", kit::toBytes("{\"RaceSortByValue\": 2, \"PlayOnlyForFaved") },
        { "another kind of file", kit::toBytes("\x89PNG\r\n\x1a\n not settings") },
        { "empty", {} },
    };
    for (const auto& store : stores()) {
        SCOPED_TRACE(store.name);
        int round = 0;
        for (const auto& [damage, bytes] : damages) {
            SCOPED_TRACE(damage);
            std::filesystem::create_directories(store.file.parent_path());
            ASSERT_TRUE(kit::writeFileAtomically(store.file, bytes));
            testing::internal::CaptureStderr();
            auto [readsDefaults, change] = store.opens();
            const std::string said = testing::internal::GetCapturedStderr();
            EXPECT_TRUE(readsDefaults);
            EXPECT_EQ(lines(said), 1u) << said;
            EXPECT_NE(said.find(store.file.string() + " is damaged"), std::string::npos) << said;

            auto aside = store.file;
            aside += ++round > 1 ? ".damaged-" + std::to_string(round) : std::string(".damaged");
            ASSERT_TRUE(std::filesystem::exists(aside));
            EXPECT_EQ(*kit::readFile(aside), bytes) << "kept whole";
            EXPECT_NE(said.find(aside.string()), std::string::npos) << said;

            testing::internal::CaptureStderr();
            change();
            EXPECT_TRUE(store.readsChange());
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "said again";
        }
        auto first = store.file;
        first += ".damaged";
        EXPECT_EQ(*kit::readFile(first), damages[0].second);
    }
}

// A folder in the file's place, or a file whose reading fails (/proc/self/mem at address 0): said
// once as the store opens, with the reason, and never replaced by a change.
TEST_F(UnusableSettingsFileTest, AFileThatCannotBeReadIsSaidAndKept)
{
    for (const auto& store : stores()) {
        SCOPED_TRACE(store.name);
        for (bool folder : { true, false }) {
            SCOPED_TRACE(folder ? "a folder" : "an I/O error");
            std::filesystem::remove_all(store.file);
            std::filesystem::create_directories(store.file.parent_path());
            if (folder)
                std::filesystem::create_directories(store.file / "inside");
            else
                std::filesystem::create_symlink("/proc/self/mem", store.file);
            testing::internal::CaptureStderr();
            auto [readsDefaults, change] = store.opens();
            const std::string said = testing::internal::GetCapturedStderr();
            EXPECT_TRUE(readsDefaults);
            EXPECT_EQ(lines(said), 1u) << said;
            EXPECT_NE(said.find(store.file.string() + " cannot be read (" + (folder ? "Is a directory" : "Input/output error") + "); it is kept"), std::string::npos) << said;

            testing::internal::CaptureStderr();
            change();
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "said again";
            if (folder)
                EXPECT_TRUE(std::filesystem::exists(store.file / "inside")) << "replaced";
            else
                EXPECT_TRUE(std::filesystem::is_symlink(store.file)) << "replaced";
        }
    }
}

// Something that is no file stands in the file's place (a folder, a FIFO, a link to /dev/zero):
// named once in a run, however often the store is opened and changed (a user's settings are opened
// at every sign-in), and never waited on or read without end.
TEST_F(UnusableSettingsFileTest, AFileThatCannotBeReadIsNamedOnceARun)
{
    enum class Kind { Folder,
        Fifo,
        DevZero };
    const std::pair<Kind, const char*> kinds[] = { { Kind::Folder, "Is a directory" }, { Kind::Fifo, "not a regular file" }, { Kind::DevZero, "not a regular file" } };
    for (const auto& [kind, reason] : kinds) {
        SCOPED_TRACE(reason);
        // Each kind at a path of its own: a store's file of another path is named on its own.
        kit::AppDirectories::setRoot(tempRoot / std::to_string(static_cast<int>(kind)));
        for (const auto& store : stores()) {
            SCOPED_TRACE(store.name);
            std::filesystem::create_directories(store.file.parent_path());
            if (kind == Kind::Folder)
                std::filesystem::create_directories(store.file / "inside");
            else if (kind == Kind::Fifo)
                ASSERT_EQ(::mkfifo(store.file.c_str(), 0600), 0);
            else
                std::filesystem::create_symlink("/dev/zero", store.file);
            testing::internal::CaptureStderr();
            for (int open = 0; open < 3; ++open) {
                auto [readsDefaults, change] = store.opens();
                EXPECT_TRUE(readsDefaults);
                change();
            }
            const std::string said = testing::internal::GetCapturedStderr();
            EXPECT_EQ(lines(said), 1u) << said;
            EXPECT_NE(said.find(store.file.string() + " cannot be read (" + reason + "); it is kept"), std::string::npos) << said;
            EXPECT_FALSE(std::filesystem::is_regular_file(store.file)) << "replaced";
        }
    }
}

}
