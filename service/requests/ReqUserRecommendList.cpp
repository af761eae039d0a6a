/*
 * Adds the user id to the parameters of ReqMyPostRecommendList, whose method stays.
 */
#include "service/requests/ReqUserRecommendList.h"

ParamDictionary ReqUserRecommendList::parameters() const
{
    auto parameters = ReqMyPostRecommendList::parameters();
    parameters.setObject(m_userId, "user_id");
    return parameters;
}
