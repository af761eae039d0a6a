// The password cipher, the string digests and the date helpers.
#include "service/AES128.h"
#include "service/DateHelpers.h"
#include "service/StringDigests.h"
#include "tests/support/PlatformTest.h"

#include "kit/base/Base64.h"

namespace {

// Holds three groups of helpers to worked answers: text to Base64 cipher text, text to hex digest,
// and dates to parts, moved dates or display text. The cipher and digest tests call the helpers
// directly. The date tests run in a platform fixture, because "today" comes from a clock the test
// sets and days are cut by the calendar's default time zone. Where a test has a table, each row is
// one input with its expected answer, and a failed check prints the row's input.
const std::string Key = "1234567890123456";

TEST(AES128, EncryptsZeroPaddedBlocksToBase64)
{
    struct Case {
        const char* text;
        const char* expected;
        // Size once the Base64 is decoded, in blocks of 16 bytes. A text that already fills its
        // block gets one more: 5 bytes give 16, 16 bytes give 32, and empty text still gives 16.
        size_t cipherBytes;
    } cases[] = {
        { "hello", "GpEyaQjZIJS8Sv31SOtqQQ==", 16 },
        { "1234567890abcdef", "LGxS1acibP5aCz0U9Qt4Cgvvlfo9lMTgGV99gVLVtko=", 32 },
        { "", "dXzNDNxckOrb7uz2ON0AAA==", 16 },
        { "密码", "6fH8ufwOmAgIZ4Ah8jYEjA==", 16 },
        { "p@ss word!", "GrMr0ndlRcts6Gc7QMEmpQ==", 16 },
    };
    for (auto& c : cases) {
        auto cipher = AES128::AES128Encrypt(c.text, Key);
        ASSERT_TRUE(cipher) << c.text;
        EXPECT_EQ(*cipher, c.expected) << c.text;
        EXPECT_EQ(kit::base64Decode(*cipher)->size(), c.cipherBytes) << c.text;
        EXPECT_EQ(AES128::AES128Encrypt(c.text, Key), cipher) << "the IV is fixed";
    }
}

TEST(AES128, RefusesKeysThatAreNot16Characters)
{
    EXPECT_FALSE(AES128::AES128Encrypt("x", std::nullopt));
    EXPECT_FALSE(AES128::AES128Encrypt("x", std::string("123456789012345")));
    EXPECT_FALSE(AES128::AES128Encrypt("x", std::string("12345678901234567")));
    EXPECT_FALSE(AES128::validKey(std::string("")));
    EXPECT_TRUE(AES128::validKey(Key));
    // Sixteen characters, more than sixteen bytes: the first sixteen bytes serve.
    EXPECT_TRUE(AES128::validKey(std::string("密码密码密码密码密码密码密码密码")));
    // Encryption has to accept the same keys as validKey(). This one is 16 characters but 48 bytes
    // in UTF-8, so a check on the byte count would refuse it.
    EXPECT_TRUE(AES128::AES128Encrypt("x", std::string("密码密码密码密码密码密码密码密码")));
}

TEST(StringDigests, LowerCaseHexOverUtf8)
{
    EXPECT_EQ(md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(sha1("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(md5("中文密码"), "3d4acf94adca8562b4990599b15488de");
    EXPECT_EQ(sha1("中文密码"), "3799f56a545e07f764c4254773b6ebc1da9e0205");
}

class DateHelpersTest : public testsupport::PlatformTest { };

// Under the fixture's default zone these parts are read as UTC; the first check of PartsAndStarts
// pins that down with the seconds of a known instant.
kit::Date utc(long y, long mo, long d, long h = 0, long mi = 0, long s = 0)
{
    return DateHelpers::dateWithYear(y, mo, d, h, mi, s);
}

TEST_F(DateHelpersTest, PartsAndStarts)
{
    // A leap day with a time of day, so that the 29-day month and the dropping of hours, minutes
    // and seconds both show.
    auto date = utc(2024, 2, 29, 13, 45, 10);
    EXPECT_EQ(date.seconds, 1709214310);
    EXPECT_EQ(DateHelpers::year(date), 2024);
    EXPECT_EQ(DateHelpers::month(date), 2);
    EXPECT_EQ(DateHelpers::dayOfMonth(date), 29);
    EXPECT_EQ(DateHelpers::daysInMonth(date), 29);
    EXPECT_EQ(DateHelpers::daysInMonth(utc(2023, 2, 10)), 28);
    EXPECT_EQ(DateHelpers::beginningOfDay(date), utc(2024, 2, 29));
    EXPECT_EQ(DateHelpers::beginningOfMonth(date), utc(2024, 2, 1));
    EXPECT_EQ(DateHelpers::beginningOfYear(date), utc(2024, 1, 1));
    EXPECT_EQ(DateHelpers::stringWithFormat(date, "MMMM"), "February");
    EXPECT_EQ(DateHelpers::stringWithFormat(date, "yyyy/MM/dd HH:mm"), "2024/02/29 13:45");
}

TEST_F(DateHelpersTest, MovingClampsToShorterMonths)
{
    struct Case {
        kit::Date from;
        long years, months;
        kit::Date expected;
    } cases[] = {
        { utc(2024, 5, 31, 8), 0, -3, utc(2024, 2, 29, 8) },
        { utc(2023, 5, 31), 0, -3, utc(2023, 2, 28) },
        { utc(2024, 1, 31), 0, 1, utc(2024, 2, 29) },
        { utc(2024, 2, 29), 1, 0, utc(2025, 2, 28) },
        { utc(2024, 3, 15, 9, 30), 100, 0, utc(2124, 3, 15, 9, 30) },
        { utc(2024, 12, 31), 0, 2, utc(2025, 2, 28) },
    };
    for (auto& c : cases) {
        // A row moves by years or by months, not both: with a non-zero `years` its `months` is not
        // used.
        auto moved = c.years ? DateHelpers::yearsSince(c.from, c.years) : DateHelpers::monthsSince(c.from, c.months);
        EXPECT_EQ(moved, c.expected) << c.from.seconds << " " << c.years << " " << c.months;
    }
    // One week and one day make 8 days, so 1 January becomes 9 January, and the last three ones
    // give 01:01:01.
    EXPECT_EQ(DateHelpers::advance(utc(2024, 1, 1), 0, 0, 1, 1, 1, 1, 1), utc(2024, 1, 9, 1, 1, 1));
}

TEST_F(DateHelpersTest, APostTimeShowsTheHourTodayAndTheDayBefore)
{
    // "Today" is 15 June 2024 from here on. A time later that day than the clock's noon still
    // counts as today, and another year's 15 June shows as a date without its year.
    clock->set(utc(2024, 6, 15, 12).seconds);
    const struct {
        std::optional<kit::Date> time;
        const char* expected;
    } cases[] = {
        { utc(2024, 6, 15, 0, 5), "00:05" },
        { utc(2024, 6, 15, 23, 59, 59), "23:59" },
        { utc(2024, 6, 14, 23, 59, 59), "06/14" },
        { utc(2023, 6, 15, 12), "06/15" },
        { std::nullopt, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateHelpers::postTimeText(c.time), c.expected) << (c.time ? c.time->seconds : -1);
}

TEST_F(DateHelpersTest, ComparisonsAreChained)
{
    clock->set(utc(2024, 6, 15, 12).seconds);
    EXPECT_TRUE(DateHelpers::isToday(utc(2024, 6, 15)));
    EXPECT_TRUE(DateHelpers::isToday(utc(2024, 6, 15, 23, 59, 59)));
    // Same day and month, other year: a comparison of the day alone would take this for today.
    EXPECT_FALSE(DateHelpers::isToday(utc(2023, 6, 15, 12)));
    EXPECT_FALSE(DateHelpers::isToday(utc(2024, 6, 16)));
    EXPECT_FALSE(DateHelpers::sameMonth(utc(2024, 6, 1), utc(2023, 6, 1)));
    EXPECT_TRUE(DateHelpers::sameMonth(utc(2024, 6, 1), utc(2024, 6, 30, 23)));
    EXPECT_TRUE(DateHelpers::sameYear(utc(2024, 1, 1), utc(2024, 12, 31, 23, 59, 59)));

    // The day is the calendar day where the user is.
    kit::Calendar::setDefaultTimeZone("Asia/Shanghai");
    // Noon on 15 June falls on 15 June in Shanghai whether it is read as UTC or as local time.
    clock->set(utc(2024, 6, 15, 12).seconds);
    // 1718380800 is 16:00 UTC on 14 June, which is midnight in Shanghai (UTC+8). One second either
    // side of it separates today from yesterday, though both are 14 June in UTC.
    EXPECT_TRUE(DateHelpers::isToday(kit::Date::fromSeconds(1718380800 + 1))); // 00:00:01 in Shanghai
    EXPECT_FALSE(DateHelpers::isToday(kit::Date::fromSeconds(1718380800 - 1)));
}

}
