/*
 * Adds the code and new password to the code request's parameters.
 */
#include "service/requests/ReqResetPassword.h"

ParamDictionary ReqResetPassword::parameters() const
{
    auto parameters = ReqResetPasswordGetVerifyCode::parameters();
    addCodeAndPassword(parameters);
    return parameters;
}
