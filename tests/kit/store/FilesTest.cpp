// Reading and writing files when what stands at the path is not the plain file expected.
#include "kit/store/Files.h"
#include "tests/support/PlatformTest.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How many of the coming fsync calls are to fail. Atomic, because the replacement below serves the
// whole process, whichever thread calls it.
std::atomic<int> g_failingFsyncs = 0;

// Counts this process's open descriptors. Listing the folder opens one itself, but it does so at
// each count, so comparing two counts still works.
size_t openDescriptors()
{
    size_t count = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

}

// The test binary's fsync stands before the C library's, so a test can make the next calls fail as
// a full or failing disk would; every other call goes to the real one.
extern "C" int fsync(int fd)
{
    // With the counter at 1, the next call reports EIO and brings it to 0, and the one after goes
    // to the real function.
    if (g_failingFsyncs.load() > 0) {
        --g_failingFsyncs;
        errno = EIO;
        return -1;
    }
    using Fsync = int (*)(int);
    // RTLD_NEXT looks past this binary for the next definition; calling fsync by name here would
    // call this function again. The lookup is done once and kept.
    static auto real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    return real(fd);
}

namespace {

using kit::Bytes;

// Works in a subfolder of its own that starts empty, which the flush test relies on when it looks
// for leftovers.
class FilesTest : public testsupport::PlatformTest {
protected:
    std::filesystem::path folder() const { return tempRoot / "files"; }
    void SetUp() override
    {
        PlatformTest::SetUp();
        std::filesystem::create_directories(folder());
    }
};

TEST_F(FilesTest, WhatIsNotARegularFileIsAnErrorNotAnException)
{
    auto dir = folder() / "a-folder";
    std::filesystem::create_directories(dir);
    // Opening a FIFO to read normally waits for a writer, and there is none here, so this row also
    // requires that the read does not hang.
    auto fifo = folder() / "a-fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::filesystem::path path;
        int code;
    };
    const Case cases[] = {
        { dir, EISDIR },
        { fifo, EINVAL },
        { folder() / "missing", ENOENT },
    };
    for (auto& c : cases) {
        // Both functions must behave alike on these paths; having the same signature, they can be
        // listed as plain pointers.
        for (auto read : { &kit::readFile, &kit::readPrivateFile }) {
            // Starts as a success, so the failure checked below must come from the call.
            kit::Result<Bytes> r = Bytes {};
            EXPECT_NO_THROW(r = read(c.path)) << c.path;
            ASSERT_FALSE(r.ok()) << c.path;
            EXPECT_EQ(r.error().domain, kit::FileErrorDomain);
            EXPECT_EQ(r.error().code, c.code) << c.path;
        }
    }
}

TEST_F(FilesTest, ASettingsFileMustHoldAJsonObject)
{
    struct Case {
        const char* contents;
        bool read;
    };
    // The array and the string are valid JSON but have no members to look up, so they are refused
    // along with the two rows that do not parse.
    const Case cases[] = {
        { R"({"api_root":"https://a.example/","n":1})", true },
        { "[1,2]", false },
        { "\"text\"", false },
        { "{\"unclosed\": ", false },
        { "", false },
    };
    auto file = folder() / "settings.json";
    for (auto& c : cases) {
        ASSERT_TRUE(kit::writeFileAtomically(file, kit::toBytes(c.contents)).ok());
        auto json = kit::readJsonObjectFile(file);
        ASSERT_EQ(json.ok(), c.read) << c.contents;
        if (c.read) {
            // textMember gives an empty string both for a missing name and for a value of another
            // type, so the caller needs no check of its own.
            EXPECT_EQ(kit::textMember(*json, "api_root"), "https://a.example/");
            EXPECT_EQ(kit::textMember(*json, "n"), "") << "a number is no text";
            EXPECT_EQ(kit::textMember(*json, "missing"), "");
        }
    }
    // A missing file keeps its own code, which lets a caller tell it from one with bad contents.
    EXPECT_EQ(kit::readJsonObjectFile(folder() / "missing.json").error().code, ENOENT);
}

TEST_F(FilesTest, PrivateFilesAreReadOnlyThroughNoLinkAndMadePrivate)
{
    auto target = folder() / "planted.json";
    ASSERT_TRUE(kit::writeFileAtomically(target, kit::toBytes("planted"), 0644).ok());
    auto link = folder() / "secrets.json";
    std::filesystem::create_symlink(target, link);

    auto viaLink = kit::readPrivateFile(link);
    ASSERT_FALSE(viaLink.ok());
    // ELOOP is also what open() gives for a link when told not to follow one.
    EXPECT_EQ(viaLink.error().code, ELOOP);
    struct stat st { };
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u) << "the link's target is left alone";

    // The same file under its own path is accepted, and reading it tightens the mode from 0644 to
    // 0600.
    auto direct = kit::readPrivateFile(target);
    ASSERT_TRUE(direct.ok());
    EXPECT_EQ(kit::toString(*direct), "planted");
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    if (::geteuid() == 0) {
        // Another user's file, even at the expected place, is not taken.
        ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
        auto foreign = kit::readPrivateFile(target);
        ASSERT_FALSE(foreign.ok());
        // The superuser could open this file, so the refusal comes from comparing the owner and
        // not from the system's permissions.
        EXPECT_EQ(foreign.error().code, EPERM);
    }
}

