// The common reading rules of every model and the paged-answer base.
#include "kit/base/JsonDocument.h"
#include "service/models/ResPageData.h"
#include "tests/support/PlatformTest.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using kit::Json;

// A small tree of models that uses every reader, as the model classes do.
class TestChild : public ResponseModel<TestChild> {
public:
    // Stays none unless the key is there, so a test can tell a missing name from an empty one.
    std::optional<std::string> name;

protected:
    void readDictionary(const kit::JsonValue& d) override
    {
        // The base level reads first, so the keys of this class are read over whatever the base
        // has set.
        BaseResponse::readDictionary(d);
        readText(d, "name", name);
    }
};

// Holds one field for each reader under test, with the field's C++ type choosing how the reader
// stores the value. The initial values matter too, because a missing key has to leave them as they
// are.
class TestParent : public ResponseModel<TestParent> {
public:
    std::optional<std::string> id;
    long count = 0;
    // Unsigned on purpose of the range test: a negative number from the server has to end as 0
    // here and not wrap round to a huge value.
    unsigned long total = 0;
    bool flag = false;
    double single = 0;
    double real = 0;
    std::optional<kit::Date> time;
    std::optional<kit::Date> rawTime;
    std::optional<kit::Date> day;
    std::shared_ptr<TestChild> child;
    ModelList<TestChild> children;

protected:
    void readDictionary(const kit::JsonValue& d) override
    {
        BaseResponse::readDictionary(d);
        readText(d, "id", id);
        readInteger(d, "count", count);
        readInteger(d, "total", total);
        readFlag(d, "flag", flag);
        readSingle(d, "single", single);
        readDouble(d, "real", real);
        // This time is stored 28800 seconds earlier than the number in the answer, while raw_time
        // below is stored as sent.
        readTime(d, "time", time, TimeShift::EightHoursBack);
        readTime(d, "raw_time", rawTime, TimeShift::None);
        readDay(d, "day", day);
        readModel(d, "child", child);
        readList(d, "children", children);
    }
};

// A derived level that reads a key its base reads too.
class TestDerived : public ResponseModel<TestDerived, TestParent> {
public:
    std::optional<std::string> extra;

protected:
    void readDictionary(const kit::JsonValue& d) override
    {
        // The order of the calls decides who wins. The parent fills id from "id" first, then
        // "other_id" replaces it when present; with the calls swapped, "id" would win whenever
        // both keys are sent.
        TestParent::readDictionary(d);
        readText(d, "other_id", id);
        readText(d, "extra", extra);
    }
};

class ModelBaseTest : public testsupport::PlatformTest { };

TEST_F(ModelBaseTest, NoObjectFromNoneOrFromAnythingButAJsonObject)
{
    // A null argument is a case of its own, apart from the JSON null that heads the list below.
    EXPECT_EQ(TestParent::initWithDictionary(nullptr), nullptr);
    // The array holds an object, which still gives no model: initWithDictionary does not look
    // inside a list for something to read.
    for (auto value : { Json(), Json(1), Json("x"), Json::array({ Json::object() }), Json(true) })
        EXPECT_EQ(TestParent::initWithDictionary(value), nullptr) << value.dump();

    // A wrong type under one key costs only that field. The text under "child" gives no child and
    // the empty array gives no list, yet "id" after them is still read.
    auto parent = TestParent::initWithDictionary(Json::parse(R"({"child": "text", "children": [], "id": "7"})"));
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->child, nullptr);
    EXPECT_FALSE(parent->children.has_value());
    EXPECT_EQ(parent->id, "7");
}

TEST_F(ModelBaseTest, MissingKeysKeepInitialValues)
{
    // An empty object is still an object, so a model is built and only its fields stay untouched.
    auto parent = TestParent::initWithDictionary(Json::object());
    ASSERT_TRUE(parent);
    EXPECT_FALSE(parent->id);
    EXPECT_EQ(parent->count, 0);
    EXPECT_FALSE(parent->flag);
    EXPECT_EQ(parent->single, 0);
    EXPECT_FALSE(parent->time);
    EXPECT_FALSE(parent->day);
    EXPECT_FALSE(parent->child);
    EXPECT_FALSE(parent->children);
}

