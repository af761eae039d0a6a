// Where the app's folders go without the usual variables, and which existing folders are refused.
#include "kit/store/AppDirectories.h"
#include "tests/support/PlatformTest.h"

#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets or clears environment variables for one test and puts them back after.
class ScopedEnvironment {
public:
    // A null value clears the variable. The value from before the first change is kept, so a test
    // may set one name repeatedly: HOME is first cleared and then made relative below, and still
    // gets its original value back.
    void set(const char* name, const char* value)
    {
        if (!m_saved.count(name)) {
            const char* old = std::getenv(name);
            // Copied into a string, because getenv's pointer may not survive the setenv that
            // follows. nullopt stands for "was not set", which is different from set but empty.
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Runs when the fixture is destroyed, so the variables are restored even if an ASSERT ended
    // the test early.
    ~ScopedEnvironment()
    {
        for (auto& [name, value] : m_saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

class AppDirectoriesTest : public testsupport::PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        kit::AppDirectories::setRoot({}); // the real rules, not the test root
    }
    static unsigned modeOf(const std::filesystem::path& p)
    {
        // Zeroed first: if stat fails the mode reads as 0, which matches none of the modes
        // expected here.
        struct stat st { };
        ::stat(p.c_str(), &st);
        return st.st_mode & 0777;
    }
    ScopedEnvironment environment;
};

TEST_F(AppDirectoriesTest, WithoutHomeOrXdgTheFoldersGoUnderTheUsersHomeNeverTheSharedTemporaryFolder)
{
    // The expected home comes from the user database, which does not depend on the variables this
    // test clears.
    passwd* entry = ::getpwuid(::geteuid());
    ASSERT_TRUE(entry && entry->pw_dir);
    std::filesystem::path home = entry->pw_dir;
    auto expected = home / ".cache" / "kaxolin";
    // Made by this test only when missing, and then removed again.
    std::vector<std::filesystem::path> madeHere;
    // Noted before cache() is called, as afterwards both folders exist. The parent comes first in
    // the list, so the removal walks it backwards: a folder must be empty for remove() to succeed.
    for (auto p : { home / ".cache", expected }) {
        if (!std::filesystem::exists(p))
            madeHere.push_back(p);
    }
    environment.set("HOME", nullptr);
    environment.set("XDG_CACHE_HOME", nullptr);
    auto cache = kit::AppDirectories::cache();
    // Tidied up before the comparison, and again after the second call, which may have made the
    // folders anew.
    for (auto it = madeHere.rbegin(); it != madeHere.rend(); ++it)
        std::filesystem::remove(*it);
    EXPECT_EQ(cache, expected);

    // Both are set but do not begin with "/", so the same fallback as above has to apply.
    environment.set("HOME", "relative/home");
    environment.set("XDG_CACHE_HOME", "also/relative");
    auto again = kit::AppDirectories::cache();
    for (auto it = madeHere.rbegin(); it != madeHere.rend(); ++it)
        std::filesystem::remove(*it);
    EXPECT_EQ(again, expected) << "relative variables are ignored like missing ones";
}

TEST_F(AppDirectoriesTest, AnExistingFolderOpenToOthersOrOfAnotherUserIsRefused)
{
    auto base = tempRoot / "xdg-data";
    auto app = base / "kaxolin";
    environment.set("XDG_DATA_HOME", base.c_str());

    std::filesystem::create_directories(app);
    // chmod sets the mode exactly, whereas the mode create_directories gives depends on the umask.
    ASSERT_EQ(::chmod(app.c_str(), 0777), 0);
    EXPECT_EQ(kit::AppDirectories::data(), std::filesystem::path()) << "writable by others";
    EXPECT_EQ(modeOf(app), 0777u) << "left as found";

    ASSERT_EQ(::chmod(app.c_str(), 0755), 0);
    EXPECT_EQ(kit::AppDirectories::data(), app) << "readable by others: ours, so made private";
    // Readable is treated unlike writable: 0755 is accepted and tightened to 0700, while 0777
    // above is refused and not altered.
    EXPECT_EQ(modeOf(app), 0700u);

    // Giving a folder to another user takes superuser rights, so other runs leave this part out.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(app.c_str(), 65534, 65534), 0);
        EXPECT_EQ(kit::AppDirectories::data(), std::filesystem::path()) << "another user's folder";
    }

    std::filesystem::remove_all(app);
    // The folder is gone at this point; data() makes it again and must give it 0700 itself.
    EXPECT_EQ(kit::AppDirectories::data(), app);
    EXPECT_EQ(modeOf(app), 0700u) << "made private from the start";
}

}
