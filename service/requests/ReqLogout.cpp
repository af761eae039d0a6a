/*
 * Reads the device token from the shared NetworkManager when the parameters are built, and clears
 * that manager's session on success.
 */
#include "service/requests/ReqLogout.h"

#include "service/NetworkManager.h"

ParamDictionary ReqLogout::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(NetworkManager::manager().deviceToken().value_or(""), "device_id");
    return parameters;
}

void ReqLogout::didSucceed()
{
    NetworkManager::manager().setSession(nullptr);
}
