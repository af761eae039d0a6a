#pragma once

#include "kit/base/JsonDocument.h"
#include "service/models/ResRaceLive.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

// The rows of the live feed one list read last, each with the record read from it, so that the next
// answer reads only the rows that changed: a row whose text is byte for byte that of a row of the
// previous answer (kit::JsonValue::sourceText; its content, kit::JsonValue::appendContent, where the
// document does not know its text) gets the record read then, as it is, instead of a new one. Most matches do not change from one update to
// the next, and a record kept is also the held match of the list: its row stays as it is.
//
// Each list keeps its own, since the records are its own to change (the star of a favourite): a
// record the list changes is forgotten here, so the next answer reads its row anew, as it would
// without this. Thread-safe: answers are read on the decoding queue; an answer read while another
// is (a reload over a tick) compares with what was last read when it began.
class LiveRaceRecords {
    // The rows of one answer (LiveRaceRecords.cpp).
    struct Rows;

public:
    LiveRaceRecords();
    ~LiveRaceRecords();
    LiveRaceRecords(const LiveRaceRecords&) = delete;
    LiveRaceRecords& operator=(const LiveRaceRecords&) = delete;

    // Reads the rows of one answer, in any order; what it read becomes what the next answer is
    // compared with when it finishes, once it read a row (rows it did not see are forgotten).
    //
    // Made before the answer is parsed, it tells the parse the rows it knows: a row sent as in the
    // previous answer, at the place it stood there, is then not read into the document at all
    // (its members are left out; kit::JsonDocument::KnownTexts), and record() gives its record.
    //
    // So are a row's teams, league, odds, score and attack figures (ResRaceLive::Part) sent as
    // some row of the previous answer sent them: a changed row keeps those parts' records instead
    // of reading them again.
    class Reading : public kit::JsonDocument::KnownTexts, private ResRaceLive::EarlierParts {
    public:
        explicit Reading(LiveRaceRecords&);
        ~Reading() override;
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;

        // A row's record and whether it is a finished match (by `isFinished` of the row it was read
        // from).
        struct Read {
            std::shared_ptr<ResRaceLive> record;
            bool finished = false;
        };
        // The record of a row: the one read from the same content in the previous answer, or one
        // read now (null where the row is no JSON object).
        Read record(const kit::JsonValue& row, bool (*isFinished)(const kit::JsonValue& row));

        // The rows of the previous answer, by place.
        size_t knownLength(size_t index, std::string_view rest) const override;
        // The parts of the rows of the previous answer: the row at the place first, else by text.
        bool mayKnowPart(std::string_view key) const override;
        bool knowsPart(size_t index, std::string_view key, std::string_view text) const override;

    private:
        const ResRaceLive* recordSending(ResRaceLive::Part, std::string_view text) const override;

        LiveRaceRecords& m_records;
        std::shared_ptr<const Rows> m_previous;
        std::shared_ptr<Rows> m_read;
        bool m_readARow = false;
        // The place in the previous answer of the row of the match whose row is being read.
        static constexpr size_t noRow = static_cast<size_t>(-1);
        size_t m_earlier = noRow;
    };

    // The record will be read anew from its row (the list changed it). Any thread.
    void forget(const ResRaceLive*);

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<const Rows> m_rows; // guarded
    // Records forgotten since the last reading finished: one under way may have read them before.
    std::unordered_set<const ResRaceLive*> m_forgotten; // guarded
};
