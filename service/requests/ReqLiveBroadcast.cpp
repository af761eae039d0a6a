#include "service/requests/ReqLiveBroadcast.h"

#include "service/models/LiveRaceRecords.h"

ParamDictionary ReqLiveBroadcast::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(m_mt.value_or("0"), "mt");
    return parameters;
}

kit::Result<std::shared_ptr<ResLiveBroadcastData>> ReqLiveBroadcast::modelForAnswer(const kit::JsonValue& answer)
{
    if (!m_records)
        return ModelRequestion::modelForAnswer(answer);
    return ResLiveBroadcastData::initWithDictionary(answer, *m_records);
}
