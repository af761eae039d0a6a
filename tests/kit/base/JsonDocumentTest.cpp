// The read-only answer document: the same values as kit::parseJson, nulls left out.
#include "kit/base/JsonDocument.h"
#include "tests/support/TestHooks.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Every reader keeps the same rules: the vector parse (its tape reading, falling back to its
// on-demand reading), that on-demand reading alone, and the generic one of processors without the
// vector instructions.
using Parse = kit::Result<kit::JsonDocument> (*)(std::string_view);
class JsonDocumentReaders : public testing::TestWithParam<Parse> {
protected:
    void SetUp() override
    {
        if (GetParam() != &kit::TestHooks::parseJsonDocumentGenerically && !kit::TestHooks::vectorParseAvailable())
            GTEST_SKIP() << "this processor lacks the vector parse's instructions";
    }
    kit::Result<kit::JsonDocument> parse(std::string_view text) const { return GetParam()(text); }
};

// Each case is named by its reader. Unnamed, the names CTest gives the cases end in the function's
// address, which changes from build to build.
std::string readerName(const testing::TestParamInfo<Parse>& info)
{
    if (info.param == &kit::JsonDocument::parse)
        return "Vectorised";
    if (info.param == &kit::TestHooks::parseJsonDocumentOnDemand)
        return "OnDemand";
    return "Generic";
}

INSTANTIATE_TEST_SUITE_P(Readers, JsonDocumentReaders,
    testing::Values(&kit::JsonDocument::parse, &kit::TestHooks::parseJsonDocumentOnDemand, &kit::TestHooks::parseJsonDocumentGenerically),
    readerName);

TEST_P(JsonDocumentReaders, ReadWhatParseJsonReadsWithoutNulls)
{
    struct Case {
        const char* text;
        const char* withoutNulls;
    };
    const Case cases[] = {
        { "7", "7" },
        { "-0", "0" },
        { "\"a\\u00e9\\n\\\"\"", "\"a\\u00e9\\n\\\"\"" },
        { "[1.0, 2.000, -3.50, 0.5e1, 1E2, 18446744073709551615, -9223372036854775808]",
            "[1, 2, -3.5, 5.0, 100.0, 18446744073709551615, -9223372036854775808]" },
        { "[18446744073709551616, -18446744073709551616.00]", "[\"18446744073709551616\", \"-18446744073709551616\"]" },
        // Many digits (simdjson's on-demand reading got these wrong), and below the smallest double.
        { "[0.88888888888888888888888888888885E1, 1e-400, -1e-400, 18446744073709551616]", "[8.8888888888888893, 0.0, -0.0, \"18446744073709551616\"]" },
        { R"({"a":[1,null,{"b":null,"c":"t"}],"d":null,"e":{}})", R"({"a":[1,{"c":"t"}],"e":{}})" },
        { "[null, null]", "[]" },
        { "null", "null" },
        { " { \"k\" : true , \"f\" : false } ", R"({"k":true,"f":false})" },
    };
    for (auto& c : cases) {
        auto document = parse(c.text);
        ASSERT_TRUE(document.ok()) << c.text;
        EXPECT_EQ(document->toJson(), kit::Json::parse(c.withoutNulls)) << c.text;
        auto parsed = kit::parseJson(c.text);
        ASSERT_TRUE(parsed.ok()) << c.text;
        EXPECT_EQ(parsed->is_number_float(), document->root().isDouble()) << c.text;
    }
}

TEST_P(JsonDocumentReaders, FindKeysAndTheLastOfEqualKeysWins)
{
    auto document = parse(R"({"a":1,"b":"x","a":2,"c":3,"c":null,"d\u0000":4})");
    ASSERT_TRUE(document.ok());
    const auto& root = document->root();
    ASSERT_NE(root.find("a"), nullptr);
    EXPECT_EQ(root.find("a")->unsignedInteger(), 2u);
    EXPECT_EQ(root.find("b")->text(), "x");
    EXPECT_EQ(root.find("c"), nullptr) << "a null member removes an earlier one of its key";
    ASSERT_NE(root.find(std::string_view("d\0", 2)), nullptr);
    EXPECT_EQ(root.find("d"), nullptr);
    EXPECT_EQ(root.find("missing"), nullptr);
    EXPECT_EQ(root.find("a")->find("a"), nullptr) << "no object";

    // The copy as kit::Json keeps the last of equal keys too, whichever kinds they are.
    for (auto [text, expected] : { std::pair { R"({"a":{"b":1},"a":2})", R"({"a":2})" }, std::pair { R"({"a":[1],"a":{"b":[1]}})", R"({"a":{"b":[1]}})" } }) {
        auto duplicated = parse(text);
        ASSERT_TRUE(duplicated.ok()) << text;
        EXPECT_EQ(duplicated->toJson(), kit::Json::parse(expected)) << text;
    }
}

