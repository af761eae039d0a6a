/*
 * Reads one snapshot of an odds history and turns its seconds of play into a match minute. Absent
 * or non-integer values leave the trend and minute as they were.
 */
#include "service/models/ResPanKouDataBase.h"

#include "service/models/ModelDescription.h"

void ResPanKouDataBase::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    readTime(dictionary, "add_time", m_addTime, TimeShift::EightHoursBack);
    if (auto* trend = find(dictionary, "trend")) {
        // Checked first so that m_hasTrend is set only for a real number; a sent 0 counts as a
        // trend.
        if (integerValue(*trend)) {
            readInteger(trend, m_trend);
            m_hasTrend = true;
        }
    }
    if (auto* seconds = find(dictionary, "passed_sec")) {
        if (auto value = integerValue(*seconds))
            m_status = matchMinute(*value);
    }
}

void ResPanKouDataBase::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("addTime", m_addTime);
    description.add("status", m_status);
    description.add("trend", m_trend);
}

double ResPanKouDataBase::matchMinute(long long seconds)
{
    // Whole division would give 0 for 59 seconds, and a minute of 0 is not shown.
    if (seconds >= 1 && seconds <= 59)
        return 1;
    if (seconds <= 7200)
        return static_cast<double>(seconds / 60);
    return 0;
}
