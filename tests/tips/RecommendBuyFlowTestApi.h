#pragma once

#include "tips/RecommendBuyFlow.h"

// The rule of the buy flow the tests check as a table: what a tap on a tip decides.
class RecommendBuyFlowTestApi {
public:
    static RecommendBuyFlow::Decision decide(const ResRecommendDetail& tip, long raceStatus, const ResUserSession* session)
    {
        return RecommendBuyFlow::decide(tip, raceStatus, session);
    }
};
