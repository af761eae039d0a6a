/*
 * Asks for the users someone follows, as a ResUserCircleList. ReqUserFollowerList derives from it
 * and changes only the method, so a change to the parameters here reaches both lists.
 */
#pragma once

#include "service/models/ResUserCircleList.h"
#include "service/requests/ModelRequestion.h"
#include "service/requests/ReqPageData.h"

// The users whom a user follows.
class ReqUserFollowedList : public ModelRequestion<ReqPageData, ResUserCircleList> {
public:
    std::optional<std::string> method() const override { return "user/following"; }
    ParamDictionary parameters() const override;

    const std::optional<std::string>& userId() const { return m_userId; }
    void setUserId(std::optional<std::string> userId) { m_userId = std::move(userId); }

private:
    std::optional<std::string> m_userId;
};
