#pragma once

#include "service/models/BaseResponse.h"
#include "service/models/ResRecommendDetail.h"

// The answer of a tip's purchase: the tip as the buyer may now read it (with its pick) and the
// buyer's new coin balance.
class ResRecommendBuyData : public ResponseModel<ResRecommendBuyData> {
public:
    const std::shared_ptr<ResRecommendDetail>& recommendDetail() const { return m_recommendDetail; }
    void setRecommendDetail(std::shared_ptr<ResRecommendDetail> tip) { m_recommendDetail = std::move(tip); }
    long coin() const { return m_coin; }
    void setCoin(long coin) { m_coin = coin; }

protected:
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    std::shared_ptr<ResRecommendDetail> m_recommendDetail;
    long m_coin = 0;
};
