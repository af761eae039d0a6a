// kit's JSON reading of whole numbers.
#include "kit/base/Json.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <clocale>

namespace {

TEST(JsonNumbers, WholeNumbersReadExactly)
{
    struct Case {
        const char* text;
        kit::Json expected;
    };
    // A fraction of zeros is dropped and leaves an integer, while an exponent keeps the number a
    // double, so 1e2 is 100.0. Whole numbers outside 64 bits become strings of their digits:
    // -9223372036854775809 is one below the smallest signed value.
    const Case cases[] = {
        { "7", kit::Json(7u) },
        { "-3", kit::Json(-3) },
        { "1.0", kit::Json(1u) },
        { "-2.000", kit::Json(-2) },
        { "18446744073709551615", kit::Json(18446744073709551615u) },
        { "18446744073709551616", kit::Json("18446744073709551616") },
        { "-9223372036854775809", kit::Json("-9223372036854775809") },
        { "123456789012345678901234567890.00", kit::Json("123456789012345678901234567890") },
        { "1.5", kit::Json(1.5) },
        { "1e2", kit::Json(100.0) },
        { "0.10", kit::Json(0.1) },
    };
    for (auto& c : cases) {
        auto parsed = kit::parseJson(std::string("[") + c.text + "]");
        ASSERT_TRUE(parsed.ok()) << c.text;
        EXPECT_EQ((*parsed)[0], c.expected) << c.text;
        // Json compares numbers by value across types, so 1.0 read as a double would still equal
        // 1u; the type has to be checked apart.
        EXPECT_EQ((*parsed)[0].type(), c.expected.type()) << c.text;
    }
}

TEST(JsonNumbers, WhatIsNotJsonIsStillAnError)
{
    for (const char* bad : { "", "[1,", "{\"a\":1} x", "1e400", "[01]", "{\"a\" 1}" })
        EXPECT_FALSE(kit::parseJson(bad).ok()) << bad;
    auto nested = kit::parseJson(R"({"a":[1,{"b":2.0,"c":"t"}],"d":null})");
    ASSERT_TRUE(nested.ok());
    EXPECT_EQ(*nested, kit::Json::parse(R"({"a":[1,{"b":2,"c":"t"}],"d":null})"));
}

// The parser writes the process locale's decimal point into a number's text; a comma must not cut a
// number short.
TEST(JsonNumbers, WholeNumbersReadTheSameUnderADecimalCommaLocale)
{
    // Copied, because a later setlocale call may overwrite the string it returned.
    std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    // A failed setlocale changes nothing, so skipping here needs no restoring.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    auto parsed = kit::parseJson("[2.75, 2.0, 18446744073709551616.00, 0.5e1]");
    // Restored before the first assertion: a failing ASSERT_TRUE returns at once and would leave
    // the comma to later tests in the process.
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(*parsed, kit::Json::parse(R"([2.75, 2, "18446744073709551616", 5.0])"));
    EXPECT_TRUE((*parsed)[0].is_number_float());
}

}
