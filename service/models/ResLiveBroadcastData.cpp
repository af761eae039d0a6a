#include "service/models/ResLiveBroadcastData.h"

#include "service/models/ModelDescription.h"

#include <nlohmann/json.hpp>

void ResLiveBroadcastData::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    readText(dictionary, "mt", m_mt);
    auto* rows = find(dictionary, "rs");
    if (!rows || !rows->isArray() || rows->empty())
        return;
    m_races.emplace();
    m_finishedRaces.emplace();
    for (auto& row : *rows) {
        auto race = ResRaceLive::initWithDictionary(row);
        if (!race)
            continue;
        auto* status = find(row, "status");
        bool finished = status && status->isString() && (status->text() == "-1" || status->text() == "全");
        (finished ? *m_finishedRaces : *m_races).push_back(std::move(race));
    }
}

void ResLiveBroadcastData::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("mt", m_mt);
    description.add("races", m_races);
    description.add("finishedRaces", m_finishedRaces);
}