TEST_P(JsonDocumentReaders, RefuseTextThatIsNotJson)
{
    for (auto bad : { "", " ", "nul", "tru", "01", "1.", "-", ".5", "1e", "[1,]", "{\"a\"}", "{} x", "1 2", "[1] [2]", "\"\\x\"",
             "\"\xff\"", "1e400", "{\"a\":1,}", "[", "{\"a\":[}" }) {
        EXPECT_FALSE(parse(bad).ok()) << bad;
    }
    std::string deep = std::string(kit::JsonDocument::maxDepth + 1, '[') + std::string(kit::JsonDocument::maxDepth + 1, ']');
    EXPECT_FALSE(parse(deep).ok());
    std::string allowed = std::string(kit::JsonDocument::maxDepth, '[') + std::string(kit::JsonDocument::maxDepth, ']');
    EXPECT_TRUE(parse(allowed).ok());
}

// The tape keeps no text, so the tape reading finds each whole number's text by the parser's
// positions; wherever they would not line up it must read the text itself, not give up, or the
// fast path is lost; and what it reads must be what the on-demand reading reads.
TEST(JsonDocument, TheTapeReadingFindsNumberTextsWherever)
{
    if (!kit::TestHooks::vectorParseAvailable())
        GTEST_SKIP() << "this processor lacks the vector parse's instructions";
    const char* texts[] = {
        "[3.0, -0, 0, -0.0, 0.5e1, 1E2, 2.50, 7]",
        R"({"a\"b":[1.0,{"c":null,"c":"\"3.0\"","d":[[],{},2.0]}],"e" : 4.00 , "f":null,"g":-1e0})",
        R"([{"k":"x","k":null,"k":5.0},null,[null,6.0],{"":0.0}])",
        "\n\t 12.000 ",
        "{\"rows\":[{\"i\":\"1\",\"n\":\"\u4e2d\",\"x\":[3.0,3.5,{\"y\":1.0}]},{\"i\":\"2\",\"x\":[]}]}",
    };
    for (auto* text : texts) {
        auto tape = kit::TestHooks::parseJsonDocumentFromTape(text);
        ASSERT_TRUE(tape.ok()) << text;
        auto onDemand = kit::TestHooks::parseJsonDocumentOnDemand(text);
        ASSERT_TRUE(onDemand.ok()) << text;
        EXPECT_EQ(tape->toJson().dump(), onDemand->toJson().dump()) << text;
    }
    // A zero with an exponent beyond range is JSON; the tape takes it as the generic reader does.
    auto zero = kit::JsonDocument::parse("[0e318446744073709551616]");
    ASSERT_TRUE(zero.ok());
    EXPECT_EQ(zero->toJson(), kit::TestHooks::parseJsonDocumentGenerically("[0e318446744073709551616]")->toJson());
    // Beyond 64 bits the tape holds no integer; the vector parse reads those on demand.
    EXPECT_FALSE(kit::TestHooks::parseJsonDocumentFromTape("[18446744073709551616]").ok());
    auto big = kit::JsonDocument::parse("[18446744073709551616]");
    ASSERT_TRUE(big.ok());
    EXPECT_EQ(big->root()[0].text(), "18446744073709551616");
}

// Children an answer's reading leaves out (null elements, null members and the earlier members of
// a null member's key) are passed over by every walk and counted nowhere, whichever reader read it.
TEST_P(JsonDocumentReaders, LeftOutChildrenAreNeitherWalkedNorCounted)
{
    auto document = parse(R"({"a":1,"b":[null,1,null,{"c":null},2.5],"a":null,"d":{"e":[null]},"a":"x","f":null})");
    ASSERT_TRUE(document.ok());
    const auto& root = document->root();
    EXPECT_EQ(root.size(), 3u);
    std::vector<std::string> keys;
    for (auto it = root.begin(); it != root.end(); ++it)
        keys.emplace_back(it.key());
    // (The generic reader keeps its members in key order.)
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string> { "a", "b", "d" }));
    ASSERT_NE(root.find("a"), nullptr);
    EXPECT_EQ(root.find("a")->text(), "x");
    EXPECT_EQ(root.find("f"), nullptr);
    const auto& list = *root.find("b");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].unsignedInteger(), 1u);
    EXPECT_TRUE(list[1].isObject());
    EXPECT_TRUE(list[1].empty());
    EXPECT_DOUBLE_EQ(list[2].number(), 2.5);
    EXPECT_TRUE(root.find("d")->find("e")->empty());
}

