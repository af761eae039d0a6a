#include "service/requests/ReqResetPassword.h"

#include "service/requests/PasswordField.h"

ParamDictionary ReqResetPassword::parameters() const
{
    auto parameters = ReqResetPasswordGetVerifyCode::parameters();
    parameters.setObject(m_verifyCode, "code");
    parameters.setObject(PasswordField::encrypted(m_password), "password");
    return parameters;
}
