// The file-backed user defaults facing a damaged or unreadable file and hostile values.
#include "kit/store/UserDefaults.h"
#include "kit/store/AppDirectories.h"
#include "kit/store/Files.h"
#include "tests/support/PlatformTest.h"

#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class UserDefaultsTest : public testsupport::PlatformTest {
protected:
    // Worked out on each call, because the config folder depends on the root in force at that
    // moment.
    std::filesystem::path file() const { return kit::AppDirectories::config() / "defaults.json"; }
};

// Something stands at the file's path that exists but cannot be read: a folder, a file without
// read permission, a file whose reading fails with an I/O error (/proc/self/mem at address 0).
// Start-up must not throw, and no change may replace what is there.
TEST_F(UserDefaultsTest, AFileThatCannotBeReadIsReportedAndKept)
{
    enum class Kind { Folder,
        NoPermission,
        IOError };
    for (auto kind : { Kind::Folder, Kind::NoPermission, Kind::IOError }) {
        // Clears what the previous round left at the path. For the symlink this deletes the link
        // and not its target.
        std::filesystem::remove_all(file());
        switch (kind) {
        case Kind::Folder:
            // The entry inside lets the later check tell the folder that was kept from one deleted
            // and made again.
            std::filesystem::create_directories(file() / "inside");
            break;
        case Kind::NoPermission:
            // Mode 0 does not stop root, so the file would load and the expected error would not
            // come. The continue belongs to the for loop and skips the whole round.
            if (::geteuid() == 0)
                continue; // the superuser reads anything
            ASSERT_TRUE(kit::writeFileAtomically(file(), kit::toBytes(R"({"RaceSortByValue": 2})"), 0).ok());
            break;
        case Kind::IOError:
            // Here opening the file succeeds and only the read fails, whereas without permission
            // the open itself fails.
            std::filesystem::create_symlink("/proc/self/mem", file());
            break;
        }
        // Declared ahead of the macro, because ASSERT_NO_THROW runs its statement in a block of
        // its own.
        std::shared_ptr<kit::UserDefaults> d;
        ASSERT_NO_THROW(d = kit::UserDefaults::atPath(file())) << static_cast<int>(kind);
        ASSERT_TRUE(d->loadError().has_value()) << static_cast<int>(kind);
        ASSERT_NO_THROW(d->setInteger("RaceSortByValue", 1));
        EXPECT_EQ(d->integerForKey("RaceSortByValue"), 1) << "the change holds in memory";
        // The setter has no result, so synchronize is where a caller learns that the change did
        // not reach the disk.
        EXPECT_FALSE(d->synchronize().ok()) << "and the write is reported as not done";
        switch (kind) {
        case Kind::Folder:
            EXPECT_TRUE(std::filesystem::exists(file() / "inside"));
            break;
        // Read permission has to be given back first, or the test could not compare the old text.
        case Kind::NoPermission:
            ::chmod(file().c_str(), 0600);
            EXPECT_EQ(kit::toString(*kit::readFile(file())), R"({"RaceSortByValue": 2})");
            break;
        case Kind::IOError:
            // is_symlink looks at the link itself. A write that renames a new file into place
            // would have left a regular file here.
            EXPECT_TRUE(std::filesystem::is_symlink(file())) << "replaced after a read error";
            break;
        }
    }
}

TEST_F(UserDefaultsTest, NumbersPastTheIntegerRangeSaturate)
{
    constexpr int64_t max = std::numeric_limits<int64_t>::max();
    constexpr int64_t min = std::numeric_limits<int64_t>::min();
    // 18446744073709551615 fits an unsigned 64-bit integer but not a signed one. The two long
    // texts overflow as well and go to the end of the range that matches their sign. 1e-400 is too
    // small for a double and gives 0, and 2.9 loses its fraction and gives 2.
    ASSERT_TRUE(kit::writeFileAtomically(file(), kit::toBytes(R"({
        "huge": 1e300, "tiny": -1e300, "unsigned": 18446744073709551615,
        "text": "99999999999999999999", "negativeText": "-1e400", "small": "1e-400", "fraction": 2.9
    })"))
                    .ok());
    auto d = kit::UserDefaults::atPath(file());
    ASSERT_FALSE(d->loadError().has_value());
    const std::pair<const char*, int64_t> cases[] = {
        { "huge", max },
        { "tiny", min },
        { "unsigned", max },
        { "text", max },
        { "negativeText", min },
        { "small", 0 },
        { "fraction", 2 },
    };
    for (auto& [key, expected] : cases)
        EXPECT_EQ(d->integerForKey(key), expected) << key;
    // JSON has no form for these two, so they are set through the object and not written in the
    // file above. Converting either to an integer in C++ is undefined, so the getter needs an
    // answer of its own: 0 for not-a-number, the maximum for infinity.
    d->setDouble("nan", std::numeric_limits<double>::quiet_NaN());
    d->setDouble("infinity", std::numeric_limits<double>::infinity());
    EXPECT_EQ(d->integerForKey("nan"), 0);
    EXPECT_EQ(d->integerForKey("infinity"), max);
}

TEST_F(UserDefaultsTest, TextThatIsNotUtf8IsKeptWithReplacementCharacters)
{
    auto d = kit::UserDefaults::atPath(file());
    // Each of the two bad bytes gets its own replacement character. The literal is split so that
    // the "c" is not taken into the hex escape.
    ASSERT_NO_THROW(d->setString("name", "ab\xff\xfe"
                                         "c"));
    ASSERT_NO_THROW(d->setString("key\xc3", "v"));
    EXPECT_TRUE(d->synchronize().ok());
    // The repaired text is already what the object in memory returns, so a value reads the same
    // before and after a restart.
    EXPECT_EQ(*d->stringForKey("name"), "ab\uFFFD\uFFFD"
                                        "c");
    // Repaired on the way in, the text makes a file that parses, so one bad string does not cost
    // the user the other settings.
    auto reread = kit::UserDefaults::atPath(file());
    EXPECT_FALSE(reread->loadError().has_value());
    EXPECT_EQ(*reread->stringForKey("name"), "ab\uFFFD\uFFFD"
                                             "c");
    EXPECT_EQ(*reread->stringForKey("key\uFFFD"), "v");
}

}
