/*
 * Sends the match id and, once the analysis is open, updates the session's balance and announces
 * the change.
 */
#include "service/requests/ReqRaceBuyAnalysis.h"

#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResUserSession.h"

ParamDictionary ReqRaceBuyAnalysis::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(m_raceId, "race_id");
    return parameters;
}

void ReqRaceBuyAnalysis::didSucceedWithModel(const std::shared_ptr<ResRaceBuyAnalysis>& model)
{
    if (!model || !model->canView())
        return;
    if (auto coin = model->coin())
        NetworkManager::manager().updateSession([coin = *coin](ResUserSession& session) { session.setCoin(coin); });
    // Comes after the balance update, so that the reload is asked for with the new count already
    // set; it is posted even when the answer has no coin.
    postNotice(NotificationRefreshRaceDetail);
}
