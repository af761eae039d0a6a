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