TEST_F(ModelBaseTest, IntegerReading)
{
    // Numbers lose their fraction toward zero, so -3.9 gives -3. Text is read past leading spaces
    // and one sign up to the first character that is no digit: "  -42abc" gives -42, and "- 5"
    // gives 0 because a space follows the sign. Values beyond 64 signed bits stop at the nearest
    // limit.
    struct Case {
        const char* json;
        long long expected;
    } cases[] = {
        { "120", 120 },
        { R"("120")", 120 },
        { "3.9", 3 },
        { "-3.9", -3 },
        { R"("  -42abc")", -42 },
        { R"("+7")", 7 },
        { R"("abc")", 0 },
        { R"("")", 0 },
        { R"("- 5")", 0 },
        { R"("12.7")", 12 },
        { "true", 1 },
        { R"("99999999999999999999")", std::numeric_limits<long long>::max() },
        { R"("-99999999999999999999")", std::numeric_limits<long long>::min() },
        { "1e300", std::numeric_limits<long long>::max() },
        { "18446744073709551615", std::numeric_limits<long long>::max() },
    };
    for (auto& c : cases)
        EXPECT_EQ(BaseResponse::integerValue(Json::parse(c.json)), c.expected) << c.json;
    // Containers have no integer at all, unlike text without digits, which reads as 0. A caller
    // can therefore tell a value of the wrong kind from a zero.
    EXPECT_FALSE(BaseResponse::integerValue(Json::array()));
    EXPECT_FALSE(BaseResponse::integerValue(Json::object()));
}

TEST_F(ModelBaseTest, IntegerFieldsClampToTheirRange)
{
    // The value is first read as a signed 64-bit integer and then clamped to the field's type, so
    // -5 becomes 0 in the unsigned total, while "12" fits the long unchanged.
    auto parent = TestParent::initWithDictionary(Json::parse(R"({"total": -5, "count": "12"})"));
    EXPECT_EQ(parent->total, 0u);
    EXPECT_EQ(parent->count, 12);
    // 2 to the power 40 does not fit a 32-bit int, so the result is the largest int and not the
    // low bits, which would be 0. In the same way 300 becomes 255, not 44.
    EXPECT_EQ(BaseResponse::clampTo<int>(1LL << 40), std::numeric_limits<int>::max());
    EXPECT_EQ(BaseResponse::clampTo<unsigned char>(300), 255);
}

TEST_F(ModelBaseTest, FlagReading)
{
    // A number is true when it is not zero, even 0.5. In text, leading spaces, a sign and zeros
    // are passed over, and the next character decides: a digit from 1 to 9, or Y or T in either
    // case, means true. So "-0009" is true at its 9, while "0x1" is false at its x.
    struct Case {
        const char* json;
        bool expected;
    } cases[] = {
        { "1", true },
        { "0", false },
        { "0.5", true },
        { "-2", true },
        { "true", true },
        { "false", false },
        { R"("1")", true },
        { R"("0")", false },
        { R"("  007")", true },
        { R"("-0009")", true },
        { R"("000")", false },
        { R"("Yes")", true },
        { R"("y")", true },
        { R"("TRUE")", true },
        { R"("t")", true },
        { R"("no")", false },
        { R"("false")", false },
        { R"("")", false },
        { R"("0x1")", false },
        { R"(" +Y")", true },
    };
    for (auto& c : cases)
        EXPECT_EQ(BaseResponse::flagValue(Json::parse(c.json)), c.expected) << c.json;
}

TEST_F(ModelBaseTest, DecimalReadings)
{
    // The single column is the value rounded to a float and widened again. 16777217 is 2 to the
    // power 24 plus 1, the first whole number a float cannot hold, so it reads as 16777216 there
    // and exactly as a double. Text is read as far as it forms a decimal number: "1e" gives 1,
    // "0x10" stops at the x and gives 0, and "inf" is not accepted as a number.
    struct Case {
        const char* json;
        double single;
        double real;
    } cases[] = {
        { "0.1", double(0.1f), 0.1 },
        { R"("0.1")", double(0.1f), 0.1 },
        { R"("  -2.25xyz")", -2.25, -2.25 },
        { R"(".5")", 0.5, 0.5 },
        { R"("3.")", 3, 3 },
        { R"("1e2")", 100, 100 },
        { R"("1e")", 1, 1 },
        { R"("abc")", 0, 0 },
        { R"("0x10")", 0, 0 },
        { R"("inf")", 0, 0 },
        { "7", 7, 7 },
        { "16777217", 16777216, 16777217 },
    };
    for (auto& c : cases) {
        auto value = Json::parse(c.json);
        // Both readings are compared exactly, without a tolerance, so a value that passed through
        // the wrong precision fails.
        EXPECT_EQ(BaseResponse::singleValue(value), c.single) << c.json;
        EXPECT_EQ(BaseResponse::doubleValue(value), c.real) << c.json;
    }
}

