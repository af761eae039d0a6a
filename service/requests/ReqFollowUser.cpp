/*
 * Sends the user to follow under the key "follow_id", beside the base parameters.
 */
#include "service/requests/ReqFollowUser.h"

ParamDictionary ReqFollowUser::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(m_userId, "follow_id");
    return parameters;
}
