#pragma once

#include "service/BaseGetRequestion.h"
#include "service/models/ResLiveBroadcastData.h"
#include "service/requests/ModelRequestion.h"

// The live-score feed: every live match for the marker "0", or only what changed since the marker
// of the previous answer.
class ReqLiveBroadcast : public ModelRequestion<BaseGetRequestion, ResLiveBroadcastData> {
public:
    std::optional<std::string> method() const override { return "score"; }
    std::string apiVersion() const override { return "v3/"; }
    ParamDictionary parameters() const override;

    // The change marker of the previous answer; none for a full load.
    const std::optional<std::string>& mt() const { return m_mt; }
    void setMt(std::optional<std::string> mt) { m_mt = std::move(mt); }

private:
    std::optional<std::string> m_mt;
};
