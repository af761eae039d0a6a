#pragma once

#include "kit/base/Date.h"
#include "service/models/ResDiaryData.h"
#include "service/requests/ModelRequestion.h"
#include "service/requests/ReqPageData.h"

// The matches of one day: the latest finished day ("last"), a chosen day, or, with neither, the
// matches about to begin.
class ReqDiary : public ModelRequestion<ReqPageData, ResDiaryData> {
public:
    std::optional<std::string> method() const override { return "diary"; }
    std::string apiVersion() const override { return "v3/"; }
    // "last" = 1 wins over the day, which is written "yyyyMMdd" in the device's calendar and zone.
    ParamDictionary parameters() const override;

    bool last() const { return m_last; }
    void setLast(bool last) { m_last = last; }
    const std::optional<kit::Date>& date() const { return m_date; }
    void setDate(std::optional<kit::Date> date) { m_date = date; }

private:
    bool m_last = false;
    std::optional<kit::Date> m_date;
};