// A store's file up to its limit is read; one past it is refused before it is read (EFBIG), and set
// aside it takes a free name beside it, never one already taken.
TEST_F(FilesTest, AStoreFilePastItsLimitIsRefusedAndSetAsideBesideOthers)
{
    // read wraps each call in one common shape, and limit is the largest length it must still
    // accept.
    struct Case {
        const char* name;
        std::function<kit::Result<Bytes>(const std::filesystem::path&)> read;
        uint64_t limit;
    };
    const Case cases[] = {
        { "a store's file", [](const std::filesystem::path& p) { return kit::readStoreFile(p, 100); }, 100 },
        { "a store's file at the stores' limit", [](const std::filesystem::path& p) { return kit::readStoreFile(p); }, kit::StoreFileLimit },
        { "a private file", [](const std::filesystem::path& p) { return kit::readPrivateFile(p); }, kit::StoreFileLimit },
    };
    auto path = folder() / "store.json";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The limit itself is included: with 100, a file of 100 bytes is read and one of 101 gives
        // EFBIG.
        for (uint64_t length : { c.limit, c.limit + 1 }) {
            int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ASSERT_GE(fd, 0);
            // Growing the file this way sets its length without writing the bytes, so even the
            // large limit is quick to reach.
            ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(length)), 0);
            ::close(fd);
            auto read = c.read(path);
            if (length <= c.limit) {
                ASSERT_TRUE(read.ok());
                EXPECT_EQ(read->size(), length);
            } else {
                ASSERT_FALSE(read.ok());
                EXPECT_EQ(read.error().code, EFBIG);
            }
        }
    }
    // The last round left its oversized file here; the naming checks below need the path free.
    std::filesystem::remove(path);
    // Each file holds the name it is expected to end up with, so the later read shows whether one
    // replaced another. The first takes the plain suffix and numbering begins at 2.
    for (const char* expected : { "store.json.too-large", "store.json.too-large-2", "store.json.too-large-3" }) {
        ASSERT_TRUE(kit::writeFileAtomically(path, kit::toBytes(expected)).ok());
        auto aside = kit::setFileAside(path, "too-large");
        ASSERT_TRUE(aside.ok());
        EXPECT_EQ(aside->filename(), expected);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    for (const char* kept : { "store.json.too-large", "store.json.too-large-2", "store.json.too-large-3" })
        EXPECT_EQ(kit::toString(*kit::readFile(folder() / kept)), kept) << "replaced";
    EXPECT_FALSE(kit::setFileAside(path, "too-large").ok()) << "nothing there to move";
}

TEST_F(FilesTest, AFailedFlushClosesTheFileAndLeavesNoTemporaryFile)
{
    auto path = folder() / "state.json";
    // Counted before the failure is set up, as the figure to return to.
    size_t before = openDescriptors();
    g_failingFsyncs = 1;
    auto r = kit::writeFileAtomically(path, kit::toBytes("{}"));
    // Reset in case the write never reached fsync; a failure left pending would strike a later
    // test.
    g_failingFsyncs = 0;
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().code, EIO);
    EXPECT_EQ(openDescriptors(), before) << "the descriptor of the temporary file leaked";
    // Neither the temporary file nor state.json may be there: a failed write must not put anything
    // in place.
    EXPECT_TRUE(std::filesystem::is_empty(folder()));

    // The same write succeeds once the disk behaves, so the failure left nothing behind that
    // blocks the path.
    ASSERT_TRUE(kit::writeFileAtomically(path, kit::toBytes("{}")).ok());
    EXPECT_EQ(kit::toString(*kit::readFile(path)), "{}");
}

}
