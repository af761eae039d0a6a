#include "service/requests/ReqRevokeToken.h"

#include "service/NetworkManager.h"
#include "service/models/ResUserSession.h"

ParamDictionary ReqRevokeToken::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    if (auto& session = NetworkManager::manager().session())
        parameters.setObject(session->secret(), "secret");
    return parameters;
}

kit::Result<std::any> ReqRevokeToken::resultForAnswer(kit::JsonDocument&& answer)
{
    // An answer without a new token renews nothing: it is unreadable, and the session keeps the
    // access data it has rather than losing its token and renewal secret. A new token without a new
    // secret or expiry keeps the session's.
    auto* access = BaseResponse::find(answer.root(), "access");
    std::optional<std::string> token;
    if (BaseResponse::isDictionary(access))
        BaseResponse::readText(*access, "token", token);
    if (!token)
        return unreadableAnswer();
    std::optional<std::string> secret;
    BaseResponse::readText(*access, "secret", secret);
    std::optional<double> expires;
    if (auto* value = BaseResponse::find(*access, "expires"))
        expires = BaseResponse::doubleValue(*value);
    m_access = { token, secret, expires };
    return BaseGetRequestion::resultForAnswer(std::move(answer));
}

void ReqRevokeToken::didSucceed()
{
    NetworkManager::manager().updateSession([this](ResUserSession& session) {
        session.setToken(m_access.token);
        if (m_access.expires)
            session.setExpires(kit::Date::fromSeconds(*m_access.expires));
        if (m_access.secret)
            session.setSecret(m_access.secret);
    });
}
