#pragma once

#include "service/BaseGetRequestion.h"
#include "service/models/ResUserSession.h"
#include "service/requests/ModelRequestion.h"

// Reloads the logged-in user. The result is a new ResUserSession that keeps the current session's
// token, secret and expiry and is made current before the handlers run.
class ReqRefreshUser : public ModelRequestion<BaseGetRequestion, ResUserSession> {
public:
    std::optional<std::string> method() const override { return "user"; }

protected:
    void didSucceedWithModel(const std::shared_ptr<ResUserSession>&) override;
};