// A value's content is the same bytes for the same value from another answer (other blanks, other
// places), and other bytes for another value.
TEST(JsonDocument, ContentIsTheSameForTheSameValue)
{
    auto content = [](std::string_view text, const char* key) {
        auto document = kit::JsonDocument::parse(text);
        EXPECT_TRUE(document.ok()) << text;
        std::string bytes;
        if (document.ok() && document->root().find(key))
            document->root().find(key)->appendContent(bytes);
        return bytes;
    };
    const std::string odds = content(R"({"f":{"hrf":"0.5,1","hdx":2.5,"n":7,"x":[1,{"y":true}]}})", "f");
    EXPECT_FALSE(odds.empty());
    EXPECT_EQ(content(R"({"other":[1,2,3], "f" : { "hrf" : "0.5,1" , "hdx" : 2.5, "n":7, "x":[1, {"y":true}] } })", "f"), odds);
    for (auto other : { R"({"f":{"hrf":"0.5,1","hdx":2.75,"n":7,"x":[1,{"y":true}]}})", R"({"f":{"hrf":"0.5,2","hdx":2.5,"n":7,"x":[1,{"y":true}]}})",
             R"({"f":{"hdx":2.5,"hrf":"0.5,1","n":7,"x":[1,{"y":true}]}})", R"({"f":{"hrf":"0.5,1","hdx":2.5,"n":7,"x":[1,{"y":false}]}})",
             R"({"f":{"hrf":"0.5,1","hdx":2.5,"n":"7","x":[1,{"y":true}]}})", R"({"f":{"hrf":"0.5,1","hdx":2.5,"n":7,"x":[1,{"y":true}],"z":0}})" })
        EXPECT_NE(content(other, "f"), odds) << other;
}

// The vector parse knows each array's and object's text as sent, blanks and escapes included, and
// keeps it while the document lives; the other readings know none.
TEST_P(JsonDocumentReaders, ContainersKnowTheirTextAsSent)
{
    const std::string text = R"({"rows" : [ {"id":"7","n":"a\"b","x":[1.0, null]}, {} ],"e":[],"s":"t"})";
    auto document = parse(std::string(text));
    ASSERT_TRUE(document.ok());
    const auto& root = document->root();
    const auto& rows = *root.find("rows");
    std::vector<std::string_view> texts { root.sourceText(), rows.sourceText(), rows[0].sourceText(), rows[0].find("x")->sourceText(),
        rows[1].sourceText(), root.find("e")->sourceText(), root.find("s")->sourceText() };
    if (GetParam() != &kit::JsonDocument::parse) {
        for (auto known : texts)
            EXPECT_TRUE(known.empty()) << known;
        return;
    }
    EXPECT_EQ(texts, (std::vector<std::string_view> { text, R"([ {"id":"7","n":"a\"b","x":[1.0, null]}, {} ])", R"({"id":"7","n":"a\"b","x":[1.0, null]})", "[1.0, null]", "{}", "[]", "" }));
    // Another answer read meanwhile leaves the text where it was.
    auto other = parse(R"({"rows":[{"id":"8"}]})");
    ASSERT_TRUE(other.ok());
    EXPECT_EQ(rows[1].sourceText(), "{}");
    EXPECT_EQ(other->root().find("rows")->sourceText(), R"([{"id":"8"}])");
}

TEST(JsonDocument, ValuesStayPutWhenTheDocumentMoves)
{
    auto parsed = kit::JsonDocument::parse(R"({"list":[{"id":"7"},{"id":"8"}],"name":"short"})");
    ASSERT_TRUE(parsed.ok());
    kit::JsonDocument document = std::move(parsed).value();
    const kit::JsonValue* list = document.root().find("list");
    const kit::JsonValue* name = document.root().find("name");
    kit::JsonDocument moved = std::move(document);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[1].find("id")->text(), "8");
    EXPECT_EQ(name->text(), "short");
    EXPECT_EQ(&moved.root().find("list")[0], list);
}

