#include "service/requests/ReqLogout.h"

#include "kit/base/RunLoop.h"
#include "service/NetworkManager.h"

ParamDictionary ReqLogout::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(NetworkManager::manager().deviceToken().value_or(""), "device_id");
    return parameters;
}

kit::Result<std::any> ReqLogout::resultForAnswer(kit::JsonDocument&& answer)
{
    kit::RunLoop::main().post([] { NetworkManager::manager().setSession(nullptr); });
    return BaseGetRequestion::resultForAnswer(std::move(answer));
}
