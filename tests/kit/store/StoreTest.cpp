// User defaults, the file and in-memory secure stores, files and the keyed archive.
#include "kit/store/AppDirectories.h"
#include "kit/store/FileSecureStore.h"
#include "kit/store/Files.h"
#include "kit/store/KeyedArchive.h"
#include "kit/store/UserDefaults.h"
#include "tests/support/PlatformTest.h"

#include <sys/stat.h>

using kit::Bytes;

namespace {

class StoreTest : public testsupport::PlatformTest {
protected:
    // Gives the permission bits of a file without its type bits: a regular file with mode 0100600
    // gives 0600.
    unsigned modeOf(const std::filesystem::path& p)
    {
        // Zeroed first, so that a failed stat gives 0, which does not match the 0600 the tests
        // expect.
        struct stat st { };
        ::stat(p.c_str(), &st);
        return st.st_mode & 0777;
    }
};

TEST_F(StoreTest, UserDefaultsRoundTripThroughTheirFile)
{
    auto file = kit::AppDirectories::config() / "defaults.json";
    {
        // The inner scope lets go of this object before the file is opened again, so the checks
        // after it do not lean on values held in its memory.
        auto d = kit::UserDefaults::atPath(file);
        // A key that was never set reads as false or 0. Only the string getter tells "not set"
        // apart, by an empty optional.
        EXPECT_FALSE(d->boolForKey("PlaySoundForGoalValue"));
        EXPECT_EQ(d->integerForKey("RaceSortByValue"), 0);
        EXPECT_FALSE(d->stringForKey("YouKeUUIDBackUpKey").has_value());
        d->setBool("PlaySoundForGoalValue", true);
        d->setInteger("RaceSortByValue", 2);
        d->setDouble("ratio", 0.575);
        d->setString("YouKeUUIDBackUpKey", "6F9619FF-8B86-D011-B42D-00C04FC964FF");
        d->setString("numeric", "12");
        d->setInteger("gone", 1);
        d->removeObjectForKey("gone");
    }
    auto d = kit::UserDefaults::atPath(file);
    EXPECT_TRUE(d->boolForKey("PlaySoundForGoalValue"));
    // The getters convert between kinds: a stored true reads as the integer 1, and further down
    // the text "12" reads as 12.
    EXPECT_EQ(d->integerForKey("PlaySoundForGoalValue"), 1);
    EXPECT_EQ(d->integerForKey("RaceSortByValue"), 2);
    EXPECT_DOUBLE_EQ(d->doubleForKey("ratio"), 0.575);
    EXPECT_EQ(*d->stringForKey("YouKeUUIDBackUpKey"), "6F9619FF-8B86-D011-B42D-00C04FC964FF");
    EXPECT_EQ(d->integerForKey("numeric"), 12);
    EXPECT_FALSE(d->hasKey("gone"));
    // The file may be read and written by its owner alone.
    EXPECT_EQ(modeOf(file), 0600u);
}

TEST_F(StoreTest, DamagedUserDefaultsFileStartsEmptyAndIsReplacedOnTheNextChange)
{
    auto file = kit::AppDirectories::config() / "defaults.json";
    // The text breaks off inside the object. The part before the break holds RaceSortByValue 2,
    // yet the integer reads as 0 below: nothing is salvaged from a file that does not parse.
    ASSERT_TRUE(kit::writeFileAtomically(file, kit::toBytes("{\"RaceSortByValue\": 2, trunc")).ok());
    auto d = kit::UserDefaults::atPath(file);
    EXPECT_TRUE(d->loadError().has_value());
    EXPECT_EQ(d->integerForKey("RaceSortByValue"), 0);
    d->setInteger("RaceSortByValue", 1);
    // Opening the path again gives 1, so the change was written over the broken text without a
    // call to synchronize.
    EXPECT_EQ(kit::UserDefaults::atPath(file)->integerForKey("RaceSortByValue"), 1);
}

TEST_F(StoreTest, FileSecureStoreKeepsItemsPrivateAndSurvivesDamage)
{
    auto file = kit::AppDirectories::data() / "secure-store.json";
    kit::FileSecureStore store(file);
    // Zero and 255 are in here because neither survives careless handling as text in a JSON file.
    Bytes secret = { 0, 1, 2, 255 };
    ASSERT_TRUE(store.add("com.example.session", "com.example.session", secret).ok());
    auto dup = store.add("com.example.session", "com.example.session", secret);
    ASSERT_FALSE(dup.ok());
    EXPECT_EQ(dup.error().code, kit::SecureStore::DuplicateItem);
    EXPECT_EQ(modeOf(file), 0600u);
    // A find result of 0 means that the data path begins with the temporary root, so the test
    // stays out of the user's own data folder.
    EXPECT_EQ(kit::AppDirectories::data().string().find(tempRoot.string()), 0u);

    // A second store on the same path has seen none of the adds above, so what it returns comes
    // from the file.
    kit::FileSecureStore reopened(file);
    auto read = reopened.copy("com.example.session", "com.example.session");
    ASSERT_TRUE(read.ok());
    // copy has three outcomes: an error, success with no item, and success with a value. That is
    // why the value is reached through two dereferences.
    ASSERT_TRUE(read->has_value());
    EXPECT_EQ(**read, secret);
    EXPECT_FALSE(reopened.copy("other", "other")->has_value());
    ASSERT_TRUE(reopened.remove("com.example.session", "com.example.session").ok());
    EXPECT_FALSE(reopened.copy("com.example.session", "com.example.session")->has_value());
    // Removing an item that does not exist is a success, so callers can delete without looking
    // first.
    EXPECT_TRUE(reopened.remove("never", "there").ok());
    // An empty value is an item too (the mark of a deleted one), told from no item.
    ASSERT_TRUE(reopened.add("empty", "empty", {}).ok());
    // A new store reads the file again, which shows that the empty value was written and not just
    // remembered.
    auto empty = kit::FileSecureStore(file).copy("empty", "empty");
    ASSERT_TRUE(empty.ok());
    ASSERT_TRUE(empty->has_value());
    EXPECT_TRUE((*empty)->empty());

    // The file is damaged behind the back of a store that is already open, and its next copy
    // notices, so it does not answer from an earlier read. The copy is an error and not "no item",
    // which keeps damage apart from absence. An add still goes through and leaves a readable file
    // behind.
    ASSERT_TRUE(kit::writeFileAtomically(file, kit::toBytes("garbage")).ok());
    EXPECT_FALSE(reopened.copy("a", "a").ok());
    EXPECT_TRUE(reopened.add("a", "a", secret).ok());
    EXPECT_EQ(**reopened.copy("a", "a"), secret);
}

TEST_F(StoreTest, MemorySecureStoreFailsTheAddsAndRemovesItIsToldTo)
{
    kit::MemorySecureStore store;
    // The count is used up by the next adds: with 2, the first and second fail and the third is
    // stored.
    store.failNextAdds(2);
    EXPECT_FALSE(store.add("s", "s", { 1 }).ok());
    EXPECT_FALSE(store.add("s", "s", { 1 }).ok());
    EXPECT_TRUE(store.add("s", "s", { 1 }).ok());
    // Failed adds count as attempts but store nothing, hence three attempts and one item.
    EXPECT_EQ(store.addAttempts(), 3u);
    EXPECT_EQ(store.itemCount(), 1u);
    // A remove that fails leaves the item in place, so the same remove can be tried again.
    store.failNextRemoves(1);
    EXPECT_FALSE(store.remove("s", "s").ok());
    EXPECT_EQ(store.itemCount(), 1u);
    EXPECT_TRUE(store.remove("s", "s").ok());
    EXPECT_EQ(store.itemCount(), 0u);
}

TEST_F(StoreTest, FileNamesFromOutsideDataAreChecked)
{
    // Letters, digits, underscore, hyphen and a dot inside the name are accepted.
    for (const char* ok : { "12345", "user_42", "a-b.c", "ABCdef09" })
        EXPECT_TRUE(kit::isSafeFileName(ok)) << ok;
    // Refused are the empty name, the two folder names, separators of either kind, a leading dot,
    // spaces, line breaks and letters outside ASCII.
    for (const char* bad : { "", ".", "..", "../x", "a/b", ".hidden", "a b", "名字", "a\\b", "x\n" })
        EXPECT_FALSE(kit::isSafeFileName(bad)) << bad;
    // Each character here is allowed, so the name is refused for its length alone.
    EXPECT_FALSE(kit::isSafeFileName(std::string(129, 'a')));
}

TEST_F(StoreTest, KeyedArchiveRoundTripsNestedRecords)
{
    kit::ArchiveObject session("ResUserSession");
    session.setString("userId", std::string("42"));
    // A string can be set to no value. It reads back as an empty optional, like a key that was
    // never set.
    session.setString("email", std::nullopt);
    // Too large for 32 bits and negative, so a narrowing anywhere on the way would show.
    session.setInteger("coin", -9'000'000'000LL);
    session.setBool("isQianDaoDone", true);
    session.setDate("expires", kit::Date { 1'700'000'123.5 });
    session.setDouble("rate", 0.575);
    session.setData("blob", { 0, 255 });
    kit::ArchiveObject inner("Inner");
    inner.setString("x", std::string("y"));
    session.setObject("inner", inner);

    // Stored as an archive of the archive's bytes, as the session's keychain item is.
    auto outer = kit::KeyedArchive::archive(kit::KeyedArchive::archive(std::make_shared<const kit::ArchiveObject>(session)));
    // Unwrapping takes two steps: the outer archive holds Bytes, and those bytes are themselves an
    // archive whose root is the object.
    auto data = kit::KeyedArchive::unarchive(outer);
    ASSERT_TRUE(data.ok());
    auto root = kit::KeyedArchive::unarchive(std::get<Bytes>(*data));
    ASSERT_TRUE(root.ok());
    auto back = std::get<std::shared_ptr<const kit::ArchiveObject>>(*root);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->className(), "ResUserSession");
    EXPECT_EQ(*back->stringValue("userId"), "42");
    EXPECT_FALSE(back->stringValue("email").has_value());
    EXPECT_EQ(*back->integerValue("coin"), -9'000'000'000LL);
    // A stored bool also answers as an integer, 1 for true.
    EXPECT_EQ(*back->integerValue("isQianDaoDone"), 1);
    EXPECT_TRUE(*back->boolValue("isQianDaoDone"));
    EXPECT_DOUBLE_EQ(back->dateValue("expires")->seconds, 1'700'000'123.5);
    EXPECT_DOUBLE_EQ(*back->doubleValue("rate"), 0.575);
    EXPECT_EQ(*back->dataValue("blob"), Bytes({ 0, 255 }));
    EXPECT_EQ(*back->objectValue("inner")->stringValue("x"), "y");
    // Asking for a field as a kind it doesn't convert to gives an empty optional, the same answer
    // as for a field that does not exist.
    EXPECT_FALSE(back->stringValue("coin").has_value());
    EXPECT_FALSE(back->integerValue("missing").has_value());
}

TEST_F(StoreTest, DamagedArchivesAreErrorsNotCrashes)
{
    auto good = kit::KeyedArchive::archive(std::string("uuid"));
    // From the top: no text, text that is not JSON, JSON of the wrong shape, a missing root,
    // values that do not fit their type tag, an unknown version, and a real archive cut in half.
    std::vector<std::string> bad = {
        "",
        "not json",
        "[]",
        "{}",
        "{\"archiver\":\"kit.KeyedArchive\",\"version\":1}",
        "{\"archiver\":\"kit.KeyedArchive\",\"version\":1,\"root\":{\"int\":\"x\"}}",
        "{\"archiver\":\"kit.KeyedArchive\",\"version\":1,\"root\":{\"data\":\"***\"}}",
        "{\"archiver\":\"kit.KeyedArchive\",\"version\":99,\"root\":{\"int\":1}}",
        kit::toString(good).substr(0, good.size() / 2),
    };
    // The nesting is well formed: each of the 100 levels opens three braces and closes three, and
    // the last brace closes the archive. It is refused for its depth, which keeps a reader that
    // calls itself for each level from running out of stack.
    std::string deep = "{\"archiver\":\"kit.KeyedArchive\",\"version\":1,\"root\":";
    for (int i = 0; i < 100; ++i)
        deep += "{\"object\":{\"class\":\"X\",\"fields\":{\"f\":";
    deep += "{\"int\":1}";
    for (int i = 0; i < 100; ++i)
        deep += "}}}";
    deep += "}";
    bad.push_back(deep);
    for (auto& b : bad) {
        auto r = kit::KeyedArchive::unarchive(kit::toBytes(b));
        // Only the first 60 characters are printed, because the nested case is thousands of
        // characters long.
        EXPECT_FALSE(r.ok()) << b.substr(0, 60);
        // EXPECT_FALSE lets the test go on after a failure, so the error is read only when there
        // is one.
        if (!r.ok()) {
            EXPECT_EQ(r.error().domain, "kit.archive");
        }
    }
    EXPECT_EQ(std::get<std::string>(*kit::KeyedArchive::unarchive(good)), "uuid");
}

}
