// The rules of the writing screens' text (the comment editors, feedback, the post title): the limit
// counts the text an edit leaves, in UTF-16 units, and only more than blanks is content. Each screen
// test shows only that the screen applies them with its own limit.
#include "ui/TextInputRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextInputRulesTest, TheLimitCountsTheTextAnEditLeaves)
{
    const std::string full(500, 'x');
    const std::string nearly(499, 'x');
    struct Case {
        const char* name;
        std::string text;
        kit::TextRange range;
        std::string replacement;
        long limit;
        bool accepted;
    };
    const Case cases[] = {
        { "one more at the limit", full, { 500, 0 }, "a", 500, false },
        { "a word replaced by one letter at the limit", full, { 10, 5 }, "a", 500, true },
        { "a letter replaced by two at the limit", full, { 10, 1 }, "ab", 500, false },
        { "five letters replaced by five at the limit", full, { 10, 5 }, "abcde", 500, true },
        { "a delete at the limit", full, { 499, 1 }, "", 500, true },
        { "one more below the limit", nearly, { 499, 0 }, "a", 500, true },
        { "a paste of two one below the limit is refused whole", nearly, { 499, 0 }, "ab", 500, false },
        { "a character of two units one below the limit", nearly, { 499, 0 }, "😀", 500, false },
        { "a character of two units two below the limit", std::string(498, 'x'), { 498, 0 }, "😀", 500, true },
        { "all replaced by a paste of the limit", full, { 0, 500 }, full, 500, true },
        { "a paste of 20 over 15 at 1990 of 2000", std::string(1990, 'x'), { 100, 15 }, std::string(20, 'a'), 2000, true },
        { "a paste of 30 over 15 at 1990 of 2000", std::string(1990, 'x'), { 100, 15 }, std::string(30, 'a'), 2000, false },
        { "Chinese characters count one unit each", std::string(15, 'x'), { 15, 0 }, "北湾看球人", 20, true },
        { "one Chinese character past the limit", std::string(16, 'x'), { 16, 0 }, "北湾看球人", 20, false },
        { "a text of Chinese characters at the limit", "北湾看球人", { 5, 0 }, "a", 5, false },
        { "a range past the end replaces nothing", "abc", { 10, 5 }, "d", 4, true },
        { "a range running past the end replaces the text's part", "abc", { 2, 10 }, "xyz", 5, true },
        { "the same over a lower limit", "abc", { 2, 10 }, "xyz", 4, false },
        { "a range before the start counts from it", "abc", { -2, 3 }, "de", 4, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextInputRules::isWithinLimit(c.text, c.range, c.replacement, c.limit), c.accepted);
    }
}

// Blanks are every white space and line break of Unicode: those of a Chinese keyboard (the
// ideographic space), the no-break and thin spaces, the line and paragraph separators too.
TEST(TextInputRulesTest, ContentIsMoreThanBlanks)
{
    struct Case {
        const char* name;
        const char* text;
        bool content;
    };
    const Case cases[] = {
        { "nothing", "", false },
        { "spaces and a line break", "  \n ", false },
        { "a tab among spaces", " \n\t ", false },
        { "ideographic spaces", "\u3000\u3000", false },
        { "no-break spaces and a tab", "\u00a0\t\u00a0", false },
        { "thin space and line separator", "\u2009\u2028", false },
        { "no-break, thin space and paragraph separator", "\u00a0\u2009\u2029", false },
        { "a letter", "a", true },
        { "a letter between blanks", " \u3000a\n", true },
        { "a Chinese character", "\u3000北", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextInputRules::hasContent(c.text), c.content);
    }
}

}
