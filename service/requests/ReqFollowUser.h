#pragma once

#include "service/BaseGetRequestion.h"
#include "service/ServiceNotifications.h"

// Follows a user. The result is the answer dictionary. A follow (or, in ReqUnFollowUser, an unfollow)
// the server took tells the lists ("NotificationRefreshFollowStatusChanged", posted on the main
// thread before the handlers run), whether or not the screen that sent it is still there.
class ReqFollowUser : public BaseGetRequestion {
public:
    std::optional<std::string> method() const override { return "user/follow"; }
    ParamDictionary parameters() const override;

    // The user to follow.
    const std::optional<std::string>& userId() const { return m_userId; }
    void setUserId(std::optional<std::string> userId) { m_userId = std::move(userId); }

protected:
    // The follow lists' reload.
    void didSucceed() override { postNotice(NotificationRefreshFollowStatusChanged); }

private:
    std::optional<std::string> m_userId;
};
