// The file secure store facing what a hostile local user or a damaged disk leaves at its path.
#include "kit/store/FileSecureStore.h"
#include "kit/base/Base64.h"
#include "kit/store/AppDirectories.h"
#include "kit/store/Files.h"
#include "tests/support/PlatformTest.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

using kit::Bytes;

class FileSecureStoreTest : public testsupport::PlatformTest {
protected:
    std::filesystem::path file() const { return kit::AppDirectories::data() / "secure-store.json"; }
    // Builds the store's file by hand, with one item under service "s" and account "a". The value
    // is base64 since JSON text cannot hold arbitrary bytes.
    static std::string itemsWith(const std::string& value)
    {
        return R"({"items":[{"service":"s","account":"a","value":")" + kit::base64Encode(value) + R"("}]})";
    }
    static unsigned modeOf(const std::filesystem::path& p)
    {
        // stat follows links, so for a link this gives the target's mode.
        struct stat st { };
        ::stat(p.c_str(), &st);
        return st.st_mode & 0777;
    }
};

// A link planted at the store's path, to a file holding an item of the planter's choosing: the
// store must neither serve that item nor change the target's mode, and must not write through it.
TEST_F(FileSecureStoreTest, APlantedLinkIsNeitherFollowedNorReplaced)
{
    auto planted = tempRoot / "planted.json";
    // Written as 0644 so that a change through the link would show: the store makes its own file
    // 0600 when it reads it.
    ASSERT_TRUE(kit::writeFileAtomically(planted, kit::toBytes(itemsWith("attacker-session")), 0644).ok());
    std::filesystem::create_symlink(planted, file());

    kit::FileSecureStore store(file());
    auto read = store.copy("s", "a");
    // The refusal has to be an error; an empty optional would read as "no such item" and hide that
    // something stands at the path.
    ASSERT_FALSE(read.ok()) << "served the planted item";
    EXPECT_EQ(read.error().domain, kit::SecureStore::ErrorDomain);
    EXPECT_EQ(modeOf(planted), 0644u) << "the target was chmodded through the link";

    // The names are new, so the failure cannot come from an item that already exists. Were the
    // write to go ahead by renaming a new file into place, the link would be gone, which the
    // is_symlink check rules out.
    EXPECT_FALSE(store.add("s2", "a2", { 1 }).ok());
    EXPECT_FALSE(store.remove("s", "a").ok());
    EXPECT_TRUE(std::filesystem::is_symlink(file()));
    EXPECT_EQ(kit::toString(*kit::readFile(planted)), itemsWith("attacker-session"));
}

TEST_F(FileSecureStoreTest, WhatCannotBeReadIsAnErrorAndKept)
{
    // plant puts the obstacle at the store's path; check confirms afterwards that neither reading
    // nor adding removed it.
    struct Case {
        const char* what;
        std::function<void()> plant;
        std::function<void()> check;
    };
    const Case cases[] = {
        { "a folder", [&] { std::filesystem::create_directories(file() / "x"); },
            [&] { EXPECT_TRUE(std::filesystem::exists(file() / "x")); } },
        { "another user's file",
            [&] {
                ASSERT_TRUE(kit::writeFileAtomically(file(), kit::toBytes(itemsWith("theirs")), 0600).ok());
                // The mode is already 0600, so the owner is the only thing left to object to.
                ASSERT_EQ(::chown(file().c_str(), 65534, 65534), 0);
            },
            [&] {
                struct stat st { };
                ::stat(file().c_str(), &st);
                EXPECT_EQ(st.st_uid, 65534u);
            } },
    };
    for (auto& c : cases) {
        if (std::string(c.what) == "another user's file" && ::geteuid() != 0)
            continue; // only the superuser can give a file away
        // Clears what the row before planted; remove_all is needed because that may be a folder
        // with something in it.
        std::filesystem::remove_all(file());
        c.plant();
        // A new store for each row, so nothing read for an earlier one can answer.
        kit::FileSecureStore store(file());
        // Starts as a success, so the check below fails unless copy() really returned an error.
        kit::Result<std::optional<Bytes>> read = std::optional<Bytes>();
        ASSERT_NO_THROW(read = store.copy("s", "a")) << c.what;
        EXPECT_FALSE(read.ok()) << c.what;
        kit::Result<void> added;
        ASSERT_NO_THROW(added = store.add("s", "a", { 1 })) << c.what;
        EXPECT_FALSE(added.ok()) << c.what;
        c.check();
    }
}

TEST_F(FileSecureStoreTest, NamesThatAreNotUtf8AreRefusedNotThrown)
{
    kit::FileSecureStore store(file());
    ASSERT_TRUE(store.add("good", "one", { 7 }).ok());
    // One bad service and one bad account. The byte 0xFF occurs nowhere in UTF-8, and 0xC3 opens a
    // two-byte character that "(" cannot complete.
    for (auto [service, account] : { std::pair<std::string, std::string> { "s\xff", "a" }, { "s", "\xc3(" } }) {
        kit::Result<void> r;
        ASSERT_NO_THROW(r = store.add(service, account, { 1 }));
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().code, kit::SecureStore::Failed);
    }
    // The refused names must not cost the item stored before them. The first star opens the
    // Result, the second the optional inside it.
    EXPECT_EQ(**store.copy("good", "one"), Bytes { 7 });
}

TEST_F(FileSecureStoreTest, AFileOpenToOthersIsMadePrivateWhenRead)
{
    // A plain file of our own, merely too open: unlike a link or another user's file it is still
    // read, and its mode goes from 0644 to 0600.
    ASSERT_TRUE(kit::writeFileAtomically(file(), kit::toBytes(itemsWith("mine")), 0644).ok());
    kit::FileSecureStore store(file());
    auto read = store.copy("s", "a");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(kit::toString(**read), "mine");
    EXPECT_EQ(modeOf(file()), 0600u);
}

}
