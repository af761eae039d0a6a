#pragma once

#include "service/requests/ReqMyPostRecommendList.h"

// The tips the logged-in user bought.
class ReqMyBuyRecommendList : public ReqMyPostRecommendList {
public:
    std::optional<std::string> method() const override { return "user/jingcai/buy_list"; }
};
