/*
 * Sends the change marker and builds the model from the answer, reusing kept records: knownTexts()
 * begins a reading for the parse, and modelForAnswer() then uses it up.
 */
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
    // Drops a reading left over from an earlier answer, so that modelForAnswer() cannot take it
    // for this one's.
    m_reading.reset();
    if (!m_records)
        return nullptr;
    m_reading.emplace(*m_records);
    // Points into m_reading, so it is valid only until the next reset.
    return &*m_reading;
}

kit::Result<std::shared_ptr<ResLiveBroadcastData>> ReqLiveBroadcast::modelForAnswer(const kit::JsonValue& answer)
{
    std::shared_ptr<ResLiveBroadcastData> model;
    if (!m_records) {
        model = ResLiveBroadcastData::initWithDictionary(answer);
    } else if (!m_reading) {
        // A document parsed without the reading: one of its own.
        model = ResLiveBroadcastData::initWithDictionary(answer, *m_records);
    } else {
        model = ResLiveBroadcastData::initWithDictionary(answer, *m_reading);
        m_reading.reset();
    }
    if (model)
        model->setTicket(m_ticket);
    return model;
}
