#pragma once

#include "service/models/ResRaceLive.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class LiveRaceRecords;
class ReqLiveBroadcast;
class ResLiveBroadcastData;

// The matches the live list holds and how an answer of the feed changes them, without a window: a
// full answer replaces them; a tick's answer is merged in (a changed match replaces the first held
// match of its id in place, a new one is appended, a finished one removed) and comes back as the
// change set the screen applies (the rows it fills again, whether to redraw, the goals). Each
// request of the feed is prepared by the list (prepareRequest()): it is given the rows the list
// read last with their records (LiveRaceRecords), so that a tick reads only the rows that changed
// (a record the list changes, the star, is forgotten there, so its row is read anew), and the
// number it is sent with, which its answer carries back (ResLiveBroadcastData::ticket()). An answer
// to a request sent while a star change of a match was running, or before it was answered, keeps
// the star the list holds for that match (the server read the match before the change); the
// answers of requests sent after it are taken as they come.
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
    // What one tick changed.
    struct Changes {
        // The records that replaced held matches: their rows are filled again.
        Races refilled;
        // Matches appended, in the order taken.
        Races inserted;
        // In the order of the answer's rows, a host goal before a guest goal of the same match.
        std::vector<Goal> goals;
        // The tick sent a held match (changed or not) or removed one (finished).
        bool touchedHeld = false;

        // The tick touched no held match and added none: nothing to redraw.
        bool empty() const { return !touchedHeld && inserted.empty(); }
    };

    // The order in which the feed's requests were sent.
    using Ticket = uint64_t;

    LiveRaceList();
    ~LiveRaceList();
    LiveRaceList(const LiveRaceList&) = delete;
    LiveRaceList& operator=(const LiveRaceList&) = delete;

    // The goals of a team by the match's live score; none without one.
    static unsigned long hostGoals(const ResRace&);
    static unsigned long guestGoals(const ResRace&);

    // Every live match known, in the order of the last full answer with ticks' matches appended;
    // none before the first full answer (or a tick) was taken.
    const std::optional<Races>& races() const { return m_races; }
    // Readies a request of the feed about to be sent: the kept records to read its answer with,
    // and the number of the request, which its answer carries back to the list.
    void prepareRequest(ReqLiveBroadcast&);

    // A full answer: its matches (none when it has no rows) replace the held ones. An answer
    // without a ticket (read otherwise than by a prepared request) counts as one to a request
    // sent now.
    void takeFullAnswer(const ResLiveBroadcastData&);
    // A tick's answer merged in, its ticket taken as by takeFullAnswer(). Each id is taken once: a
    // changed match replaces the first held match of its id, and of matches not held only the
    // first of an id is appended; a finished match removes the first held match of its id. A
    // match that went up in a team's goals is a goal of that team.
    Changes merge(const ResLiveBroadcastData&);

    // Sets the star of a held match and forgets its record, so the next answer reads its row anew,
    // whatever the row says.
    void setFaved(const std::shared_ptr<ResRaceLive>& race, bool faved);
    // The user changed the star of `race` to `faved` and the change is sent: until it is answered,
    // no answer of the feed puts the star back.
    void starChangeSent(const std::shared_ptr<ResRaceLive>& race, bool faved);
    // A change sent through starChangeSent() was answered; `faved` is the star it leaves (the new
    // one, or the old one when it failed) unless a later change of the match still runs. Once none
    // runs, answers to requests sent from now on are taken as they come. The star is set on `race`
    // and on the held match of its id (an answer may have replaced the record meanwhile), which is
    // returned (`race` when none is held).
    std::shared_ptr<ResRaceLive> starChangeAnswered(const std::shared_ptr<ResRaceLive>& race, bool faved);

private:
    // The star the user last set on a match, and since which request the server knows it.
    struct StarChange {
        bool faved = false;
        int running = 0;
        // The first ticket given after the last running change was answered; none while one runs.
        std::optional<Ticket> knownFrom;
    };

    // The number of a request of the feed sent now.
    Ticket ticketForRequest() { return m_nextTicket++; }
    // Gives the matches of an answer the star the list holds where its request was sent before the
    // star's change was answered.
    void keepStars(const ResLiveBroadcastData&);

    std::unordered_map<std::string, StarChange> m_starChanges;
    Ticket m_nextTicket = 0;
    // The rows read last, handed to every request of the feed the list prepares.
    std::shared_ptr<LiveRaceRecords> m_keptRecords;
    std::optional<Races> m_races;
};
