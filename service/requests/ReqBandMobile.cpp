/*
 * Builds the binding's parameters: the base ones, the number, then the code and the encrypted
 * password.
 */
#include "service/requests/ReqBandMobile.h"

ParamDictionary ReqBandMobile::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(m_mobile, "mobile");
    addCodeAndPassword(parameters);
    return parameters;
}
