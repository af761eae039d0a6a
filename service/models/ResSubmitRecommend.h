#pragma once

#include "service/models/BaseResponse.h"
#include "service/models/ResPanKou.h"

#include <memory>

// The answer to posting a tip. When the odds moved since the form was filled, the service posts
// nothing and sends the match's current odds record under "race_start"; otherwise the tip was
// posted.
class ResSubmitRecommend : public ResponseModel<ResSubmitRecommend> {
public:
    // The new odds record; none when the tip was posted.
    const std::shared_ptr<ResPanKou>& raceStart() const { return m_raceStart; }
    void setRaceStart(std::shared_ptr<ResPanKou> raceStart) { m_raceStart = std::move(raceStart); }
    // Whether the answer names the key at all (an odds record that cannot be read still means the
    // odds moved).
    bool hasRaceStart() const { return m_hasRaceStart; }

protected:
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    std::shared_ptr<ResPanKou> m_raceStart;
    bool m_hasRaceStart = false;
};
