#pragma once

#include "service/BaseGetRequestion.h"
#include "service/models/ResRaceBuyAnalysis.h"
#include "service/requests/ModelRequestion.h"

// Pays coins to open a match's analysis. The result says whether the analysis is open now
// ("can_view") and the new coin balance ("coin"). An analysis opened sets the session's balance to
// that coin count (when the answer has one) and stores it, then has the match detail reload
// ("NotificationRefreshRaceDetail"), on the main thread before the handlers run, whether or not the
// screen that sent it is still there; one not opened changes nothing.
class ReqRaceBuyAnalysis : public ModelRequestion<BaseGetRequestion, ResRaceBuyAnalysis> {
public:
    std::optional<std::string> method() const override { return "race/buy"; }
    ParamDictionary parameters() const override;

    const std::optional<std::string>& raceId() const { return m_raceId; }
    void setRaceId(std::optional<std::string> raceId) { m_raceId = std::move(raceId); }

protected:
    void didSucceedWithModel(const std::shared_ptr<ResRaceBuyAnalysis>&) override;

private:
    std::optional<std::string> m_raceId;
};
