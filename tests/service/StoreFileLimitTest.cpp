// The stores of settings, of a user's settings and of secret items facing a file far longer than
// any of them keeps (a sparse file of 3 GB): none of it is read, it is moved aside and never
// replaced, the store starts anew and keeps its changes, and it is said once.
#include "kit/store/AppDirectories.h"
#include "kit/store/FileSecureStore.h"
#include "kit/store/Files.h"
#include "kit/store/UserDefaults.h"
#include "service/CustomUserDefault.h"
#include "service/KXConfigManager.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/SparseFiles.h"

#include <functional>

namespace {

constexpr uint64_t Oversize = uint64_t(3) << 30;

class StoreFileLimitTest : public testsupport::PlatformTest {
protected:
    static size_t lines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }
};

TEST_F(StoreFileLimitTest, AnOversizeFileIsSetAsideUnreadAndTheStoreStartsAnew)
{
    struct Store {
        const char* name;
        std::filesystem::path file;
        // Opens the store and reads it: true when it shows nothing of the file (its defaults).
        std::function<bool()> readsDefaults;
        // Opens the store and makes a change: true when the change was written.
        std::function<bool()> changes;
        // Opens the store anew: true when it reads the change back.
        std::function<bool()> readsChange;
    };
    const auto data = kit::AppDirectories::data();
    const auto config = kit::AppDirectories::config();
    const Store stores[] = {
        { "the settings", config / "defaults.json",
            [&] {
                auto settings = kit::UserDefaults::atPath(config / "defaults.json");
                return settings->loadError().has_value() && !settings->hasKey("RaceSortByValue") && settings->keepsChanges();
            },
            [&] {
                auto settings = kit::UserDefaults::atPath(config / "defaults.json");
                settings->setInteger("RaceSortByValue", 2);
                return settings->synchronize().ok() && settings->writeCount() == 1;
            },
            [&] { return kit::UserDefaults::atPath(config / "defaults.json")->integerForKey("RaceSortByValue") == 2; } },
        { "a user's settings", data / "UserDefault" / "1001",
            [&] { return CustomUserDefault::initWithUserId(std::string("1001"))->dictionary().empty(); },
            [&] {
                CustomUserDefault::initWithUserId(std::string("1001"))->setObject(true, KXConfigManager::PlayOnlyForFavedKey);
                return true;
            },
            [&] {
                auto value = CustomUserDefault::initWithUserId(std::string("1001"))->objectForKey(KXConfigManager::PlayOnlyForFavedKey);
                return value && std::get<bool>(*value);
            } },
        { "the secret items", data / "secure-store.json",
            [&] {
                // Reported as a damaged file is, by the call that finds it.
                kit::FileSecureStore store(data / "secure-store.json");
                auto read = store.copy("s", "a");
                return !read.ok() || !*read;
            },
            [&] { return kit::FileSecureStore(data / "secure-store.json").add("s", "a", { 7 }).ok(); },
            [&] {
                auto read = kit::FileSecureStore(data / "secure-store.json").copy("s", "a");
                return read.ok() && *read == kit::Bytes { 7 };
            } },
    };
    for (const auto& store : stores) {
        SCOPED_TRACE(store.name);
        // Twice: a second oversize file goes beside the first one set aside, never over it.
        for (const char* asideName : { ".too-large", ".too-large-2" }) {
            SCOPED_TRACE(asideName);
            ASSERT_TRUE(testsupport::plantSparseFile(store.file, Oversize));
            const uint64_t before = testsupport::bytesReadSoFar();
            testing::internal::CaptureStderr();
            EXPECT_TRUE(store.readsDefaults());
            const std::string said = testing::internal::GetCapturedStderr();
            EXPECT_LT(testsupport::bytesReadSoFar() - before, uint64_t(1) << 20) << "the file was read";
            EXPECT_EQ(lines(said), 1u) << said;
            EXPECT_NE(said.find(store.file.string()), std::string::npos) << said;

            auto aside = store.file;
            aside += asideName;
            ASSERT_TRUE(std::filesystem::exists(aside));
            EXPECT_EQ(std::filesystem::file_size(aside), static_cast<uintmax_t>(Oversize)) << "kept whole";
            EXPECT_NE(said.find(aside.string()), std::string::npos) << said;

            // Said once: the store now finds no such file.
            testing::internal::CaptureStderr();
            EXPECT_TRUE(store.changes());
            EXPECT_TRUE(store.readsChange());
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
            EXPECT_LT(std::filesystem::file_size(store.file), kit::StoreFileLimit);
        }
        auto first = store.file;
        first += ".too-large";
        EXPECT_EQ(std::filesystem::file_size(first), static_cast<uintmax_t>(Oversize));
    }
}

// Where the oversize file cannot be moved (every name beside it is taken), it is kept where it is,
// unread and never replaced; the changes last for this run.
TEST_F(StoreFileLimitTest, AnOversizeFileThatCannotBeMovedIsKeptInPlace)
{
    auto file = kit::AppDirectories::config() / "defaults.json";
    ASSERT_TRUE(testsupport::plantSparseFile(file, Oversize));
    for (int i = 1; i < 100; ++i) {
        auto taken = file;
        taken += ".too-large" + (i > 1 ? "-" + std::to_string(i) : std::string());
        ASSERT_TRUE(kit::writeFileAtomically(taken, kit::toBytes("{}")));
    }
    const uint64_t before = testsupport::bytesReadSoFar();
    testing::internal::CaptureStderr();
    auto settings = kit::UserDefaults::atPath(file);
    EXPECT_EQ(lines(testing::internal::GetCapturedStderr()), 1u);
    EXPECT_LT(testsupport::bytesReadSoFar() - before, uint64_t(1) << 20) << "the file was read";
    EXPECT_TRUE(settings->loadError().has_value());
    EXPECT_FALSE(settings->keepsChanges());
    settings->setInteger("RaceSortByValue", 2);
    EXPECT_EQ(settings->integerForKey("RaceSortByValue"), 2);
    EXPECT_FALSE(settings->synchronize().ok()) << "replaced unread";
    EXPECT_EQ(std::filesystem::file_size(file), static_cast<uintmax_t>(Oversize));
}

}
