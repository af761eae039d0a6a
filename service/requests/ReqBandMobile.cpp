#include "service/requests/ReqBandMobile.h"

#include "service/requests/PasswordField.h"

ParamDictionary ReqBandMobile::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(m_mobile, "mobile");
    parameters.setObject(m_verifyCode, "code");
    parameters.setObject(PasswordField::encrypted(m_password), "password");
    return parameters;
}
