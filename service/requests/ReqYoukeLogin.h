#pragma once

#include "service/BaseGetRequestion.h"
#include "service/requests/SessionRequestion.h"

// Logs the guest account of this device in by its UUID. The result is the new ResUserSession,
// made current before the handlers run.
class ReqYoukeLogin : public SessionRequestion<BaseGetRequestion> {
public:
    std::optional<std::string> method() const override { return "user/login_by_uuid"; }
    ParamDictionary parameters() const override;

    const std::optional<std::string>& uuid() const { return m_uuid; }
    void setUuid(std::optional<std::string> uuid) { m_uuid = std::move(uuid); }

    // The error text of the server's last failure answer, as the server sent it (the error handed to
    // the failure handler carries the translation of a business error's key). Main thread: set by
    // the failure step before the failure handler runs.
    const std::optional<std::string>& serverErrorText() const { return m_serverErrorText; }
    kit::Error errorFilter(const kit::Error&) const override;

private:
    std::optional<std::string> m_uuid;
    mutable std::optional<std::string> m_serverErrorText;
};
