#pragma once

#include "service/BaseGetRequestion.h"

// Asks whether the user may put a price on tips. The result is the answer dictionary, whose flag
// "can_shoufei" answers.
class ReqCanChargeRecommend : public BaseGetRequestion {
public:
    std::optional<std::string> method() const override { return "jingcai/can_shoufei"; }
};
