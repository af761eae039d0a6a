#include "service/requests/ReqLiveBroadcast.h"

ParamDictionary ReqLiveBroadcast::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(m_mt.value_or("0"), "mt");
    return parameters;
}
