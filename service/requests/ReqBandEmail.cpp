/*
 * Builds the binding's parameters: the base ones, the address, then the code and the encrypted
 * password.
 */
#include "service/requests/ReqBandEmail.h"

ParamDictionary ReqBandEmail::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(m_email, "email");
    addCodeAndPassword(parameters);
    return parameters;
}