TEST_F(ModelBaseTest, DecimalTextIgnoresTheProcessLocale)
{
    // With a null locale, setlocale only reports the current one. The name is copied because a
    // later setlocale call may overwrite the text the pointer refers to.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = old ? old : "C";
    // Returns null when the German locale is not installed, and then nothing has changed and
    // nothing is checked. Where it is installed, the comma is the decimal sign, and a reader that
    // followed the locale would stop at the point and give 1.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        EXPECT_EQ(BaseResponse::doubleValue(Json("1.5")), 1.5);
        // The locale belongs to the whole process, so it would otherwise stay German for the tests
        // that run after this one.
        std::setlocale(LC_NUMERIC, saved.c_str());
    }
}

TEST_F(ModelBaseTest, TextReading)
{
    // Text is passed on with its spaces, while the number and flag readers skip the leading ones.
    EXPECT_EQ(BaseResponse::textValue(Json("  a b ")), "  a b ");
    EXPECT_EQ(BaseResponse::textValue(Json(12345)), "12345");
    EXPECT_EQ(BaseResponse::textValue(Json(-3)), "-3");
    EXPECT_EQ(BaseResponse::textValue(Json(1.5)), "1.5");
    // A true value becomes "1", in line with the integer reading of true, and not the word "true".
    EXPECT_EQ(BaseResponse::textValue(Json(true)), "1");
    EXPECT_FALSE(BaseResponse::textValue(Json::object()));
    EXPECT_FALSE(BaseResponse::textValue(Json::array()));
}

TEST_F(ModelBaseTest, TimesAndDays)
{
    // The shifted time comes as text and loses eight hours: 1700028800 - 28800 = 1700000000. The
    // raw time is a number and keeps its half second.
    auto parent = TestParent::initWithDictionary(Json::parse(R"({"time": "1700028800", "raw_time": 1700000000.5, "day": "20240229"})"));
    ASSERT_TRUE(parent->time && parent->rawTime && parent->day);
    EXPECT_EQ(parent->time->seconds, 1700000000);
    EXPECT_EQ(parent->rawTime->seconds, 1700000000.5);
    EXPECT_EQ(parent->day->seconds, 1709164800); // 2024-02-29 00:00 UTC

    // A day stands for midnight in the default time zone. Shanghai is eight hours ahead of UTC, so
    // its midnight comes 28800 seconds earlier.
    kit::Calendar::setDefaultTimeZone("Asia/Shanghai");
    EXPECT_EQ(BaseResponse::dayValue(Json("20240229"))->seconds, 1709164800 - 28800);
    // Set back to UTC, the zone the checks above relied on.
    kit::Calendar::setDefaultTimeZone("UTC");

    // A day needs exactly eight digits that name a real date. 2023 has no 29 February, month 13
    // and day 00 do not exist, and here a leading space is not skipped.
    for (auto bad : { "20230229", "2024022", "202402290", "2024-2-9", "20241301", "20240100", "abcdefgh", " 20240101" })
        EXPECT_FALSE(BaseResponse::dayValue(Json(bad))) << bad;
    // The digits would name a valid day, but only text is read as one.
    EXPECT_FALSE(BaseResponse::dayValue(Json(20240101)));
}

TEST_F(ModelBaseTest, NestedModelsAndListsAreBuiltOnlyFromObjects)
{
    // Of the six elements only the three objects become models, in their order. The empty object
    // counts as well and gives a model without a name, so the size is 3 and not 2.
    auto parent = TestParent::initWithDictionary(Json::parse(R"({
        "child": {"name": "c"},
        "children": [{"name": "a"}, 3, "x", [], {"name": "b"}, {}]
    })"));
    ASSERT_TRUE(parent->child);
    EXPECT_EQ(parent->child->name, "c");
    ASSERT_TRUE(parent->children);
    ASSERT_EQ(parent->children->size(), 3u);
    EXPECT_EQ((*parent->children)[0]->name, "a");
    EXPECT_EQ((*parent->children)[1]->name, "b");
    EXPECT_FALSE((*parent->children)[2]->name);

    // A list without a single object, or a value that is no array, leaves no list at all instead
    // of an empty one.
    for (auto list : { R"({"children": [1, 2]})", R"({"children": {"name": "a"}})", R"({"children": "a"})" }) {
        auto other = TestParent::initWithDictionary(Json::parse(list));
        EXPECT_FALSE(other->children) << list;
    }
}

