#pragma once

#include "kit/base/Date.h"

#include <optional>
#include <string>

// Calendar helpers on dates, all in the device's current calendar, time zone and locale (so "day" is
// the calendar day where the user is). Pure functions of their inputs; safe on any thread.
class DateHelpers {
public:
    // The date written with a date pattern ("MMMM"); none when the pattern is rejected.
    static std::optional<std::string> stringWithFormat(kit::Date, const std::string& pattern);
    // The date of those components; the fields are normalised (month 13 is January of the next year).
    static kit::Date dateWithYear(long year, long month, long day, long hour, long minute, long second);

    static kit::Date beginningOfDay(kit::Date);
    static kit::Date beginningOfMonth(kit::Date);
    static kit::Date beginningOfYear(kit::Date);

    static long year(kit::Date);
    static long month(kit::Date);
    static long dayOfMonth(kit::Date);
    static long daysInMonth(kit::Date);

    // Adds all amounts at once as one set of calendar components; a day past the end of a shorter
    // month becomes its last day.
    static kit::Date advance(kit::Date, long years, long months, long weeks, long days, long hours, long minutes, long seconds);
    static kit::Date monthsSince(kit::Date, long months);
    static kit::Date yearsSince(kit::Date, long years);

    static bool sameYear(kit::Date, kit::Date other);
    static bool sameMonth(kit::Date, kit::Date other);
    static bool sameDay(kit::Date, kit::Date other);
    static bool isToday(kit::Date);

    // A post's, a comment's or a message's time: "HH:mm" today, else "MM/dd"; empty for none.
    static std::string postTimeText(const std::optional<kit::Date>&);
};
