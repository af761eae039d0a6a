#include "service/requests/ReqFavRace.h"

#include "kit/base/NotificationCenter.h"
#include "kit/base/RunLoop.h"
#include "service/ServiceNotifications.h"

ParamDictionary ReqFavRace::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(m_raceId, "race_id");
    return parameters;
}

kit::Result<std::any> ReqFavRace::resultForAnswer(kit::JsonDocument&& answer)
{
    auto result = BaseGetRequestion::resultForAnswer(std::move(answer));
    if (result)
        kit::RunLoop::main().post([] { kit::NotificationCenter::defaultCenter().post(NotificationRefreshFavStatus); });
    return result;
}
