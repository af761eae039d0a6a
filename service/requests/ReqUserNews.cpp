/*
 * Adds the author's id to the parameters of ReqHotNews.
 */
#include "service/requests/ReqUserNews.h"

ParamDictionary ReqUserNews::parameters() const
{
    auto parameters = ReqHotNews::parameters();
    parameters.setObject(m_userId, "user_id");
    return parameters;
}
