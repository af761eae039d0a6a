#include "service/requests/ReqDeleteNews.h"

#include "kit/base/NotificationCenter.h"
#include "kit/base/RunLoop.h"
#include "service/ServiceNotifications.h"

ParamDictionary ReqDeleteNews::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(m_newsId, "dongtai_id");
    return parameters;
}

kit::Result<std::any> ReqDeleteNews::resultForAnswer(kit::JsonDocument&& answer)
{
    auto result = BaseGetRequestion::resultForAnswer(std::move(answer));
    if (result)
        kit::RunLoop::main().post([] { kit::NotificationCenter::defaultCenter().post(NotificationRefreshNewsDeleted); });
    return result;
}
