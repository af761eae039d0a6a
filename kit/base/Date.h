#pragma once

#include <compare>
#include <optional>
#include <string>

namespace kit {

// An instant: seconds since 1970-01-01 00:00:00 UTC, with fractions.
struct Date {
    double seconds = 0;

    static Date now(); // on the current Clock
    static Date fromSeconds(double s) { return Date { s }; }
    Date addingSeconds(double s) const { return Date { seconds + s }; }
    auto operator<=>(const Date&) const = default;
};

// Calendar fields; unset fields take no part in building or adding.
struct DateComponents {
    std::optional<long> year, month, week, day, hour, minute, second;
    std::optional<long> weekday; // 1 = Sunday .. 7 = Saturday (read only)
};

// A Gregorian calendar in a time zone and a locale, backed by ICU. Calendar::current() uses the
// device's time zone and the locale of the app's language (Localization), so that month and day
// names read in the language of the app's texts, unless a test pinned either.
class Calendar {
public:
    Calendar(std::string timeZoneId, std::string localeId);
    static Calendar current();

    // Pins the time zone ("Asia/Shanghai", "UTC") or the locale ("en_US", "zh_CN") of current();
    // an empty text restores the device's zone or the app's language.
    static void setDefaultTimeZone(const std::string& id);
    static void setDefaultLocale(const std::string& id);
    static std::string defaultTimeZone();
    static std::string defaultLocale();

    const std::string& timeZone() const { return m_timeZone; }
    const std::string& locale() const { return m_locale; }

    DateComponents components(Date) const;
    // The date with the given fields (missing ones: year 1970, month 1, day 1, time 0); none when
    // the calendar cannot build it.
    std::optional<Date> date(const DateComponents&) const;
    // Adds all the given fields at once, largest first; a day past the end of a shorter month is
    // clamped to its last day (31 May - 3 months = 28/29 February).
    Date adding(Date, const DateComponents& delta) const;

    Date startOfDay(Date) const;
    Date startOfMonth(Date) const;
    Date startOfYear(Date) const;
    int daysInMonth(Date) const;

    // Formats with a date pattern ("yyyy/MM/dd HH:mm", "MMMM"); none for a pattern ICU rejects.
    std::optional<std::string> format(Date, const std::string& pattern) const;

private:
    std::string m_timeZone;
    std::string m_locale;
};

}
