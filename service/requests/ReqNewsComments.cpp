/*
 * Adds the post's id to the paging parameters of ReqPageData.
 */
#include "service/requests/ReqNewsComments.h"

ParamDictionary ReqNewsComments::parameters() const
{
    auto parameters = ReqPageData::parameters();
    parameters.setObject(m_newsId, "dongtai_id");
    return parameters;
}
