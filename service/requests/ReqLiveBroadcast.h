#pragma once

#include "service/BaseGetRequestion.h"
#include "service/models/LiveRaceRecords.h"
#include "service/models/ResLiveBroadcastData.h"
#include "service/requests/ModelRequestion.h"

#include <cstdint>
#include <optional>

// The live-score feed: every live match for the marker "0", or only what changed since the marker
// of the previous answer. The list that sends it readies it (the records it read last, the number
// it sends it with), and the answer carries that number back.
class ReqLiveBroadcast : public ModelRequestion<BaseGetRequestion, ResLiveBroadcastData> {
public:
    std::optional<std::string> method() const override { return "score"; }
    std::string apiVersion() const override { return "v3/"; }
    ParamDictionary parameters() const override;

    // The change marker of the previous answer; none for a full load.
    const std::optional<std::string>& mt() const { return m_mt; }
    void setMt(std::optional<std::string> mt) { m_mt = std::move(mt); }
    // The rows the list read last: rows of the answer that did not change since keep their records.
    // None: every row is read anew.
    void setKeptRecords(std::shared_ptr<LiveRaceRecords> records) { m_records = std::move(records); }
    // The number the list sends the request with, which the answer gets (ResLiveBroadcastData::ticket()).
    const std::optional<uint64_t>& ticket() const { return m_ticket; }
    void setTicket(std::optional<uint64_t> ticket) { m_ticket = ticket; }

protected:
    kit::Result<std::shared_ptr<ResLiveBroadcastData>> modelForAnswer(const kit::JsonValue& answer) override;
    // With kept records: the reading of the answer about to be parsed, which the parse asks.
    const kit::JsonDocument::KnownTexts* knownTexts() override;

private:
    std::optional<std::string> m_mt;
    std::shared_ptr<LiveRaceRecords> m_records;
    std::optional<uint64_t> m_ticket;
    // The reading begun for the answer being decoded, taken by modelForAnswer().
    std::optional<LiveRaceRecords::Reading> m_reading;
};
