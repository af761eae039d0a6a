/*
 * Adds the post's id to the base parameters, for ReqNewsReport too.
 */
#include "service/requests/ReqNewsBlock.h"

ParamDictionary ReqNewsBlock::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(m_newsId, "dongtai_id");
    return parameters;
}
