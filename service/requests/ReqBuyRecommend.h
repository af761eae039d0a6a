#pragma once

#include "service/BaseGetRequestion.h"
#include "service/models/ResRecommendBuyData.h"
#include "service/requests/ModelRequestion.h"

// Buys a tip with the user's coins. The result is the bought tip as the buyer may now read it
// (with its pick) and the new balance; too few coins come back as the business error
// "JINGCAI_NOT_ENOUGH_COIN". A purchase the server took renews the session (so the new balance
// shows everywhere), asked for on the main thread before the handlers run, whether or not the
// screen that sent it is still there.
class ReqBuyRecommend : public ModelRequestion<BaseGetRequestion, ResRecommendBuyData> {
public:
    std::optional<std::string> method() const override { return "jingcai/buy"; }
    ParamDictionary parameters() const override;

    // The tip.
    const std::optional<std::string>& recommendId() const { return m_recommendId; }
    void setRecommendId(std::optional<std::string> recommendId) { m_recommendId = std::move(recommendId); }

protected:
    void didSucceedWithModel(const std::shared_ptr<ResRecommendBuyData>&) override;

private:
    std::optional<std::string> m_recommendId;
};
