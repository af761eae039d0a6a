/*
 * Builds the password change's parameters from the base ones and both passwords.
 */
#include "service/requests/ReqChangePassword.h"

#include "service/requests/PasswordField.h"

ParamDictionary ReqChangePassword::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    // Encrypts at the time of building; the fields keep the clear text, which passwordFields()
    // needs for the check before sending.
    parameters.setObject(PasswordField::encrypted(m_oldPassword), "old_password");
    parameters.setObject(PasswordField::encrypted(m_nPassword), "new_password");
    return parameters;
}
