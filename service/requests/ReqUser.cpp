/*
 * Adds the wanted user's id to the inherited GET parameters.
 */
#include "service/requests/ReqUser.h"

ParamDictionary ReqUser::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(m_userId, "user_id");
    return parameters;
}
