#pragma once

#include "service/requests/ReqHotNews.h"

// The news posts of the users whom the logged-in user follows.
class ReqMyFollowerNews : public ReqHotNews {
public:
    std::optional<std::string> method() const override { return "dongtai/explore"; }
};
