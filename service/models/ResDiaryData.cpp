/*
 * Reads one day's page: the page fields, the two days, the status text and then the matches. The
 * chosen day and today's date come from separate keys, and neither is derived from the other or
 * from the device's clock.
 */
#include "service/models/ResDiaryData.h"

#include "service/models/ModelDescription.h"

void ResDiaryData::readDictionary(const kit::JsonValue& dictionary)
{
    ResPageData::readDictionary(dictionary);
    readDay(dictionary, "selected_day", m_selectedDay);
    readDay(dictionary, "today_date", m_todayDate);
    readText(dictionary, "selected_status", m_selectedStatus);
    readList(dictionary, "races", m_races);
}

void ResDiaryData::describe(ModelDescription& description) const
{
    ResPageData::describe(description);
    description.add("selectedDay", m_selectedDay);
    description.add("todayDate", m_todayDate);
    description.add("selectedStatus", m_selectedStatus);
    description.add("races", m_races);
}
