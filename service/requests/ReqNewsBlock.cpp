#include "service/requests/ReqNewsBlock.h"

#include "kit/base/NotificationCenter.h"
#include "kit/base/RunLoop.h"
#include "service/ServiceNotifications.h"

ParamDictionary ReqNewsBlock::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(m_newsId, "dongtai_id");
    return parameters;
}

kit::Result<std::any> ReqNewsBlock::resultForAnswer(kit::JsonDocument&& answer)
{
    auto result = BaseGetRequestion::resultForAnswer(std::move(answer));
    if (result)
        kit::RunLoop::main().post([] { kit::NotificationCenter::defaultCenter().post(NotificationRefreshNewsDeleted); });
    return result;
}
