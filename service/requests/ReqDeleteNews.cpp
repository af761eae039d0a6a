/*
 * Adds the id of the post to delete to the base parameters.
 */
#include "service/requests/ReqDeleteNews.h"

ParamDictionary ReqDeleteNews::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(m_newsId, "dongtai_id");
    return parameters;
}
