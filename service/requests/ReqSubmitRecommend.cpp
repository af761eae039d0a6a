/*
 * Builds the form of a tip from the fields set on the request and, after a success, decides from
 * the answer's model whether the session and the tips lists need renewing.
 */
#include "service/requests/ReqSubmitRecommend.h"

#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"

ParamDictionary ReqSubmitRecommend::parameters() const
{
    auto parameters = BasePostRequestion::parameters();
    parameters.setObject(m_raceId, "race_id");
    parameters.setObject(m_type, "type");
    parameters.setObject(m_pankouData, "pankou");
    parameters.setObject(m_spData, "peilv");
    parameters.setObject(m_yazhu, "yazhu");
    parameters.setObject(m_yazhuCoin, "yazhu_coin");
    parameters.setObject(!m_isChargeFree, "shoufei");
    if (!m_isChargeFree)
        parameters.setObject(m_chargeCoin, "shoufei_coin");
    parameters.setObject(m_reason, "reason");
    return parameters;
}

void ReqSubmitRecommend::didSucceedWithModel(const std::shared_ptr<ResSubmitRecommend>& model)
{
    // An answer with the new odds posted nothing.
    if (model && model->hasRaceStart())
        return;
    // A null model gets here as well and counts as posted, since only a model with a race start
    // returns above.
    NetworkManager::manager().refreshSession();
    postNotice(NotificationRefreshRaceRecommendList);
}
