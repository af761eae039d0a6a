/*
 * Answers calendar questions about dates by asking kit::Calendar::current() on each call, so
 * nothing is cached between calls. The comparisons build on each other: isToday() goes through
 * sameDay(), sameMonth() and sameYear(), which compare the starts of the periods. The month and
 * year shifts both go through advance().
 */
#include "service/DateHelpers.h"

std::optional<std::string> DateHelpers::stringWithFormat(kit::Date date, const std::string& pattern)
{
    return kit::Calendar::current().format(date, pattern);
}

kit::Date DateHelpers::dateWithYear(long year, long month, long day, long hour, long minute, long second)
{
    kit::DateComponents components { .year = year, .month = month, .day = day, .hour = hour, .minute = minute, .second = second };
    // Components the calendar cannot turn into a date give a default-constructed kit::Date, with
    // no other sign of the failure.
    return kit::Calendar::current().date(components).value_or(kit::Date {});
}

kit::Date DateHelpers::beginningOfDay(kit::Date date)
{
    return kit::Calendar::current().startOfDay(date);
}

kit::Date DateHelpers::beginningOfMonth(kit::Date date)
{
    return kit::Calendar::current().startOfMonth(date);
}

kit::Date DateHelpers::beginningOfYear(kit::Date date)
{
    return kit::Calendar::current().startOfYear(date);
}

long DateHelpers::year(kit::Date date)
{
    return kit::Calendar::current().components(date).year.value_or(0);
}

long DateHelpers::month(kit::Date date)
{
    // Months count from 1, so 0 can only mean that the calendar gave no month.
    return kit::Calendar::current().components(date).month.value_or(0);
}

long DateHelpers::dayOfMonth(kit::Date date)
{
    return kit::Calendar::current().components(date).day.value_or(0);
}

long DateHelpers::daysInMonth(kit::Date date)
{
    return kit::Calendar::current().daysInMonth(date);
}

kit::Date DateHelpers::advance(kit::Date date, long years, long months, long weeks, long days, long hours, long minutes, long seconds)
{
    kit::DateComponents delta { .year = years, .month = months, .week = weeks, .day = days, .hour = hours, .minute = minutes, .second = seconds };
    return kit::Calendar::current().adding(date, delta);
}

kit::Date DateHelpers::monthsSince(kit::Date date, long months)
{
    // Shift from the original date, not step by step: 31 January plus 2 is 31 March, but plus 1
    // twice passes through the end of February and lands on that day of March.
    return advance(date, 0, months, 0, 0, 0, 0, 0);
}

kit::Date DateHelpers::yearsSince(kit::Date date, long years)
{
    return advance(date, years, 0, 0, 0, 0, 0, 0);
}

bool DateHelpers::sameYear(kit::Date date, kit::Date other)
{
    return beginningOfYear(date) == beginningOfYear(other);
}

bool DateHelpers::sameMonth(kit::Date date, kit::Date other)
{
    return sameYear(date, other) && beginningOfMonth(date) == beginningOfMonth(other);
}

bool DateHelpers::sameDay(kit::Date date, kit::Date other)
{
    return sameMonth(date, other) && beginningOfDay(date) == beginningOfDay(other);
}

bool DateHelpers::isToday(kit::Date date)
{
    return sameDay(date, kit::Date::now());
}

std::string DateHelpers::postTimeText(const std::optional<kit::Date>& time)
{
    if (!time)
        return {};
    // A post from today at 14:05 gives "14:05", one from 3 March of any year "03/03".
    return stringWithFormat(*time, isToday(*time) ? "HH:mm" : "MM/dd").value_or("");
}
