// Formatting, localized strings, HTML entities, Base64, white space and display lengths.
#include "kit/base/Base64.h"
#include "kit/base/Format.h"
#include "kit/base/HtmlEntities.h"
#include "kit/base/Localization.h"
#include "kit/base/Resources.h"
#include "kit/base/Utf8.h"
#include "tests/support/PlatformTest.h"

#include <nlohmann/json.hpp>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

namespace {

// One row of the table below. The arguments sit in a vector because the rows differ in how many
// they pass, from none to six, and a row may pass fewer than its format asks for.
struct FormatCase {
    const char* format;
    std::vector<kit::FormatArg> args;
    const char* expected;
};

TEST(Format, TypedConversions)
{
    // Rounding goes by the stored value: 1.005f is a little below 1.005 and gives 1.00, while 0.25
    // is an exact tie and goes to the even digit, 0.2. Positions such as %2$@ count from one. A
    // conversion whose argument is missing gives no text, and an unknown conversion or a lone
    // percent sign at the end stays as written.
    const FormatCase cases[] = {
        { "%@ %@（%@）%lu:%lu %@", { "岚超", "龙滨", "主", 2u, 1u, "凯丹林" }, "岚超 龙滨（主）2:1 凯丹林" },
        { "%ld%%", { 58L }, "58%" },
        { "%d/%d", { 3, -4 }, "3/-4" },
        { "%.2f", { 1.005f }, "1.00" },
        { "%.1f", { 0.25 }, "0.2" },
        { "%0.2f", { 2.0 }, "2.00" },
        { "%@;q=%0.1g", { "zh-Hans", 0.9 }, "zh-Hans;q=0.9" },
        { "%@;q=%0.1g", { "en", 1.0 }, "en;q=1" },
        { "%02ld:%02ld", { 5L, 7L }, "05:07" },
        { "%@", { 42 }, "42" },
        { "%@", { 0.5 }, "0.5" },
        { "%2$@-%1$@", { "a", "b" }, "b-a" },
        { "missing %@ and %ld", { "one" }, "missing one and " },
        { "%5@|%-3@|", { "ab", "c" }, "   ab|c  |" },
        { "100%% 全角，标点！", {}, "100% 全角，标点！" },
        { "odd %y stays", {}, "odd %y stays" },
        { "trailing %", {}, "trailing %" },
    };
    for (auto& c : cases)
        EXPECT_EQ(kit::format(c.format, c.args), c.expected) << c.format;
}

TEST(Format, ServerTextAsAnArgumentIsNeverInterpreted)
{
    // The format has one conversion and takes one argument. Were the result scanned again, the
    // four conversions inside the argument would ask for values that were not passed.
    EXPECT_EQ(kit::format("%@", { "%s%n%@%d" }), "%s%n%@%d");
}

TEST(Format, NumbersIgnoreTheCLocale)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // The text is copied because the pointer setlocale returns may be overwritten by the next
    // call, and the name is needed below to put the locale back.
    std::string saved = old ? old : "C";
    // German writes a decimal comma, so "1,5" would show that the C locale got through. Where the
    // locale is not installed, setlocale returns null, changes nothing, and the test checks
    // nothing.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        EXPECT_EQ(kit::format("%@", { 1.5 }), "1.5");
        std::setlocale(LC_NUMERIC, saved.c_str());
    }
}

class LocalizationTest : public testsupport::PlatformTest { };

TEST_F(LocalizationTest, LooksUpThePreferredLanguageThenTheDevelopmentTableThenTheKey)
{
    auto& l10n = kit::Localization::shared();
    // The key "only_zh" is left out of the English table, so with English preferred its text has
    // to come from the other one; "done" is in both and shows which language goes first.
    l10n.setTable("zh-Hans", { { "done", "确定" }, { "only_zh", "中文" } });
    l10n.setTable("en", { { "done", "Done" } });
    l10n.setPreferredLanguages({ "en", "zh-Hans" });
    EXPECT_EQ(kit::localizedString("done"), "Done");
    EXPECT_EQ(kit::localizedString("only_zh"), "中文");
    EXPECT_EQ(kit::localizedString("no_such_key"), "no_such_key");
}

