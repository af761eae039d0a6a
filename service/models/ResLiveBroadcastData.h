#pragma once

#include "service/models/BaseResponse.h"
#include "service/models/LiveRaceRecords.h"
#include "service/models/ResRaceLive.h"

// An answer of the live score feed: the marker to send with the next poll, and its rows split into
// running and finished matches. A row is finished when its "status" is the text "-1" or "全"; a
// numeric status counts as running. Both lists exist when the answer has rows, and neither when it
// has none.
class ResLiveBroadcastData : public ResponseModel<ResLiveBroadcastData> {
public:
    using ResponseModel::initWithDictionary;
    // The same, each row that did not change since the rows last read with `records` given the
    // record read then (see LiveRaceRecords).
    static std::shared_ptr<ResLiveBroadcastData> initWithDictionary(const kit::JsonValue& dictionary, LiveRaceRecords& records);
    // The same with a reading made before the answer was parsed with it (its rows known to the
    // parse).
    static std::shared_ptr<ResLiveBroadcastData> initWithDictionary(const kit::JsonValue& dictionary, LiveRaceRecords::Reading& reading);
    // Whether a row is a finished match.
    static bool isFinishedRow(const kit::JsonValue& row);

    const std::optional<std::string>& mt() const { return m_mt; }
    void setMt(std::optional<std::string> mt) { m_mt = std::move(mt); }
    const ModelList<ResRaceLive>& races() const { return m_races; }
    ModelList<ResRaceLive>& races() { return m_races; }
    void setRaces(ModelList<ResRaceLive> races) { m_races = std::move(races); }
    const ModelList<ResRaceLive>& finishedRaces() const { return m_finishedRaces; }
    ModelList<ResRaceLive>& finishedRaces() { return m_finishedRaces; }
    void setFinishedRaces(ModelList<ResRaceLive> finishedRaces) { m_finishedRaces = std::move(finishedRaces); }
    // The number of the request it answers (ReqLiveBroadcast::ticket()); none when it was read
    // otherwise. Not part of the answer's content: not described, not compared.
    const std::optional<uint64_t>& ticket() const { return m_ticket; }
    void setTicket(std::optional<uint64_t> ticket) { m_ticket = ticket; }

protected:
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    std::optional<std::string> m_mt;
    ModelList<ResRaceLive> m_races;
    ModelList<ResRaceLive> m_finishedRaces;

private:
    // While the rows are read with kept records.
    LiveRaceRecords::Reading* m_reading = nullptr;
    std::optional<uint64_t> m_ticket;
};
