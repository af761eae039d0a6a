/*
 * Reads the answer to a posted tip and describes it. "race_start" is looked up once, and that
 * pointer feeds both the presence flag and the odds record.
 */
#include "service/models/ResSubmitRecommend.h"

#include "service/models/ModelDescription.h"

void ResSubmitRecommend::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    const kit::JsonValue* raceStart = find(dictionary, "race_start");
    m_hasRaceStart = raceStart != nullptr;
    readModel(raceStart, m_raceStart);
}

void ResSubmitRecommend::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("raceStart", m_raceStart);
    description.add("hasRaceStart", m_hasRaceStart);
}