TEST_F(ModelBaseTest, TheLaterLevelWinsOnlyWhenItsKeyIsPresent)
{
    auto both = TestDerived::initWithDictionary(Json::parse(R"({"id": "base", "other_id": "derived", "extra": "e"})"));
    ASSERT_TRUE(both);
    EXPECT_EQ(both->id, "derived");
    EXPECT_EQ(both->extra, "e");
    // Without "other_id" the second read must leave id alone and not reset it to none.
    auto onlyBase = TestDerived::initWithDictionary(Json::parse(R"({"id": "base"})"));
    EXPECT_EQ(onlyBase->id, "base");
    // The factory has to return the derived type and not a pointer to TestParent. decltype only
    // inspects the call, so nothing runs here.
    static_assert(std::is_same_v<decltype(TestDerived::initWithDictionary(nullptr)), std::shared_ptr<TestDerived>>);
}

// While a model reads, its look-ups go through an index of the object's members; each must find
// what a walk of the object finds (the last of equal keys), whatever the keys share.
TEST_F(ModelBaseTest, IndexedLookUpsFindWhatAWalkFinds)
{
    std::string many = "{";
    // Sixty members share fifty keys, so k0 to k9 come twice: k0 holds 0 and later 50, and the
    // look-up has to find the 50.
    for (int i = 0; i < 60; ++i)
        many += (i ? ", \"k" : "\"k") + std::to_string(i % 50) + "\": " + std::to_string(i);
    many += "}";
    // Enough members for the index's table, with keys that share their first bytes or repeat.
    std::string table = R"({"handicap": 0, "handicap_sp": 1, "ab\u0000": 2, "a": 3)";
    // Forty members on thirty keys, added to the four above. Here k0 holds 0 and then 30, while
    // k30 and up are absent.
    for (int i = 0; i < 40; ++i)
        table += ", \"k" + std::to_string(i % 30) + "\": " + std::to_string(i);
    table += "}";
    const std::string answers[] = {
        R"({})",
        R"({"a": 1, "b": 2, "a": 3})",
        // Equal first eight bytes, different lengths or later bytes.
        R"({"handicap": 1, "handicap_sp": 2, "handicap_sq": 3, "handicaps": 4, "handica": 5, "handicap_sp": 6})",
        R"({"": 1, "a\u0000": 2, "a": 3, "ab\u0000\u0000\u0000\u0000\u0000\u0000x": 4, "ab": 5})",
        R"({"x": null, "y": 1, "y": null, "z": [1], "z": {"z": 2}})",
        table,
        // Past the index's size: look-ups walk the object.
        many,
    };
    using namespace std::string_literals;
    // Some keys, such as "c", "handicap_s" and "k50", are in none of the answers, so misses are
    // checked too. The s suffix keeps the zero bytes inside a key; a plain literal would end at
    // the first one and ask for "ab" again.
    const std::vector<std::string> asked { "", "a", "b", "c", "ab", "x", "y", "z", "handicap", "handicap_sp", "handicap_sq",
        "handicaps", "handica", "handicap_s", "k0", "k29", "k30", "k49", "k50", "k9", "ab\0"s, "a\0"s, "ab\0\0\0\0\0\0x"s };
    for (const auto& answer : answers) {
        auto document = kit::JsonDocument::parse(answer);
        ASSERT_TRUE(document.ok()) << answer;
        const auto& root = document.value().root();
        std::vector<const kit::JsonValue*> walked;
        for (const auto& key : asked) {
            const kit::JsonValue* value = root.find(key);
            // A null member counts as absent. With "y" given as 1 and then null, the last one
            // wins, so the result is nothing and not the earlier 1.
            walked.push_back(value && !value->isNull() ? value : nullptr);
        }
        // The expected results are collected before the index exists, so they come from plain
        // walks. The index is not passed to find; it only has to be alive while the look-ups below
        // run. The check compares addresses, so an equal value in another member does not pass.
        BaseResponse::MemberIndex index(root);
        for (size_t i = 0; i < asked.size(); ++i)
            EXPECT_EQ(BaseResponse::find(root, asked[i]), walked[i]) << answer << " key " << asked[i];
    }
}

TEST_F(ModelBaseTest, PageData)
{
    // Both numbers follow the integer rules: text is accepted and 12.9 is cut to 12. A null, an
    // array or an object leaves the initial 0.
    struct Case {
        const char* json;
        unsigned long total;
        unsigned long page;
    } cases[] = {
        { "{}", 0, 0 },
        { R"({"total": "120", "page": 2})", 120, 2 },
        { R"({"total": 120, "page": "3"})", 120, 3 },
        { R"({"total": 12.9, "page": null})", 12, 0 },
        { R"({"total": [1], "page": {}})", 0, 0 },
    };
    for (auto& c : cases) {
        auto page = ResPageData::initWithDictionary(Json::parse(c.json));
        ASSERT_TRUE(page) << c.json;
        EXPECT_EQ(page->totalCount(), c.total) << c.json;
        EXPECT_EQ(page->pageNumber(), c.page) << c.json;
    }
}

}
