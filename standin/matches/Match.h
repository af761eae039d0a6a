#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace standin {

// What one side or both have at a moment of a match.
struct MatchCounts {
    int hostGoal = 0;
    int guestGoal = 0;
    int hostYellow = 0;
    int guestYellow = 0;
    int hostRed = 0;
    int guestRed = 0;
    int hostCorner = 0;
    int guestCorner = 0;
    bool operator==(const MatchCounts&) const = default;
};

struct MatchEvent {
    enum class Kind { Goal,
        YellowCard,
        RedCard,
        Corner };
    Kind kind = Kind::Goal;
    bool host = true;
    int minute = 1; // 1..90 of the match clock
    double at = 0; // the instant it happens, seconds since 1970
};

// One market's line and its two odds (over and under, or host and guest).
struct MarketOdds {
    double line = 0; // in quarter steps; written as a split line when it falls on a quarter
    double first = 0; // host odds (handicap) or over odds ("up")
    double second = 0; // guest odds (handicap) or under odds ("low")
};

// Which full-time line markets a snapshot offers. Some matches get their handicap and over/under
// lines (or every full-time line) only in the last hours before kick-off; until then the service
// sends those lines as missing and takes no tip on them.
enum class FullTimeLines {
    All,
    CornersOnly,
    None,
};

// The odds of every market published at one moment.
struct OddsSnapshot {
    double at = 0;
    FullTimeLines fullTimeLines = FullTimeLines::All;
    int passedSeconds = 0; // the match clock in seconds; 0 before kick-off
    MatchCounts score; // the counts at that moment
    MarketOdds rangfen;
    MarketOdds daxiao;
    MarketOdds corner;
    // The first-half markets close at half time: none after.
    std::optional<MarketOdds> halfRangfen;
    std::optional<MarketOdds> halfDaxiao;
    std::optional<MarketOdds> halfCorner;
    double hostWin = 0;
    double tie = 0;
    double guestWin = 0;
};

// A match of the sample world: who plays where and when, and everything that will happen in it,
// drawn once from the seed. Its state at any instant is worked out from that timeline, so the live
// simulation needs no state of its own: the clock alone moves matches on.
class Match {
public:
    enum class Phase { NotBegun,
        FirstHalf,
        HalfTime,
        SecondHalf,
        Finished };

    struct Facts {
        std::int64_t id = 0;
        double kickoff = 0; // seconds since 1970
        int league = 0; // index into the world's leagues
        int host = 0; // indexes into the world's teams
        int guest = 0;
        int focus = 0; // 0..5
        bool important = false;
        double strengthGap = 0; // host's edge in expected goals, home advantage included
        double goalRate = 2.6; // expected goals of both sides
        double cornerRate = 10; // expected corners of both sides
    };

    // Draws the match's events and odds from `seed`.
    Match(Facts facts, std::uint64_t seed);

    static constexpr double firstHalfLength = 47 * 60; // 45 minutes and two of stoppage
    static constexpr double halfTimeLength = 15 * 60;
    static constexpr double secondHalfLength = 48 * 60;
    static constexpr double length = firstHalfLength + halfTimeLength + secondHalfLength;
    // How long before kick-off the first odds are published.
    static constexpr double oddsLead = 3 * 86400;
    static constexpr int preMatchSnapshots = 12; // one every six hours until kick-off
    static constexpr int inPlaySnapshotGap = 300; // seconds of play between two in-play snapshots
    static constexpr int inPlaySnapshots = 90 * 60 / inPlaySnapshotGap; // to the end of normal time
    // How long before kick-off the matches that hold some full-time lines back publish them.
    static constexpr double lateLinesLead = 12 * 3600;
    // The full-time lines this match holds back until lateLinesLead before kick-off: one match in
    // ten offers only corners early, one in ten no line at all (only 1X2). Worked out from the id
    // alone, so no other draw of the match changes.
    FullTimeLines earlyFullTimeLines() const;

    const Facts& facts() const { return m_facts; }
    std::int64_t id() const { return m_facts.id; }
    double kickoff() const { return m_facts.kickoff; }
    double secondHalfStart() const { return m_facts.kickoff + firstHalfLength + halfTimeLength; }
    double end() const { return m_facts.kickoff + length; }

    Phase phase(double now) const;
    bool isLive(double now) const;
    // The minute of the match clock: 0 before kick-off, 45 at half time, 90 once finished.
    int minute(double now) const;
    // The instant minute `minute` of the match clock starts.
    double minuteStart(int minute) const;
    MatchCounts counts(double now) const;
    // The counts of the first half, once it is over.
    std::optional<MatchCounts> halfCounts(double now) const;
    // The events that happened by `now`, in order.
    std::vector<MatchEvent> events(double now) const;
    // Whether anything the live feed shows changed in (since, now]: an event, a phase, an odds
    // update.
    bool changedBetween(double since, double now) const;

    // The odds published by `now`, oldest first.
    std::vector<const OddsSnapshot*> odds(double now) const;
    // The first and the last odds published before kick-off (and by `now`); null when none yet.
    const OddsSnapshot* firstOdds(double now) const;
    const OddsSnapshot* openingOdds(double now) const;
    // The latest odds by `now`; null when none yet.
    const OddsSnapshot* currentOdds(double now) const;

    // Attack figures by the minute reached: attacks, dangerous attacks, shots on and off target,
    // possession, for the host (index 0) and the guest (index 1).
    struct Attack {
        int attack[2] = {};
        int danger[2] = {};
        int shotOn[2] = {};
        int shotOff[2] = {};
        int possession[2] = {};
    };
    Attack attack(double now) const;

private:
    // The odds are drawn on first use and kept: most matches of a crowded world are never asked
    // for theirs. Copies of a match share them; call_once makes the first use safe from the
    // handlers that read concurrently.
    using OddsTimeline = std::vector<OddsSnapshot>;
    struct Odds {
        std::once_flag drawn;
        OddsTimeline timeline; // in time order
    };

    void drawEvents(std::uint64_t seed);
    OddsTimeline drawOdds() const;
    const OddsTimeline& oddsTimeline() const;
    double instantOfPassedSeconds(int passedSeconds) const;

    Facts m_facts;
    std::uint64_t m_seed = 0;
    std::vector<MatchEvent> m_events; // in time order
    std::shared_ptr<Odds> m_odds = std::make_shared<Odds>();
    double m_attackRate[2] = {};
    double m_dangerRate[2] = {};
    double m_shotRate[2] = {};
    int m_possession = 50;
};

}
