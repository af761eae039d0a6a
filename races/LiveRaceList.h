#pragma once

#include "service/models/ResRaceLive.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

class LiveRaceRecords;
class ResLiveBroadcastData;

// The matches the live list holds and how an answer of the feed changes them, without a window: a
// full answer replaces them; a tick's answer is merged in (a changed match replaces the first held
// match of its id in place, a new one is appended, a finished one removed) and comes back as the
// change set the screen applies. It also keeps the rows it read last with their records
// (LiveRaceRecords), which its requests are given, so that a tick reads only the rows that
// changed; a record the list changes (the star) is forgotten there, so its row is read anew.
// Main thread; the kept records are shared with the decoding queue (they lock).
class LiveRaceList {
public:
    using Races = std::vector<std::shared_ptr<ResRaceLive>>;

    // The team that scored.
    enum class Side {
        Host,
        Guest,
    };
    // A goal a tick found: the match as held before (league and names) and as it came (counts).
    struct Goal {
        std::shared_ptr<ResRaceLive> held;
        std::shared_ptr<ResRaceLive> changed;
        Side scorer = Side::Host;
    };
    // What one tick changed. The records replaced and removed stay alive as long as the set does.
    struct Changes {
        // The records that replaced held matches: their rows are filled again.
        Races refilled;
        // The records they replaced.
        Races replaced;
        // Held matches the tick sent unchanged (their records kept).
        size_t resent = 0;
        // Matches appended, and held ones removed (finished), in the order taken.
        Races inserted;
        Races removed;
        // In the order of the answer's rows, a host goal before a guest goal of the same match.
        std::vector<Goal> goals;

        // The tick touched no held match and added none: nothing to redraw.
        bool empty() const { return refilled.empty() && resent == 0 && inserted.empty() && removed.empty(); }
    };

    LiveRaceList();
    ~LiveRaceList();
    LiveRaceList(const LiveRaceList&) = delete;
    LiveRaceList& operator=(const LiveRaceList&) = delete;

    // Every live match known, in the order of the last full answer with ticks' matches appended;
    // none before the first full answer (or a tick) was taken.
    const std::optional<Races>& races() const { return m_races; }
    // The rows read last, handed to every request of the feed the list makes.
    const std::shared_ptr<LiveRaceRecords>& keptRecords() const { return m_keptRecords; }

    // A full answer: its matches (none when it has no rows) replace the held ones.
    void takeFullAnswer(const ResLiveBroadcastData&);
    // A tick's answer merged in. Each id is taken once: a changed match replaces the first held
    // match of its id, and of matches not held only the first of an id is appended; a finished
    // match removes the first held match of its id. A match that went up in a team's goals is a
    // goal of that team.
    Changes merge(const ResLiveBroadcastData&);

    // Sets the star of a held match and forgets its record, so the next answer reads its row anew,
    // whatever the row says.
    void setFaved(const std::shared_ptr<ResRaceLive>& race, bool faved);

private:
    std::shared_ptr<LiveRaceRecords> m_keptRecords;
    std::optional<Races> m_races;
};
