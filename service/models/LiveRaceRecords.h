#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace kit {
class JsonValue;
}
class ResRaceLive;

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
    // compared with when it finishes (rows it did not see are forgotten).
    class Reading {
    public:
        explicit Reading(LiveRaceRecords&);
        ~Reading();
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;

        // The record of a row: the one read from the same content in the previous answer, or one
        // read now (null where the row is no JSON object).
        std::shared_ptr<ResRaceLive> record(const kit::JsonValue& row);

    private:
        LiveRaceRecords& m_records;
        std::shared_ptr<const Rows> m_previous;
        std::shared_ptr<Rows> m_read;
    };

    // The record will be read anew from its row (the list changed it). Any thread.
    void forget(const ResRaceLive*);

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<const Rows> m_rows; // guarded
    // Records forgotten since the last reading finished: one under way may have read them before.
    std::unordered_set<const ResRaceLive*> m_forgotten; // guarded
};
