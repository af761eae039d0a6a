/*
 * Fetches one user's profile as a ResUser. The id is read when the parameters are built, so it has
 * to be set before the call is made.
 */
#pragma once

#include "service/BaseGetRequestion.h"
#include "service/models/ResUser.h"
#include "service/requests/ModelRequestion.h"

// Another user's profile.
class ReqUser : public ModelRequestion<BaseGetRequestion, ResUser> {
public:
    std::optional<std::string> method() const override { return "user/info"; }
    ParamDictionary parameters() const override;

    const std::optional<std::string>& userId() const { return m_userId; }
    void setUserId(std::optional<std::string> userId) { m_userId = std::move(userId); }

private:
    std::optional<std::string> m_userId;
};
