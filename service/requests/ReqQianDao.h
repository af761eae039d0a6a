#pragma once

#include "service/BaseGetRequestion.h"

// The daily check-in. The result is the answer dictionary: "qiandao" (1 when the check-in was made
// now) and the new coin balance "coin".
class ReqQianDao : public BaseGetRequestion {
public:
    std::optional<std::string> method() const override { return "user/qiandao"; }
};
