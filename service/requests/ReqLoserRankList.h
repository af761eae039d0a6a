#pragma once

#include "service/requests/ReqPrefessionalRankList.h"

// The losers' ranking of one period, asked for as the professional one.
class ReqLoserRankList : public ReqPrefessionalRankList {
public:
    std::optional<std::string> method() const override { return "paihang/mingdeng"; }
};
