#include "kit/base/Date.h"
#include "tests/support/PlatformTest.h"

namespace {

class DateTest : public testsupport::PlatformTest {
protected:
    kit::Date at(long y, long mo, long d, long h = 0, long mi = 0, long s = 0)
    {
        return *cal.date({ .year = y, .month = mo, .day = d, .hour = h, .minute = mi, .second = s });
    }
    std::string text(kit::Date d) { return *cal.format(d, "yyyy/MM/dd HH:mm:ss"); }
    kit::Calendar cal = kit::Calendar("UTC", "en_US");
};

TEST_F(DateTest, AddingClampsToTheEndOfShorterMonths)
{
    struct Case {
        kit::Date from;
        kit::DateComponents delta;
        const char* expected;
    } cases[] = {
        { at(2026, 5, 31, 10, 30), { .month = -3 }, "2026/02/28 10:30:00" },
        { at(2024, 5, 31), { .month = -3 }, "2024/02/29 00:00:00" },
        { at(2024, 2, 29, 12), { .year = 1 }, "2025/02/28 12:00:00" },
        { at(2026, 1, 31), { .month = 1 }, "2026/02/28 00:00:00" },
        { at(2026, 12, 14, 8), { .year = 100 }, "2126/12/14 08:00:00" },
        { at(2026, 12, 31, 23, 59, 59), { .second = 1 }, "2027/01/01 00:00:00" },
        { at(2026, 3, 1), { .week = 1, .day = -1, .hour = 2 }, "2026/03/07 02:00:00" },
    };
    for (auto& c : cases)
        EXPECT_EQ(text(cal.adding(c.from, c.delta)), c.expected);
}

TEST_F(DateTest, StartsAndLengthsOfPeriods)
{
    auto d = at(2024, 2, 17, 13, 45, 12);
    EXPECT_EQ(text(cal.startOfDay(d)), "2024/02/17 00:00:00");
    EXPECT_EQ(text(cal.startOfMonth(d)), "2024/02/01 00:00:00");
    EXPECT_EQ(text(cal.startOfYear(d)), "2024/01/01 00:00:00");
    EXPECT_EQ(cal.daysInMonth(d), 29);
    EXPECT_EQ(cal.daysInMonth(at(2023, 2, 1)), 28);
    EXPECT_EQ(cal.daysInMonth(at(2023, 12, 1)), 31);
    auto c = cal.components(d);
    EXPECT_EQ(*c.year, 2024);
    EXPECT_EQ(*c.month, 2);
    EXPECT_EQ(*c.day, 17);
    EXPECT_EQ(*c.weekday, 7); // a Saturday
}

TEST_F(DateTest, TimeZoneDecidesTheCalendarDay)
{
    // 2026-12-14 20:00 UTC is already the 15th in Shanghai.
    auto instant = at(2026, 12, 14, 20);
    kit::Calendar shanghai("Asia/Shanghai", "zh_CN");
    EXPECT_EQ(*shanghai.format(instant, "yyyyMMdd HH"), "20261215 04");
    EXPECT_EQ(*cal.format(instant, "yyyyMMdd HH"), "20261214 20");
    EXPECT_EQ(shanghai.startOfDay(instant).seconds, at(2026, 12, 14, 16).seconds);

    kit::Calendar::setDefaultTimeZone("Asia/Shanghai");
    EXPECT_EQ(kit::Calendar::current().timeZone(), "Asia/Shanghai");
}

TEST_F(DateTest, PatternsAndMonthNames)
{
    auto d = at(2026, 3, 5, 7, 9);
    EXPECT_EQ(*cal.format(d, "MMMM"), "March");
    EXPECT_EQ(*kit::Calendar("UTC", "zh_CN").format(d, "MMMM"), "三月");
    EXPECT_EQ(*cal.format(d, "HH"), "07");
    EXPECT_EQ(*cal.format(d, "mm"), "09");
    EXPECT_EQ(*cal.format(d, "dd"), "05");
    EXPECT_EQ(*cal.format(d, "yyyyMMdd"), "20260305");
}

TEST_F(DateTest, NowComesFromTheInstalledClock)
{
    EXPECT_DOUBLE_EQ(kit::Date::now().seconds, 1'700'000'000.0);
    advance(2.5);
    EXPECT_DOUBLE_EQ(kit::Date::now().seconds, 1'700'000'002.5);
}

}
