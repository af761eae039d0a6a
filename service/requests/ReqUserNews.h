/*
 * Narrows ReqHotNews to one author: it has its own method and adds the user id, while the rest
 * comes from the base class.
 */
#pragma once

#include "service/requests/ReqHotNews.h"

// The news posts of one user.
class ReqUserNews : public ReqHotNews {
public:
    std::optional<std::string> method() const override { return "user/dongtai"; }
    ParamDictionary parameters() const override;

    const std::optional<std::string>& userId() const { return m_userId; }
    void setUserId(std::optional<std::string> userId) { m_userId = std::move(userId); }

private:
    std::optional<std::string> m_userId;
};
