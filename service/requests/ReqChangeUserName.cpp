#include "service/requests/ReqChangeUserName.h"

#include "kit/base/NotificationCenter.h"
#include "kit/base/RunLoop.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResUserSession.h"

ParamDictionary ReqChangeUserName::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(m_userName, "username");
    return parameters;
}

kit::Result<std::any> ReqChangeUserName::resultForAnswer(kit::JsonDocument&& answer)
{
    auto result = BaseGetRequestion::resultForAnswer(std::move(answer));
    if (result) {
        kit::RunLoop::main().post([userName = m_userName] {
            if (NetworkManager::manager().updateSession([&userName](ResUserSession& session) { session.setUserName(userName); }))
                kit::NotificationCenter::defaultCenter().post(NotificationPhotoDidUpdated);
        });
    }
    return result;
}
