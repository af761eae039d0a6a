#include "service/requests/ReqRevokeToken.h"

#include "kit/base/RunLoop.h"
#include "service/NetworkManager.h"
#include "service/models/ResUserSession.h"

ParamDictionary ReqRevokeToken::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    if (auto& session = NetworkManager::manager().session())
        parameters.setObject(session->secret(), "secret");
    return parameters;
}

kit::Result<std::any> ReqRevokeToken::responseObjectForResponse(const kit::HttpResponse& response, const kit::Bytes& data)
{
    auto result = BaseGetRequestion::responseObjectForResponse(response, data);
    if (!result)
        return result;
    std::optional<std::string> token;
    std::optional<std::string> secret;
    double expires = 0;
    if (auto* access = BaseResponse::find(*answerObject(*result), "access")) {
        BaseResponse::readText(*access, "token", token);
        BaseResponse::readText(*access, "secret", secret);
        BaseResponse::readDouble(*access, "expires", expires);
    }
    kit::RunLoop::main().post([token, secret, expires] {
        auto& manager = NetworkManager::manager();
        auto& session = manager.session();
        if (!session)
            return;
        session->setToken(token);
        session->setExpires(kit::Date::fromSeconds(expires));
        session->setSecret(secret);
        manager.storeSession();
    });
    return result;
}
