#include "service/requests/ReqRefreshUser.h"

#include "kit/base/RunLoop.h"
#include "service/NetworkManager.h"

kit::Result<std::shared_ptr<ResUserSession>> ReqRefreshUser::modelForAnswer(const kit::JsonValue& answer)
{
    auto result = ModelRequestion::modelForAnswer(answer);
    if (!result || !result.value())
        return result;
    // The access data is taken from the current session on the main thread, where the session lives;
    // the decoding thread never reads it.
    // A refresh renews the session it was sent for: when that user has logged out (or another has
    // logged in) while the call ran, the answer is dropped rather than logging the user back in
    // without an access token.
    kit::RunLoop::main().post([session = result.value()] {
        auto& manager = NetworkManager::manager();
        auto& current = manager.session();
        if (!current || current->userId() != session->userId())
            return;
        session->setToken(current->token());
        session->setSecret(current->secret());
        session->setExpires(current->expires());
        manager.setSession(session);
    });
    return result;
}
