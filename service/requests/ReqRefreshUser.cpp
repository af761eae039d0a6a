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
    kit::RunLoop::main().post([session] {
        auto& manager = NetworkManager::manager();
        if (auto& current = manager.session()) {
            session->setToken(current->token());
            session->setSecret(current->secret());
            session->setExpires(current->expires());
        } else {
            session->setToken(std::nullopt);
            session->setSecret(std::nullopt);
            session->setExpires(kit::Date {});
        }
        manager.setSession(session);
    });
    return std::any(session);
}
