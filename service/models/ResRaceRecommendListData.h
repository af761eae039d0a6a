#pragma once

#include "service/models/ResPageData.h"
#include "service/models/ResRecommendDetail.h"

// A page of tips: of a match, posted or bought by the user, or posted by another user.
class ResRaceRecommendListData : public ResponseModel<ResRaceRecommendListData, ResPageData> {
public:
    const ModelList<ResRecommendDetail>& recommends() const { return m_recommends; }
    ModelList<ResRecommendDetail>& recommends() { return m_recommends; }
    void setRecommends(ModelList<ResRecommendDetail> recommends) { m_recommends = std::move(recommends); }

protected:
    void readDictionary(const kit::Json&) override;
    void describe(ModelDescription&) const override;

    ModelList<ResRecommendDetail> m_recommends;
};
