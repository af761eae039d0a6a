/*
 * Names the user, for this list and for ReqUserFollowerList.
 */
#include "service/requests/ReqUserFollowedList.h"

ParamDictionary ReqUserFollowedList::parameters() const
{
    auto parameters = ReqPageData::parameters();
    parameters.setObject(m_userId, "user_id");
    return parameters;
}
