/*
 * Sends the push choice as "push_on_fav", whether on or off.
 */
#include "service/requests/ReqUserSettings.h"

ParamDictionary ReqUserSettings::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(m_isPushOnFav, "push_on_fav");
    return parameters;
}
