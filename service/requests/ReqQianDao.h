#pragma once

#include "service/BaseGetRequestion.h"
#include "service/models/ResQianDao.h"
#include "service/requests/ModelRequestion.h"

// The daily check-in. The answer says whether the check-in was made now ("qiandao" 1) and gives the
// new coin balance ("coin").
class ReqQianDao : public ModelRequestion<BaseGetRequestion, ResQianDao> {
public:
    std::optional<std::string> method() const override { return "user/qiandao"; }
};
