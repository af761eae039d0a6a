#pragma once

#include "service/BaseGetRequestion.h"
#include "service/models/ResCanChargeRecommend.h"
#include "service/requests/ModelRequestion.h"

// Asks whether the user may put a price on tips ("can_shoufei").
class ReqCanChargeRecommend : public ModelRequestion<BaseGetRequestion, ResCanChargeRecommend> {
public:
    std::optional<std::string> method() const override { return "jingcai/can_shoufei"; }
};
