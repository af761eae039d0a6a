#include "service/requests/ReqChangeUserName.h"

ParamDictionary ReqChangeUserName::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(m_userName, "username");
    return parameters;
}
