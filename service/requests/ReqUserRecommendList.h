#pragma once

#include "service/requests/ReqMyPostRecommendList.h"

// The tips another user posted: the same list as one's own, naming the user.
class ReqUserRecommendList : public ReqMyPostRecommendList {
public:
    ParamDictionary parameters() const override;

    const std::optional<std::string>& userId() const { return m_userId; }
    void setUserId(std::optional<std::string> userId) { m_userId = std::move(userId); }

private:
    std::optional<std::string> m_userId;
};
