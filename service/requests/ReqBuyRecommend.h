#pragma once

#include "service/BaseGetRequestion.h"

// Buys a tip with the user's coins. The result is the answer dictionary; too few coins come back as
// the business error "JINGCAI_NOT_ENOUGH_COIN".
class ReqBuyRecommend : public BaseGetRequestion {
public:
    std::optional<std::string> method() const override { return "jingcai/buy"; }
    ParamDictionary parameters() const override;

    // The tip.
    const std::optional<std::string>& recommendId() const { return m_recommendId; }
    void setRecommendId(std::optional<std::string> recommendId) { m_recommendId = std::move(recommendId); }

private:
    std::optional<std::string> m_recommendId;
};
