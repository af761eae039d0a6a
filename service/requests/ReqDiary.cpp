/*
 * Adds at most one choice of day to the paging parameters; with neither set, they go out
 * unchanged.
 */
#include "service/requests/ReqDiary.h"

#include "service/DateHelpers.h"

ParamDictionary ReqDiary::parameters() const
{
    auto parameters = ReqPageData::parameters();
    // A set date is ignored while m_last is true. Otherwise 5 March 2024 in a Gregorian calendar
    // goes out as "20240305".
    if (m_last)
        parameters.setObject(1, "last");
    else if (m_date)
        parameters.setObject(DateHelpers::stringWithFormat(*m_date, "yyyyMMdd"), "day");
    return parameters;
}
