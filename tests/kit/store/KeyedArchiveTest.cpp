// The keyed archive with text that is not UTF-8 and with numbers it never writes.
#include "kit/store/KeyedArchive.h"

#include <gtest/gtest.h>

namespace {

using kit::ArchiveObject;
using kit::KeyedArchive;

TEST(KeyedArchive, TextThatIsNotUtf8IsArchivedWithReplacementCharactersNotThrown)
{
    // The byte 0xff can't occur anywhere in UTF-8, so it stands for text that is plainly broken.
    // One bad byte becomes one U+FFFD.
    ArchiveObject object("Session\xff");
    // The literal is split because a hex escape takes every hex digit after it: "\xfec" would be
    // read as one escape too big for a char.
    object.setString("name", std::string("ab\xfe"
                                         "c"));
    // 0xc3 opens a two-byte sequence that never gets its second byte. Keys are repaired like
    // values, so the lookup below has to use the repaired key.
    object.setInteger("key\xc3", 5);
    kit::Bytes bytes;
    ASSERT_NO_THROW(bytes = KeyedArchive::archive(std::make_shared<const ArchiveObject>(object)));
    ASSERT_NO_THROW(KeyedArchive::archive(std::string("\x80")));

    auto root = KeyedArchive::unarchive(bytes);
    ASSERT_TRUE(root.ok());
    auto back = std::get<std::shared_ptr<const ArchiveObject>>(*root);
    EXPECT_EQ(back->className(), "Session\uFFFD");
    EXPECT_EQ(*back->stringValue("name"), "ab\uFFFD"
                                          "c");
    EXPECT_EQ(*back->integerValue("key\uFFFD"), 5);
}

TEST(KeyedArchive, VersionsAndIntegersItNeverWritesAreDamage)
{
    // Builds the JSON as text, so that numbers too big for int64_t reach the parser digit for
    // digit.
    auto archive = [](const std::string& version, const std::string& root) {
        return kit::toBytes(R"({"archiver":"kit.KeyedArchive","version":)" + version + R"(,"root":)" + root + "}");
    };
    // 4294967297 is 2^32 + 1, so its low 32 bits are 1; 18446744073709551617 is 2^64 + 1, past any
    // 64-bit integer. 9223372036854775808 is one more than INT64_MAX. The last row puts the bad
    // integer in a field of an object instead of at the root.
    const std::pair<std::string, std::string> damaged[] = {
        { "4294967297", R"({"int":1})" }, // narrowed to int it read as version 1
        { "18446744073709551617", R"({"int":1})" },
        { "0", R"({"int":1})" },
        { "-1", R"({"int":1})" },
        { "1", R"({"int":18446744073709551615})" }, // read as -1
        { "1", R"({"int":9223372036854775808})" },
        { "1", R"({"object":{"class":"X","fields":{"n":{"int":18446744073709551615}}}})" },
    };
    for (auto& [version, root] : damaged) {
        auto r = KeyedArchive::unarchive(archive(version, root));
        EXPECT_FALSE(r.ok()) << version << " " << root;
        if (!r.ok()) {
            EXPECT_EQ(r.error().domain, "kit.archive");
        }
    }
    // The two ends of the int64_t range are still good values, so the range check must not be off
    // by one.
    auto edge = KeyedArchive::unarchive(archive("1", R"({"int":9223372036854775807})"));
    ASSERT_TRUE(edge.ok());
    EXPECT_EQ(std::get<int64_t>(*edge), INT64_MAX);
    auto lowest = KeyedArchive::unarchive(archive("1", R"({"int":-9223372036854775808})"));
    ASSERT_TRUE(lowest.ok());
    EXPECT_EQ(std::get<int64_t>(*lowest), INT64_MIN);
}

}
