/*
 * Turns one live feed answer into its marker and two lists of matches. Both ways of reading meet
 * in readDictionary(): with m_reading set, rows go through the kept records, otherwise each row is
 * built anew. The overload taking a Reading sets that pointer just for the call, and the one
 * taking LiveRaceRecords makes a Reading and passes it on.
 */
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
    // From here on both lists exist, even if all rows end up in one of them and the other stays
    // empty.
    m_races.emplace();
    m_finishedRaces.emplace();
    for (auto& row : *rows) {
        std::shared_ptr<ResRaceLive> race;
        bool finished = false;
        if (m_reading) {
            // The finished test is handed over as a function, and its result comes back together
            // with the record.
            auto read = m_reading->record(row, isFinishedRow);
            race = std::move(read.record);
            finished = read.finished;
        } else {
            race = ResRaceLive::initWithDictionary(row);
            finished = race && isFinishedRow(row);
        }
        // A row that gave no record is dropped, so the lists hold no null entries and can be
        // shorter than "rs".
        if (!race)
            continue;
        (finished ? *m_finishedRaces : *m_races).push_back(std::move(race));
    }
}

bool ResLiveBroadcastData::isFinishedRow(const kit::JsonValue& row)
{
    auto* status = find(row, "status");
    // The type is checked before the text is compared; a row without a status counts as running.
    return status && status->isString() && (status->text() == "-1" || status->text() == "全");
}

std::shared_ptr<ResLiveBroadcastData> ResLiveBroadcastData::initWithDictionary(const kit::JsonValue& dictionary, LiveRaceRecords& records)
{
    // Lives just for this call, so the model must not keep a pointer to it.
    LiveRaceRecords::Reading reading(records);
    return initWithDictionary(dictionary, reading);
}

std::shared_ptr<ResLiveBroadcastData> ResLiveBroadcastData::initWithDictionary(const kit::JsonValue& dictionary, LiveRaceRecords::Reading& reading)
{
    if (!isDictionary(&dictionary))
        return nullptr;
    auto model = std::make_shared<ResLiveBroadcastData>();
    MemberIndex index(dictionary);
    // Set before readDictionary(), which chooses its path by it, and cleared afterwards, because
    // the model can outlive the caller's reading.
    model->m_reading = &reading;
    model->readDictionary(dictionary);
    model->m_reading = nullptr;
    return model;
}

void ResLiveBroadcastData::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("mt", m_mt);
    description.add("races", m_races);
    description.add("finishedRaces", m_finishedRaces);
}
