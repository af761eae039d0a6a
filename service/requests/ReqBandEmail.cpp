#include "service/requests/ReqBandEmail.h"

#include "service/requests/PasswordField.h"

ParamDictionary ReqBandEmail::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(m_email, "email");
    parameters.setObject(m_verifyCode, "code");
    parameters.setObject(PasswordField::encrypted(m_password), "password");
    return parameters;
}
