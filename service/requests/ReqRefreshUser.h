#pragma once

#include "service/BaseGetRequestion.h"

// Reloads the logged-in user. The result is a new ResUserSession that keeps the current session's
// token, secret and expiry and is made current before the handlers run.
class ReqRefreshUser : public BaseGetRequestion {
public:
    std::optional<std::string> method() const override { return "user"; }
    kit::Result<std::any> responseObjectForResponse(const kit::HttpResponse&, const kit::Bytes& data) override;
};
