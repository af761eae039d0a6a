#include "service/requests/ReqBuyRecommend.h"

ParamDictionary ReqBuyRecommend::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(m_recommendId, "jingcai_id");
    return parameters;
}
