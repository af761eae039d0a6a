#pragma once

#include "service/requests/ReqGetVerifyCode.h"

// Asks the server to send a password-reset verify code to a mobile number.
class ReqResetPasswordGetVerifyCode : public ReqGetVerifyCode {
public:
    std::optional<std::string> method() const override { return "user/reset_password"; }
    std::string apiVersion() const override { return "v1/"; }
};
