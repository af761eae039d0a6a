#pragma once

#include "service/BaseGetRequestion.h"

// Pays coins to open a match's analysis. The result is the answer dictionary: "can_view" and, when
// that is true, the new coin balance "coin".
class ReqRaceBuyAnalysis : public BaseGetRequestion {
public:
    std::optional<std::string> method() const override { return "race/buy"; }
    ParamDictionary parameters() const override;

    const std::optional<std::string>& raceId() const { return m_raceId; }
    void setRaceId(std::optional<std::string> raceId) { m_raceId = std::move(raceId); }

private:
    std::optional<std::string> m_raceId;
};
