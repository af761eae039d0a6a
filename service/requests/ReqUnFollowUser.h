#pragma once

#include "service/requests/ReqFollowUser.h"

// Stops following a user.
class ReqUnFollowUser : public ReqFollowUser {
public:
    std::optional<std::string> method() const override { return "user/unfollow"; }
};
