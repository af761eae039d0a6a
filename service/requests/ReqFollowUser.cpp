#include "service/requests/ReqFollowUser.h"

#include "kit/base/NotificationCenter.h"
#include "kit/base/RunLoop.h"
#include "service/ServiceNotifications.h"

ParamDictionary ReqFollowUser::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(m_userId, "follow_id");
    return parameters;
}

kit::Result<std::any> ReqFollowUser::resultForAnswer(kit::JsonDocument&& answer)
{
    auto result = BaseGetRequestion::resultForAnswer(std::move(answer));
    if (result)
        kit::RunLoop::main().post([] { kit::NotificationCenter::defaultCenter().post(NotificationRefreshFollowStatusChanged); });
    return result;
}
