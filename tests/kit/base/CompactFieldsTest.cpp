// Sparse texts by index: what reads back after sets, removals, copies and packing of every width.
#include "kit/base/CompactFields.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using kit::CompactFields;

// The texts a CompactFields holds, as a map, read index by index.
std::map<size_t, std::string> contents(const CompactFields& fields)
{
    std::map<size_t, std::string> texts;
    for (size_t i = 0; i < CompactFields::capacity; ++i) {
        EXPECT_EQ(fields.has(i), fields.view(i).has_value()) << i;
        if (auto text = fields.text(i))
            texts[i] = *text;
    }
    return texts;
}

TEST(CompactFields, AbsentTextsCostNoBlock)
{
    CompactFields fields;
    EXPECT_TRUE(fields.empty());
    EXPECT_EQ(fields.blockSize(), 0u);
    EXPECT_FALSE(fields.text(0));
    EXPECT_FALSE(fields.text(63));
    EXPECT_FALSE(fields.text(64));
    fields.set(64, "past the end");
    EXPECT_TRUE(fields.empty());
    fields.set(5, "0.925");
    fields.set(5, std::nullopt);
    EXPECT_TRUE(fields.empty());
    EXPECT_EQ(fields.blockSize(), 0u);
}

TEST(CompactFields, ReadsBackWhatWasSetInAnyOrderAndWidth)
{
    const std::string wide(300, 'w');
    const std::string wider(70000, 'x');
    struct Case {
        const char* name;
        std::map<size_t, std::string> texts;
    };
    const Case cases[] = {
        { "odds", { { 0, "0.925" }, { 3, "2.5/3" }, { 4, "-" }, { 63, "-0.5/1" } } },
        { "empty text is present", { { 1, "" }, { 2, "" }, { 40, "a" } } },
        { "only the last index", { { 63, "z" } } },
        { "two-byte offsets", { { 2, wide }, { 9, "0.9" }, { 10, "" } } },
        { "four-byte offsets", { { 0, "1" }, { 31, wider }, { 32, "2" } } },
        { "repeats", { { 1, "-" }, { 2, "-" }, { 5, "0.9" }, { 6, "-" }, { 7, "-" }, { 8, "-" }, { 9, "" }, { 10, "" }, { 11, "x" }, { 63, "x" } } },
        { "repeats and two-byte offsets", { { 0, wide }, { 1, wide }, { 2, "-" }, { 3, "-" }, { 4, "-" }, { 40, wide } } },
        { "repeats of the first text", { { 0, "0.25" }, { 1, "0.25" }, { 2, "0.25" }, { 3, "0.25" } } },
    };
    for (auto& c : cases) {
        // Set from the highest index down, so packing cannot rely on the order of sets.
        CompactFields fields;
        for (auto it = c.texts.rbegin(); it != c.texts.rend(); ++it)
            fields.set(it->first, it->second);
        EXPECT_EQ(contents(fields), c.texts) << c.name;

        CompactFields::Builder builder;
        for (auto& [index, text] : c.texts) {
            builder.set(index, "replaced later");
            builder.set(index, text);
        }
        const CompactFields built = builder.build();
        EXPECT_EQ(contents(built), c.texts) << c.name;
        EXPECT_EQ(built, fields) << c.name;
        EXPECT_EQ(built.blockSize(), fields.blockSize()) << c.name;
    }
}

TEST(CompactFields, SettingOneTextKeepsTheOthers)
{
    CompactFields fields;
    fields.set(7, "2.5");
    fields.set(3, "0.88");
    fields.set(12, "1.00");
    fields.set(7, "2.5/3");
    fields.set(3, std::nullopt);
    EXPECT_EQ(contents(fields), (std::map<size_t, std::string> { { 7, "2.5/3" }, { 12, "1.00" } }));
    // One width byte, two one-byte offsets, the text bytes.
    EXPECT_EQ(fields.blockSize(), 1u + 2u + 9u);
}

// An odds record holds the "-" of its absent lines a dozen times; each repeat costs a bit, not an
// offset and its bytes.
TEST(CompactFields, TextsRepeatingTheOneBeforeAreStoredOnce)
{
    CompactFields::Builder builder;
    builder.set(1, "9.5");
    builder.set(4, "2.5");
    for (size_t index : { 10, 13, 17, 22, 23, 24, 25, 26, 27 })
        builder.set(index, "-");
    const CompactFields fields = builder.build();
    EXPECT_EQ(*fields.text(1), "9.5");
    EXPECT_EQ(*fields.text(27), "-");
    EXPECT_EQ(*fields.text(10), "-");
    EXPECT_FALSE(fields.text(11));
    // One width byte, two bytes of repeat marks for eleven texts, three offsets, seven text bytes.
    EXPECT_EQ(fields.blockSize(), 1u + 2u + 3u + 7u);

    // Changing one repeat keeps the others.
    CompactFields changed = fields;
    changed.set(23, "1.5");
    EXPECT_EQ(*changed.text(22), "-");
    EXPECT_EQ(*changed.text(23), "1.5");
    EXPECT_EQ(*changed.text(24), "-");
    EXPECT_NE(changed, fields);
}

TEST(CompactFields, CopiesAreDeepAndMovesEmptyTheSource)
{
    CompactFields fields;
    fields.set(1, "0.92");
    fields.set(2, "0.98");
    CompactFields copy = fields;
    fields.set(1, "1.02");
    EXPECT_EQ(*copy.text(1), "0.92");
    EXPECT_EQ(*fields.text(1), "1.02");
    EXPECT_NE(copy, fields);
    copy = fields;
    EXPECT_EQ(copy, fields);
    const CompactFields& same = copy;
    copy = same;
    EXPECT_EQ(*copy.text(2), "0.98");

    CompactFields moved = std::move(fields);
    EXPECT_EQ(*moved.text(1), "1.02");
    EXPECT_TRUE(fields.empty()); // NOLINT(bugprone-use-after-move): a moved-from object is empty.
    fields = std::move(moved);
    EXPECT_EQ(*fields.text(2), "0.98");
}

TEST(CompactFields, EqualityComparesPresenceAndTexts)
{
    CompactFields a, b;
    a.set(4, "");
    EXPECT_NE(a, b);
    b.set(4, "");
    EXPECT_EQ(a, b);
    b.set(5, "x");
    a.set(5, "y");
    EXPECT_NE(a, b);
}

TEST(CompactFields, BuilderSpillsPastItsInlineArenaAndStartsFromFields)
{
    CompactFields::Builder builder;
    std::map<size_t, std::string> expected;
    for (size_t i = 0; i < CompactFields::capacity; ++i) {
        std::string text(20 + i, char('a' + i % 26));
        builder.set(i, text);
        expected[i] = text;
    }
    EXPECT_EQ(*builder.view(63), expected[63]);
    const CompactFields all = builder.build();
    EXPECT_EQ(contents(all), expected);

    CompactFields::Builder again(all);
    again.remove(0);
    again.set(1, "short");
    expected.erase(0);
    expected[1] = "short";
    EXPECT_EQ(contents(again.build()), expected);
}

}
