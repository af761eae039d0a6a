/*
 * Asks for the user's posted tips page by page; ReqMyBuyRecommendList inherits all but the
 * operation name.
 */
#pragma once

#include "service/models/ResRaceRecommendListData.h"
#include "service/requests/ModelRequestion.h"
#include "service/requests/ReqPageData.h"

// The tips the logged-in user posted.
class ReqMyPostRecommendList : public ModelRequestion<ReqPageData, ResRaceRecommendListData> {
public:
    std::optional<std::string> method() const override { return "user/jingcai"; }
};
