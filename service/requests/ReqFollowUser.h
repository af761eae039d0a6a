#pragma once

#include "service/BaseGetRequestion.h"

// Follows a user. The result is the answer dictionary.
class ReqFollowUser : public BaseGetRequestion {
public:
    std::optional<std::string> method() const override { return "user/follow"; }
    ParamDictionary parameters() const override;

    // The user to follow.
    const std::optional<std::string>& userId() const { return m_userId; }
    void setUserId(std::optional<std::string> userId) { m_userId = std::move(userId); }

private:
    std::optional<std::string> m_userId;
};
