/*
 * Fetches the ranking as a ResWealthList, with the parameters of ReqPageData taken over unchanged.
 */
#pragma once

#include "service/models/ResWealthList.h"
#include "service/requests/ModelRequestion.h"
#include "service/requests/ReqPageData.h"

// The wealth ranking.
class ReqWealthRankList : public ModelRequestion<ReqPageData, ResWealthList> {
public:
    std::optional<std::string> method() const override { return "paihang/caifu"; }
};