// Texts looked up are kept per thread, but never past a change of the tables or the languages.
TEST_F(LocalizationTest, ALookupAfterAChangeGivesTheNewText)
{
    auto& l10n = kit::Localization::shared();
    l10n.setTable("zh-Hans", { { "done", "确定" } });
    l10n.setPreferredLanguages({ "zh-Hans" });
    EXPECT_EQ(kit::localizedString("done"), "确定");
    // The lookup above has already filled this thread's keep, so each change from here on would
    // show the old text if the keep outlived it: a table replaced, an entry added over one that is
    // there, and a switch of language.
    l10n.setTable("zh-Hans", { { "done", "完成" } });
    EXPECT_EQ(kit::localizedString("done"), "完成");
    l10n.addEntries("zh-Hans", { { "done", "好" } });
    EXPECT_EQ(kit::localizedString("done"), "好");
    l10n.setTable("en", { { "done", "Done" } });
    l10n.setPreferredLanguages({ "en" });
    EXPECT_EQ(kit::localizedString("done"), "Done");
    std::string other;
    // A thread that has looked up nothing yet starts with an empty keep of its own. The join comes
    // before `other` is read, so the two threads do not touch it at once.
    std::thread([&] { other = kit::localizedString("done"); }).join();
    EXPECT_EQ(other, "Done");
}

// An object that outlives the thread's keep of texts (the shared image loader cancelling its
// downloads as the program ends) still gets its text.
TEST_F(LocalizationTest, ALookupAfterTheThreadsKeepIsGoneStillAnswers)
{
    auto& l10n = kit::Localization::shared();
    l10n.setTable("en", { { "done", "Done" } });
    l10n.setPreferredLanguages({ "en" });
    // Looks a text up from its destructor, which for a thread_local object runs as the thread
    // ends. Without a place to write to it asks nothing.
    struct AsksAtExit {
        std::string* seen = nullptr;
        ~AsksAtExit()
        {
            if (seen)
                *seen = kit::localizedString("done");
        }
    };
    std::string seen;
    std::thread([&] {
        // The order of these lines matters. Thread-local objects are destroyed in the reverse
        // order of their construction, so this one, made before the first lookup on the thread, is
        // destroyed after a keep made by that lookup.
        thread_local AsksAtExit asks;
        asks.seen = &seen;
        kit::localizedString("done");
    }).join();
    EXPECT_EQ(seen, "Done");
}

TEST_F(LocalizationTest, ReadsTheShippedChineseTable)
{
    EXPECT_EQ(kit::localizedString("done"), "确定");
    EXPECT_EQ(kit::Localization::shared().language(), "zh-Hans");
}

TEST_F(LocalizationTest, EveryShippedKeyIsInOneAreaFile)
{
    // The area files of a language are merged: a key in two of them gives one of its texts to the
    // screens of both areas, whichever file comes last.
    for (const auto& language : std::filesystem::directory_iterator(kit::Resources::path("strings"))) {
        // Starts empty for each language, since the same key is expected to be in the files of
        // several languages.
        std::map<std::string, std::string> fileOfKey;
        for (const auto& file : std::filesystem::directory_iterator(language.path())) {
            if (file.path().extension() != ".json")
                continue;
            std::ifstream in(file.path());
            // Parsing is told not to throw: a file that is not valid JSON gives a discarded value,
            // which is no object, so the next line fails with the file's path.
            auto table = nlohmann::json::parse(in, nullptr, false);
            ASSERT_TRUE(table.is_object()) << file.path();
            for (const auto& [key, value] : table.items()) {
                // emplace leaves an entry that is already there as it was, so on a clash `it`
                // still names the earlier file and the message can give both.
                auto [it, added] = fileOfKey.emplace(key, file.path().filename().string());
                EXPECT_TRUE(added) << language.path().filename() << ": \"" << key << "\" is in " << it->second << " and " << file.path().filename();
            }
        }
        EXPECT_FALSE(fileOfKey.empty()) << language.path();
    }
}

TEST(HtmlEntities, DecodesNamedDecimalAndHexReferences)
{
    // References that cannot be resolved stay as written: unknown names, ones without a semicolon,
    // zero, the surrogate D800, and 1114112, which is hex 110000 and one past the last code point.
    // Decoding is a single pass, so "&amp;amp;" becomes "&amp;" and not "&".
    const std::pair<const char*, const char*> cases[] = {
        { "Tom &amp; Jerry", "Tom & Jerry" },
        { "&lt;b&gt;&quot;hi&quot;&apos;", "<b>\"hi\"'" },
        { "a&nbsp;b", "a\u00a0b" },
        { "&#34;&#x4E2D;&#X56FD;", "\"中国" },
        { "&copy; 2026", "© 2026" },
        { "&unknown; & &amp &#; &#xZZ; &#1114112;", "&unknown; & &amp &#; &#xZZ; &#1114112;" },
        { "&#0; &#xD800;", "&#0; &#xD800;" },
        { "plain 文本", "plain 文本" },
        { "&amp;amp;", "&amp;" },
    };
    for (auto& [in, out] : cases)
        EXPECT_EQ(kit::decodeHtmlEntities(in), out) << in;
}

