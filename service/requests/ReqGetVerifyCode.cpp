/*
 * Adds the mobile number that is to receive the code to the base parameters.
 */
#include "service/requests/ReqGetVerifyCode.h"

ParamDictionary ReqGetVerifyCode::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(m_mobile, "mobile");
    return parameters;
}
