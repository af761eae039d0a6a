#pragma once

#include "service/models/ResPageData.h"
#include "service/models/ResRace.h"

// A page of the matches of one day, with the day chosen and today's date as the service gives them
// ("yyyyMMdd" texts, read in the device's calendar; none when they do not match).
class ResDiaryData : public ResponseModel<ResDiaryData, ResPageData> {
public:
    const std::optional<kit::Date>& selectedDay() const { return m_selectedDay; }
    void setSelectedDay(std::optional<kit::Date> selectedDay) { m_selectedDay = std::move(selectedDay); }
    const std::optional<kit::Date>& todayDate() const { return m_todayDate; }
    void setTodayDate(std::optional<kit::Date> todayDate) { m_todayDate = std::move(todayDate); }
    const std::optional<std::string>& selectedStatus() const { return m_selectedStatus; }
    void setSelectedStatus(std::optional<std::string> selectedStatus) { m_selectedStatus = std::move(selectedStatus); }
    const ModelList<ResRace>& races() const { return m_races; }
    ModelList<ResRace>& races() { return m_races; }
    void setRaces(ModelList<ResRace> races) { m_races = std::move(races); }

protected:
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    std::optional<kit::Date> m_selectedDay;
    std::optional<kit::Date> m_todayDate;
    std::optional<std::string> m_selectedStatus;
    ModelList<ResRace> m_races;
};
