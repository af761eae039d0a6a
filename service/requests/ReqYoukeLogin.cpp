#include "service/requests/ReqYoukeLogin.h"

#include "kit/base/RunLoop.h"
#include "service/NetworkManager.h"
#include "service/models/ResUserSession.h"

ParamDictionary ReqYoukeLogin::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(m_uuid, "uuid");
    return parameters;
}

kit::Result<std::any> ReqYoukeLogin::responseObjectForResponse(const kit::HttpResponse& response, const kit::Bytes& data)
{
    auto result = BaseGetRequestion::responseObjectForResponse(response, data);
    if (!result)
        return result;
    auto session = ResUserSession::initWithDictionary(answerObject(*result));
    kit::RunLoop::main().post([session] { NetworkManager::manager().setSession(session); });
    return std::any(session);
}
