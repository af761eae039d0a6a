/*
 * Asks for the whole detail of one match in a single answer, so it builds on the plain GET base
 * and not on ReqPageData.
 */
#pragma once

#include "service/BaseGetRequestion.h"
#include "service/models/ResRaceDetailData.h"
#include "service/requests/ModelRequestion.h"

// A match's detail: events, statistics, analyses, histories and odds.
class ReqRaceDetail : public ModelRequestion<BaseGetRequestion, ResRaceDetailData> {
public:
    std::optional<std::string> method() const override { return "race/view"; }
    // Overrides the version for this call alone, as ReqLiveBroadcast does for the live scores.
    std::string apiVersion() const override { return "v3/"; }
    ParamDictionary parameters() const override;

    const std::optional<std::string>& raceId() const { return m_raceId; }
    void setRaceId(std::optional<std::string> raceId) { m_raceId = std::move(raceId); }

private:
    std::optional<std::string> m_raceId;
};
