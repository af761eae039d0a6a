#include "service/requests/ReqRefreshUser.h"

#include "kit/base/RunLoop.h"
#include "service/NetworkManager.h"
#include "service/models/ResUserSession.h"

kit::Result<std::any> ReqRefreshUser::responseObjectForResponse(const kit::HttpResponse& response, const kit::Bytes& data)
{
    auto result = BaseGetRequestion::responseObjectForResponse(response, data);
    if (!result)
        return result;
    auto session = ResUserSession::initWithDictionary(answerObject(*result));
    // The access data is taken from the current session on the main thread, where the session lives;
    // the decoding thread never reads it.
    // A refresh renews the session it was sent for: when that user has logged out (or another has
    // logged in) while the call ran, the answer is dropped rather than logging the user back in
    // without an access token.
    kit::RunLoop::main().post([session] {
        auto& manager = NetworkManager::manager();
        auto& current = manager.session();
        if (!current || current->userId() != session->userId())
            return;
        session->setToken(current->token());
        session->setSecret(current->secret());
        session->setExpires(current->expires());
        manager.setSession(session);
    });
    return std::any(session);
}
