#include "service/models/ResLiveBroadcastData.h"

#include "service/models/LiveRaceRecords.h"
#include "service/models/ModelDescription.h"

#include <nlohmann/json.hpp>

#include <optional>

void ResLiveBroadcastData::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    readText(dictionary, "mt", m_mt);
    auto* rows = find(dictionary, "rs");
    if (!rows || !rows->isArray() || rows->empty())
        return;
    m_races.emplace();
    m_finishedRaces.emplace();
    std::optional<LiveRaceRecords::Reading> reading;
    if (m_records)
        reading.emplace(*m_records);
    for (auto& row : *rows) {
        auto race = reading ? reading->record(row) : ResRaceLive::initWithDictionary(row);
        if (!race)
            continue;
        auto* status = find(row, "status");
        bool finished = status && status->isString() && (status->text() == "-1" || status->text() == "全");
        (finished ? *m_finishedRaces : *m_races).push_back(std::move(race));
    }
}

std::shared_ptr<ResLiveBroadcastData> ResLiveBroadcastData::initWithDictionary(const kit::JsonValue& dictionary, LiveRaceRecords& records)
{
    if (!isDictionary(&dictionary))
        return nullptr;
    auto model = std::make_shared<ResLiveBroadcastData>();
    MemberIndex index(dictionary);
    model->m_records = &records;
    model->readDictionary(dictionary);
    model->m_records = nullptr;
    return model;
}

void ResLiveBroadcastData::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("mt", m_mt);
    description.add("races", m_races);
    description.add("finishedRaces", m_finishedRaces);
}
