#pragma once

#include "service/requests/ReqUserFollowedList.h"

// The followers of a user.
class ReqUserFollowerList : public ReqUserFollowedList {
public:
    std::optional<std::string> method() const override { return "user/followers"; }
};
