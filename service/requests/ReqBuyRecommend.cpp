#include "service/requests/ReqBuyRecommend.h"

ParamDictionary ReqBuyRecommend::parameters() const
{
    auto parameters = ModelRequestion::parameters();
    parameters.setObject(m_recommendId, "jingcai_id");
    return parameters;
}
