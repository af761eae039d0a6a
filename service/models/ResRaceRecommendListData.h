#pragma once

#include "service/models/ResPagedList.h"
#include "service/models/ResRecommendDetail.h"

// A page of tips: of a match, posted or bought by the user, or posted by another user.
class ResRaceRecommendListData : public ResPagedList<ResRaceRecommendListData, ResRecommendDetail> {
public:
    static constexpr const char* listKey = "jingcai";
    static constexpr const char* listName = "recommends";

    const ModelList<ResRecommendDetail>& recommends() const { return m_list; }
    ModelList<ResRecommendDetail>& recommends() { return m_list; }
    void setRecommends(ModelList<ResRecommendDetail> recommends) { m_list = std::move(recommends); }
};
