/*
 * Splits a time into UTC fields with the reentrant gmtime_r and prints them with its own English
 * names, so no locale is consulted.
 */
#include "standin/HttpDate.h"

#include <cstdio>

namespace standin {

std::string HttpDate::format(std::time_t seconds)
{
    static constexpr const char* days[] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
    static constexpr const char* months[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    std::tm parts {};
    // Fails when the year overflows an int; the caller then gets an empty string.
    if (!::gmtime_r(&seconds, &parts))
        return {};
    char text[32];
    // tm_year counts from 1900 and tm_mon from 0: 94 and 10 print as "Nov 1994".
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[parts.tm_wday % 7], parts.tm_mday, months[parts.tm_mon % 12],
        parts.tm_year + 1900, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

std::string HttpDate::now()
{
    return format(std::time(nullptr));
}

} // namespace standin
