#include "service/requests/ReqRefreshUser.h"

#include "service/NetworkManager.h"

void ReqRefreshUser::didSucceedWithModel(const std::shared_ptr<ResUserSession>& session)
{
    // A refresh renews the session it was sent for: when that user has logged out (or another has
    // logged in) while the call ran, the answer is dropped rather than logging the user back in
    // without an access token.
    auto& manager = NetworkManager::manager();
    auto& current = manager.session();
    if (!session || !current || current->userId() != session->userId())
        return;
    session->setToken(current->token());
    session->setSecret(current->secret());
    session->setExpires(current->expires());
    manager.setSession(session);
}
