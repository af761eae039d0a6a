#pragma once

#include "service/requests/CodePasswordRequestion.h"
#include "service/requests/ReqResetPasswordGetVerifyCode.h"

// Sets a new password with the reset verify code. The result is the answer dictionary.
class ReqResetPassword : public CodePasswordRequestion<ReqResetPasswordGetVerifyCode> {
public:
    ParamDictionary parameters() const override;
};