TEST(JsonDocument, FromJsonKeepsEveryValueAndAnyDepth)
{
    auto json = kit::Json::parse(R"({"a":[1,null,-2,2.5,"t",true,{"n":null}],"u":18446744073709551615})");
    auto document = kit::JsonDocument::fromJson(json);
    EXPECT_EQ(document.toJson(), json);
    EXPECT_TRUE(document.root().find("a")->begin()[1].isNull());

    kit::Json deep = kit::Json::array();
    for (int i = 0; i < 2000; ++i)
        deep = kit::Json::array({ std::move(deep) });
    EXPECT_EQ(kit::JsonDocument::fromJson(deep).toJson(), deep);
}

}

namespace {

// Knows one text, at one place of the rows, or claims a length of its own.
struct KnowsOne : kit::JsonDocument::KnownTexts {
    size_t index = 0;
    std::string text;
    size_t claimed = 0; // when not 0, the length given wherever asked
    mutable std::vector<size_t> asked;
    size_t knownLength(size_t at, std::string_view rest) const override
    {
        asked.push_back(at);
        if (claimed)
            return at == index ? claimed : 0;
        return at == index && rest.starts_with(text) ? text.size() : 0;
    }
};

}

// A row the reader knows is left unread: an object without members that keeps its text, passed over
// by every walk; the rows around it and the rest of the answer are read in full. Only the rows (the
// objects in arrays that are members of the root object) are asked about, by their place, nulls not
// counted. A known text that is not the whole row, or a length that does not end on a closing
// bracket of the text, reads everything as parse() does.
TEST(JsonDocument, ARowTheReaderKnowsIsLeftUnreadAndKeepsItsText)
{
    if (!kit::TestHooks::vectorParseAvailable())
        GTEST_SKIP() << "this processor lacks the vector parse's instructions";
    const std::string row0 = R"({"id":"1","n":{"a":[1,2]}})";
    const std::string row1 = R"({"id":"2","s":"x}]","d":2.5,"n":{"a":[3]},"z":null})";
    const std::string row2 = R"({"id":"3"})";
    const std::string text = R"({"mt":"m","rs":[)" + row0 + ",null," + row1 + "," + row2 + R"(],"o":{"p":[{"q":1}]},"e":[7,{"f":2}]})";
    const auto full = kit::JsonDocument::parse(text);
    ASSERT_TRUE(full.ok());

    KnowsOne known;
    known.index = 1;
    known.text = row1;
    auto read = kit::JsonDocument::parseKnowing(text, &known);
    ASSERT_TRUE(read.ok());
    const kit::JsonValue& rows = *read->root().find("rs");
    ASSERT_EQ(rows.size(), 3u);
    const kit::JsonValue& unread = rows[1];
    EXPECT_TRUE(unread.isObject());
    EXPECT_EQ(unread.size(), 0u);
    EXPECT_EQ(unread.begin(), unread.end());
    EXPECT_EQ(unread.find("id"), nullptr);
    EXPECT_EQ(unread.sourceText(), row1);
    EXPECT_EQ(unread.toJson(), kit::Json::object());
    std::string content;
    unread.appendContent(content);
    EXPECT_TRUE(unread.hasContent(content));
    // The rest as parse() reads it.
    kit::Json expected = full->toJson();
    expected["rs"][1] = kit::Json::object();
    EXPECT_EQ(read->toJson(), expected);
    EXPECT_EQ(rows[0].sourceText(), row0);
    EXPECT_EQ(rows[2].sourceText(), row2);
    // The three rows and the object in "e"; not the one in "p", nor the arrays in rows.
    EXPECT_EQ(known.asked, (std::vector<size_t> { 0, 1, 2, 1 }));

    struct Case {
        const char* what;
        size_t index;
        std::string text;
        size_t claimed;
    };
    const Case cases[] = {
        { "another place", 0, row1, 0 },
        { "a part of the row", 1, row1.substr(0, row1.find("},") + 1), 0 },
        { "a length ending inside the row on a bracket", 1, "", row1.find("]}") + 2 },
        { "a length ending on a bracket of a text", 1, "", row1.find("}]") + 1 },
        { "a length past the text", 1, "", text.size() },
    };
    for (const auto& c : cases) {
        KnowsOne other;
        other.index = c.index;
        other.text = c.text;
        other.claimed = c.claimed;
        auto again = kit::JsonDocument::parseKnowing(text, &other);
        ASSERT_TRUE(again.ok()) << c.what;
        EXPECT_EQ(again->toJson(), full->toJson()) << c.what;
        EXPECT_NE((*again->root().find("rs"))[1].find("id"), nullptr) << c.what;
    }
}

