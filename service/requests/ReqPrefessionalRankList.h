#pragma once

#include "service/models/ResRankList.h"
#include "service/requests/ModelRequestion.h"
#include "service/requests/ReqPageData.h"

// The professional ranking of one period: exactly one of "week", "month", "quarter" is sent as 1.
class ReqPrefessionalRankList : public ModelRequestion<ReqPageData, ResRankList> {
public:
    std::optional<std::string> method() const override { return "paihang/zhuanjia"; }
    ParamDictionary parameters() const override;

    // The period: 1 the month, 2 the quarter, any other value the week.
    long index() const { return m_index; }
    void setIndex(long index) { m_index = index; }

private:
    long m_index = 0;
};
