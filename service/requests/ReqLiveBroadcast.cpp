#include "service/requests/ReqLiveBroadcast.h"

#include "service/models/LiveRaceRecords.h"

ParamDictionary ReqLiveBroadcast::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(m_mt.value_or("0"), "mt");
    return parameters;
}

const kit::JsonDocument::KnownTexts* ReqLiveBroadcast::knownTexts()
{
    m_reading.reset();
    if (!m_records)
        return nullptr;
    m_reading.emplace(*m_records);
    return &*m_reading;
}

kit::Result<std::shared_ptr<ResLiveBroadcastData>> ReqLiveBroadcast::modelForAnswer(const kit::JsonValue& answer)
{
    if (!m_records)
        return ModelRequestion::modelForAnswer(answer);
    // The reading the answer was parsed with, else (a document parsed without) one of its own.
    if (!m_reading)
        return ResLiveBroadcastData::initWithDictionary(answer, *m_records);
    auto model = ResLiveBroadcastData::initWithDictionary(answer, *m_reading);
    m_reading.reset();
    return model;
}
