#pragma once

#include "service/BaseGetRequestion.h"

// Renames the logged-in user (the forced rename of a generated user name). The result is the answer
// dictionary. A rename the server took goes into the session, which is stored, and the screens
// showing the user hear of it ("NotificationPhotoDidUpdated"), on the main thread before the
// handlers run, whether or not the card that sent it is still there; without a session nothing
// changes and nothing is posted.
class ReqChangeUserName : public BaseGetRequestion {
public:
    std::optional<std::string> method() const override { return "user/change_username"; }
    ParamDictionary parameters() const override;

    const std::optional<std::string>& userName() const { return m_userName; }
    void setUserName(std::optional<std::string> userName) { m_userName = std::move(userName); }

protected:
    // The session's new name and its notice.
    void didSucceed() override;

private:
    std::optional<std::string> m_userName;
};
