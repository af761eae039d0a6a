// The typed formatter with arguments and formats outside the ordinary.
#include "kit/base/Format.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Shared by the tables of two tests. The expected text is a std::string because one row expects a
// single NUL byte, which a C string would end at.
struct Case {
    const char* format;
    std::vector<kit::FormatArg> args;
    std::string expected;
};

TEST(FormatLimits, IntegerConversionsOfNumbersPastTheRangeSaturate)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN becomes 0. 9223372036854775807.0 rounds up to 2^63 as a double, one past the signed
    // range, so it saturates too. "%u" of 2^32 keeps its value: cut to 32 bits it would print 0.
    const Case cases[] = {
        { "%d", { nan }, "0" },
        { "%d", { inf }, "9223372036854775807" },
        { "%d", { -inf }, "-9223372036854775808" },
        { "%ld", { 1e300 }, "9223372036854775807" },
        { "%lld", { -1e19 }, "-9223372036854775808" },
        { "%d", { 9223372036854775807.0 }, "9223372036854775807" },
        { "%x", { 1e300 }, "ffffffffffffffff" },
        { "%lu", { 18446744073709551616.0 }, "18446744073709551615" },
        { "%x", { nan }, "0" },
        { "%u", { 4294967296.0 }, "4294967296" },
        { "%c", { nan }, std::string(1, '\0') },
        { "%c", { 65.9 }, "A" },
    };
    for (auto& c : cases)
        EXPECT_EQ(kit::format(c.format, c.args), c.expected) << c.format;
}

TEST(FormatLimits, HugeWidthsAndPrecisionsAreBoundedNotThrown)
{
    const char* formats[] = {
        "%99999999999999999999d",
        "%.99999999999999999999f",
        "%99999999999999999999@",
        "%.99999999999999999999@",
        "%1$99999999999999999999.99999999999999999999x",
    };
    for (const char* f : formats) {
        std::string out;
        ASSERT_NO_THROW(out = kit::format(f, { 7 })) << f;
        EXPECT_LE(out.size(), 8192u) << f;
        // The bound may cut the padding or the digits after the point, but not the value itself.
        EXPECT_NE(out.find('7'), std::string::npos) << f;
    }
    // A width that parses without overflow is bounded as well: 5000 becomes 4096.
    EXPECT_EQ(kit::format("%5000d", { 1 }).size(), 4096u);
}

TEST(FormatLimits, UnknownConversionsUseNoArgumentAndPositionsAreChecked)
{
    // An unknown conversion is copied with its flags and width and leaves the arguments alone, so
    // in the first row "%@" still gets "a". A position past the last argument prints nothing.
    const Case cases[] = {
        { "%n %@", { "a" }, "%n a" },
        { "%y%@|%k%@", { "a", "b" }, "%ya|%kb" },
        { "%-5n%d", { 3 }, "%-5n3" },
        { "%2$@ %3$@", { "a", "b" }, "b " },
        { "%18446744073709551617$@|", { "a" }, "|" }, // 2^64 + 1 wrapped to position 1
        { "%99999999999999999999999$@|", { "a" }, "|" },
        { "%1$@ %1$@", { "x" }, "x x" },
    };
    for (auto& c : cases)
        EXPECT_EQ(kit::format(c.format, c.args), c.expected) << c.format;
}

}
