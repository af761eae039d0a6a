#include "service/requests/ReqYoukeLogin.h"

ParamDictionary ReqYoukeLogin::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(m_uuid, "uuid");
    return parameters;
}
