/*
 * Fetches the comments on one match in pages, with the match's id read when the parameters are
 * built.
 */
#pragma once

#include "service/models/ResRaceCommentsList.h"
#include "service/requests/ModelRequestion.h"
#include "service/requests/ReqPageData.h"

// The comments on a match.
class ReqRaceComments : public ModelRequestion<ReqPageData, ResRaceCommentsList> {
public:
    // ReqPostRaceComment has the same operation name but derives from the POST base.
    std::optional<std::string> method() const override { return "race/comment"; }
    ParamDictionary parameters() const override;

    const std::optional<std::string>& raceId() const { return m_raceId; }
    void setRaceId(std::optional<std::string> raceId) { m_raceId = std::move(raceId); }

private:
    std::optional<std::string> m_raceId;
};
