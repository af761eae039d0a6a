/*
 * Checks calendar arithmetic, formatting and the clock behind the current time. Most tests build
 * an instant with at and read it back with text, both through one UTC calendar, so the machine's
 * own zone and language play no part. The numeric patterns are compared with what ICU itself
 * writes. The last test moves the installed clock by hand.
 */
#include "kit/base/Date.h"
#include "tests/support/PlatformTest.h"

#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <string>

namespace {

class DateTest : public testsupport::PlatformTest {
protected:
    // Dereferences the result unchecked, so the parts must form a date the calendar accepts.
    kit::Date at(long y, long mo, long d, long h = 0, long mi = 0, long s = 0)
    {
        return *cal.date({ .year = y, .month = mo, .day = d, .hour = h, .minute = mi, .second = s });
    }
    std::string text(kit::Date d) { return *cal.format(d, "yyyy/MM/dd HH:mm:ss"); }
    // English names and UTC are fixed here, as the expected texts are written for them.
    kit::Calendar cal = kit::Calendar("UTC", "en_US");
};

TEST_F(DateTest, AddingClampsToTheEndOfShorterMonths)
{
    // A day the target month lacks becomes its last day: three months before 31 May is 28
    // February, or the 29th in 2024. Mixed parts add up: a week less a day plus two hours takes 1
    // March to 7 March, 02:00.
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
    // Weekdays count from Sunday as 1.
    EXPECT_EQ(*c.weekday, 7); // a Saturday
}

TEST_F(DateTest, TimeZoneDecidesTheCalendarDay)
{
    // 2026-12-14 20:00 UTC is already the 15th in Shanghai.
    auto instant = at(2026, 12, 14, 20);
    kit::Calendar shanghai("Asia/Shanghai", "zh_CN");
    EXPECT_EQ(*shanghai.format(instant, "yyyyMMdd HH"), "20261215 04");
    EXPECT_EQ(*cal.format(instant, "yyyyMMdd HH"), "20261214 20");
    // Midnight of the 15th in Shanghai, eight hours ahead, is 16:00 UTC on the 14th.
    EXPECT_EQ(shanghai.startOfDay(instant).seconds, at(2026, 12, 14, 16).seconds);

    // The default zone is shared state, which current() picks up.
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

// Patterns of numbers only are written without building ICU's formatter: the text is ICU's, in
// every zone and locale, and patterns of anything else still go to ICU.
TEST_F(DateTest, NumericPatternsReadAsICUWritesThem)
{
    // The rows mix plain numeric patterns with ones holding literals, short fields or nothing, and
    // add other digits, fractions of a second and the ends of the year range.
    struct Case {
        const char* zone;
        const char* locale;
        const char* pattern;
        double seconds;
    } cases[] = {
        { "Asia/Shanghai", "zh_Hans", "yyyy/MM/dd HH:mm", 1797685200 },
        { "Etc/UTC", "zh_Hans", "yyyy/MM/dd HH:mm", 1797685200.999 },
        { "America/New_York", "en_US", "yyyy-MM-dd HH:mm:ss", 1710054000 }, // the hour summer time begins
        { "Europe/London", "en_GB", "HH:mm", -1.5 },
        { "UTC", "en_US", "yyyyMMdd", -62135596800 }, // the first day of year 1
        { "UTC", "en_US", "yyyy/MM/dd", -62135596801 }, // the day before it: years before 1 go to ICU
        { "UTC", "en_US", "yyyy", 253402300800 }, // year 10000 goes to ICU
        { "UTC", "ar_EG", "yyyy/MM/dd HH:mm", 1797685200 }, // Arabic-Indic digits: ICU's
        { "UTC", "zh_Hans@numbers=hanidec", "yyyy/MM/dd", 1797685200 },
        { "UTC", "en_US", "MM/dd 'at' HH:mm", 1797685200 },
        { "UTC", "zh_Hans", "yyyy年MM月dd日", 1797685200 },
        { "UTC", "en_US", "yy/M/d H:m", 1797685200 },
        { "UTC", "en_US", "", 1797685200 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.locale + " \"" + c.pattern + "\"");
        UErrorCode status = U_ZERO_ERROR;
        icu::SimpleDateFormat icuFormat(icu::UnicodeString::fromUTF8(c.pattern), icu::Locale(c.locale), status);
        // The format takes ownership of the calendar, and the calendar that of the zone, so
        // nothing is deleted here.
        icuFormat.adoptCalendar(new icu::GregorianCalendar(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(c.zone)), icu::Locale(c.locale), status));
        ASSERT_TRUE(U_SUCCESS(status));
        icu::UnicodeString written;
        // ICU counts in milliseconds, kit::Date in seconds.
        icuFormat.format(c.seconds * 1000.0, written);
        std::string expected;
        written.toUTF8String(expected);
        EXPECT_EQ(kit::Calendar(c.zone, c.locale).format(kit::Date { c.seconds }, c.pattern), expected);
    }
}

// Time moves by advance, so the test can compare to the half second without waiting.
TEST_F(DateTest, NowComesFromTheInstalledClock)
{
    EXPECT_DOUBLE_EQ(kit::Date::now().seconds, 1'700'000'000.0);
    advance(2.5);
    EXPECT_DOUBLE_EQ(kit::Date::now().seconds, 1'700'000'002.5);
}

}
