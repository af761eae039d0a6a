/*
 * Fetches the tips on one match in pages, with the match's id read when the parameters are built.
 */
#pragma once

#include "service/models/ResRaceRecommendListData.h"
#include "service/requests/ModelRequestion.h"
#include "service/requests/ReqPageData.h"

// The tips posted on a match.
class ReqRaceRecommendList : public ModelRequestion<ReqPageData, ResRaceRecommendListData> {
public:
    // The answer has the same model as the user's own tips in ReqMyPostRecommendList, under
    // another operation.
    std::optional<std::string> method() const override { return "jingcai/list"; }
    ParamDictionary parameters() const override;

    const std::optional<std::string>& raceId() const { return m_raceId; }
    void setRaceId(std::optional<std::string> raceId) { m_raceId = std::move(raceId); }

private:
    std::optional<std::string> m_raceId;
};