TEST(Base64, RoundTripsAndRejectsBadText)
{
    // Lengths from zero to six bytes go through each padding case twice. The last text is given
    // its length because it begins with a zero byte, where a plain C string would end.
    for (const std::string& s : std::vector<std::string> { "", "f", "fo", "foo", "foob", "fooba", "foobar", std::string("\0\xff\x10", 3) }) {
        auto encoded = kit::base64Encode(s);
        auto decoded = kit::base64Decode(encoded);
        ASSERT_TRUE(decoded.has_value()) << encoded;
        EXPECT_EQ(kit::toString(*decoded), s);
    }
    EXPECT_EQ(kit::base64Encode("foobar"), "Zm9vYmFy");
    EXPECT_EQ(kit::base64Encode("fo"), "Zm8=");
    EXPECT_EQ(kit::toString(*kit::base64Decode("Zm9v\nYmFy")), "foobar");
    EXPECT_FALSE(kit::base64Decode("Zm9").has_value());
    EXPECT_FALSE(kit::base64Decode("Zm9*").has_value());
}

TEST(WhiteSpace, EverySpaceAndLineBreakOfUnicodeIsBlankAndNothingElse)
{
    struct Case {
        const char* name;
        std::string text;
        std::string trimmed;
    };
    // The cut sequence, E3 80, is the first two bytes of the ideographic space E3 80 80. It has to
    // stay, so a blank counts as one only when its whole sequence is there.
    const Case cases[] = {
        { "empty", "", "" },
        { "ASCII blanks", " \t\n\r\v\f", "" },
        { "no-break space", "\u00a0", "" },
        { "ideographic space of a Chinese keyboard", "\u3000\u3000", "" },
        { "spaces of every width", "\u2002\u2003\u2009\u200a\u202f\u205f\u1680", "" },
        { "line and paragraph separators, next line", "\u2028\u2029\u0085", "" },
        { "a word between wide spaces", "\u3000 中 文\u00a0\n", "中 文" },
        { "content inside stays", "a\u3000b", "a\u3000b" },
        { "zero-width space is no white space", "\u200b", "\u200b" },
        { "a byte that is no UTF-8 is content", " \xff ", "\xff" },
        { "a cut sequence at the end is content", "a \xe3\x80", "a \xe3\x80" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kit::trimmingWhitespaceAndNewlines(c.text), c.trimmed);
        EXPECT_EQ(kit::isBlank(c.text), c.trimmed.empty());
    }
}

// `n` combining acute accents.
std::string mark(int n)
{
    std::string marks;
    for (int i = 0; i < n; ++i)
        marks += "\u0301";
    return marks;
}

TEST(DisplayPrefix, CutsLongTextAtACharacterAndMarksTheCut)
{
    // The maximum counts code points, and the ellipsis comes on top of it. With "cafe", a
    // combining accent and "s" cut at 4, the cut would part the accent from its "e", so it moves
    // back to "caf". If moving back would leave nothing, as with one letter under 40 accents, the
    // text is cut at the maximum itself.
    struct Case {
        const char* name;
        std::string text;
        size_t maximum;
        std::string shown;
    };
    const std::string family = "\U0001F468\u200d\U0001F469\u200d\U0001F467"; // one picture, five code points
    const Case cases[] = {
        { "short text stays whole", "Derby", 5, "Derby" },
        { "empty", "", 3, "" },
        { "cut after three letters", "Derbyday", 3, "Der\u2026" },
        { "characters, not bytes", "青岚对白鹭", 2, "青岚\u2026" },
        { "a combining mark stays with its letter", "cafe\u0301s", 4, "caf\u2026" },
        { "an emoji sequence is not split", "ab" + family + "c", 4, "ab\u2026" },
        { "a whole emoji sequence fits", "ab" + family + "c", 7, "ab" + family + "\u2026" },
        { "one endless character is cut where it must", "a" + mark(40), 3, "a\u0301\u0301\u2026" },
        { "bad bytes count one each", "\xff\xfe\xfd\xfc", 2, "\xff\xfe\u2026" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kit::displayPrefix(c.text, c.maximum), c.shown);
    }
    // Only the start of a long text is read: a megabyte word is cut as fast as a short one.
    const std::string word(1 << 20, 'w');
    EXPECT_EQ(kit::displayPrefix(word, 64), std::string(64, 'w') + "\u2026");
}

}
