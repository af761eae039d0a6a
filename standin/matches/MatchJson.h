#pragma once

#include "standin/matches/MatchWorld.h"

#include <nlohmann/json.hpp>

#include <string>

namespace standin {

// Writes the stand-in's matches in the service's JSON, with the keys the app reads: the long form
// of match lists and the match detail, and the short form of the live feed. Times go out the way
// the service sends them: seconds since 1970 eight hours ahead (the app takes them back), except
// the odds' "update_time". Everything is written as it stands at `now`.
class MatchJson {
public:
    MatchJson(const MatchWorld& world, double now)
        : m_world(world)
        , m_now(now)
    {
    }

    static constexpr double serviceShift = 8 * 3600;

    // An odds line in the service's text: a quarter line split in two ("0.5,1", "-0.5,-1").
    static std::string lineText(double line);
    // A plain decimal without trailing zeros ("0.5", "2", "-0.25").
    static std::string numberText(double value);
    // Odds with two decimals ("0.92").
    static std::string oddsText(double value);
    // The state text of a match: "未" not begun, the minute (a number) while played, "中" at half
    // time, "全" finished; and its short code ("NS", "F", "HT", "S", "FT").
    nlohmann::json status(const Match&) const;
    std::string shortStatus(const Match&) const;

    nlohmann::json team(int index) const;
    nlohmann::json league(int index) const;
    nlohmann::json country(const MatchWorld::Country&) const;
    // A match in the long form of the match lists; and the same as JSON text, byte for byte as
    // the library writes the object, written without making it (a purchase's answer carries it).
    nlohmann::json race(const Match&, bool faved) const;
    std::string raceText(const Match&, bool faved) const;
    // A row of the live feed: the long form's identity plus the feed's short keys.
    nlohmann::json liveRow(const Match&, bool faved) const;
    // The answer of the match detail.
    nlohmann::json detail(const Match&, bool faved, bool canViewAnalysis) const;

private:
    // The writers of the objects, member by member in the order of their keys, for both forms
    // (JsonMembers and TextMembers).
    template<typename Members>
    void writeRace(Members&, const Match&, bool faved) const;
    template<typename Members>
    void writeTeam(Members&, int index) const;
    template<typename Members>
    void writeLeague(Members&, int index) const;
    template<typename Members>
    void writeCounts(Members&, const Match&, const MatchCounts&) const;
    template<typename Members>
    void writeEventsGraph(Members&, const Match&) const;
    template<typename Members>
    void writeOdds(Members&, const Match&, const OddsSnapshot&) const;

    nlohmann::json counts(const Match&, const MatchCounts&) const;
    nlohmann::json eventsGraph(const Match&) const;
    nlohmann::json events(const Match&, bool goalsAndCardsOnly) const;
    nlohmann::json odds(const Match&, const OddsSnapshot&) const;
    nlohmann::json liveOdds(const OddsSnapshot&, bool firstHalf) const;
    nlohmann::json oddsHistory(const Match&) const;
    nlohmann::json history(const std::vector<std::shared_ptr<const Match>>&) const;
    // The recent finished matches of a team (or of a league when `team` is -1), newest first.
    std::vector<std::shared_ptr<const Match>> recent(const Match&, int team, int league) const;

    const MatchWorld& m_world;
    double m_now = 0;
};

}