// The parser's second stage never reads a row the reader knows: a number in it that no reading
// holds in 64 bits (which sends an answer to the slower on-demand reading, which reads every row in
// full) leaves that row unread all the same, and the rest read by the vector parse. Known or not,
// every other row reads as parse() reads it.
TEST(JsonDocument, ARowTheReaderKnowsNeverReachesTheSecondStage)
{
    if (!kit::TestHooks::vectorParseAvailable())
        GTEST_SKIP() << "this processor lacks the vector parse's instructions";
    const std::string big = R"({"id":"1","n":123456789012345678901234567890,"t":[1,{"u":2}]})";
    const std::string plain = R"({"id":"2","n":5.0,"t":null})";
    const std::string text = R"({"mt":"m","rs":[)" + plain + "," + big + R"(]})";
    KnowsOne known;
    known.index = 1;
    known.text = big;
    auto read = kit::JsonDocument::parseKnowing(text, &known);
    ASSERT_TRUE(read.ok());
    const kit::JsonValue& rows = *read->root().find("rs");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].find("id"), nullptr);
    EXPECT_EQ(rows[1].sourceText(), big);
    EXPECT_EQ(rows[0].toJson(), kit::JsonDocument::parse(plain)->toJson());
    EXPECT_EQ(rows[0].sourceText(), plain);

    known.index = 0;
    known.text = plain;
    auto whole = kit::JsonDocument::parseKnowing(text, &known);
    ASSERT_TRUE(whole.ok());
    EXPECT_EQ(whole->toJson(), kit::JsonDocument::parse(text)->toJson());
}

// A part the reader knows (an object member of a row it does not know) is never read by the second
// stage either: it reads as an object without members keeping its text, even where reading it
// would send the answer to the slower reading. Parts under other keys, parts of other texts, and
// objects deeper down or outside the rows read in full.
TEST(JsonDocument, APartTheReaderKnowsIsLeftUnreadAndKeepsItsText)
{
    if (!kit::TestHooks::vectorParseAvailable())
        GTEST_SKIP() << "this processor lacks the vector parse's instructions";
    struct KnowsParts : kit::JsonDocument::KnownTexts {
        std::string text;
        size_t knownLength(size_t, std::string_view) const override { return 0; }
        bool mayKnowPart(std::string_view key) const override { return key == "host" || key == "deep"; }
        bool knowsPart(size_t, std::string_view, std::string_view part) const override { return part == text; }
    };
    const std::string host = R"({"i":"1","n":"A}]\"","l":[1,{"x":2}],"e":{}})";
    const std::string big = R"({"i":"1","n":"B","big":123456789012345678901234567890,"l":[]})";
    const std::string other = R"({"i":"2","n":"B"})";
    auto answer = [&](const std::string& first) {
        return R"({"mt":"m","top":)" + host + R"(,"rs":[{"id":"1","host":)" + first + R"(,"guest":)" + host + R"(,"rd":{"deep":)" + host + R"(}},{"id":"2","host":)"
            + other + R"(},null,[{"host":)" + host + "}]]}";
    };
    KnowsParts known;
    for (const std::string& text : { host, big }) {
        known.text = text;
        auto read = kit::JsonDocument::parseKnowing(answer(text), &known);
        ASSERT_TRUE(read.ok()) << text;
        const kit::JsonValue& rows = *read->root().find("rs");
        ASSERT_EQ(rows.size(), 3u);
        const kit::JsonValue& part = *rows[0].find("host");
        EXPECT_TRUE(part.isObject() && part.empty()) << text;
        EXPECT_EQ(part.sourceText(), text);
        EXPECT_EQ(rows[0].sourceText().size(), answer(text).find(R"(,{"id":"2")") - answer(text).find(R"({"id":"1")"));
        // Read in full: another key, deeper down, outside the rows, another text, a row that is an
        // array.
        for (const kit::JsonValue* full : { rows[0].find("guest"), rows[0].find("rd")->find("deep"), read->root().find("top"), rows[2][0].find("host") })
            EXPECT_EQ(full->size(), 4u) << text;
        EXPECT_EQ(rows[1].find("host")->size(), 2u);
    }
    // Every other value reads as parse() reads it.
    known.text = other;
    auto read = kit::JsonDocument::parseKnowing(answer(host), &known);
    ASSERT_TRUE(read.ok());
    EXPECT_TRUE((*read->root().find("rs"))[1].find("host")->empty());
    auto whole = kit::JsonDocument::parse(answer(host))->toJson();
    whole["rs"][1]["host"] = kit::Json::object();
    EXPECT_EQ(read->toJson(), whole);
}
