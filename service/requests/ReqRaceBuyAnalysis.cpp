#include "service/requests/ReqRaceBuyAnalysis.h"

#include "kit/base/NotificationCenter.h"
#include "kit/base/RunLoop.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResUserSession.h"

ParamDictionary ReqRaceBuyAnalysis::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(m_raceId, "race_id");
    return parameters;
}

kit::Result<std::shared_ptr<ResRaceBuyAnalysis>> ReqRaceBuyAnalysis::modelForAnswer(const kit::JsonValue& answer)
{
    auto model = ModelRequestion::modelForAnswer(answer);
    if (!model || !model.value() || !model.value()->canView())
        return model;
    kit::RunLoop::main().post([coin = model.value()->coin()] {
        if (coin)
            NetworkManager::manager().updateSession([coin = *coin](ResUserSession& session) { session.setCoin(coin); });
        kit::NotificationCenter::defaultCenter().post(NotificationRefreshRaceDetail);
    });
    return model;
}
