#pragma once

#include "standin/matches/Match.h"
#include "standin/matches/WorldData.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace standin {

// The football world of the stand-in, made deterministically from a seed: countries, leagues,
// teams, and the fixtures of every day. A day's fixtures are a pure function of the seed and the
// day, so match ids stay the same across restarts; the days around the clock's now are kept made,
// the others are made again when asked for.
class MatchWorld {
public:
    struct Options {
        std::uint64_t seed = 1;
        std::filesystem::path dataFolder = WorldData::defaultFolder();
        // How many matches a day, against the normal ~55 (benchmarks ask for many live matches).
        double density = 1.0;
    };

    struct League {
        enum class Kind { Top,
            Second,
            Cup,
            International };
        std::string id;
        std::string countryId;
        std::string name;
        std::string shortName;
        std::string enName;
        std::string initial;
        Kind kind = Kind::Top;
        bool important = false;
        int star = 3;
        bool jingCai = false;
        bool zuCai = false;
        bool danChang = false;
        double goalRate = 2.6;
        std::vector<int> teams; // indexes of the teams that play in it
    };
    struct Team {
        std::string id;
        std::string name;
        std::string enName;
        std::string initial;
        std::string enInitial;
        std::string countryId;
        int league = 0; // the division it belongs to
        std::string betradarId;
        double strength = 0.5;
        double focusRate = 0;
        std::uint32_t colours[2] = {};
    };
    using Country = WorldData::Country;
    // The matches of one day (UTC+8, the service's day), in kick-off order.
    using Day = std::vector<Match>;

    explicit MatchWorld(Options options);

    // Days since 1970 of the service's calendar (UTC+8) of an instant, and the instant a day starts.
    static std::int64_t dayOf(double instant);
    static double dayStart(std::int64_t day);
    // The service's calendar day of an instant as "yyyyMMdd"; and back (none when malformed).
    static std::string dayText(std::int64_t day);
    static std::optional<std::int64_t> parseDay(const std::string& text);

    // The days from `now` minus `back` to `now` plus `ahead` are kept made; others are dropped.
    static constexpr int daysBack = 10;
    static constexpr int daysAhead = 7;
    // Makes the days of the window around `now` (with a day's margin each side); drops older ones.
    void prepare(double now);

    const std::vector<Country>& countries() const { return m_countries; }
    const std::vector<League>& leagues() const { return m_leagues; }
    const std::vector<Team>& teams() const { return m_teams; }
    const Country* country(const std::string& id) const;
    const League* league(const std::string& id) const;
    int leagueIndex(const std::string& id) const; // -1 when unknown
    const Team* team(const std::string& id) const;
    int teamIndex(const std::string& id) const; // -1 when unknown
    const Team* teamByBetradarId(const std::string& id) const;

    // The fixtures of a day: the kept ones, or made anew (not kept) outside the window.
    std::shared_ptr<const Day> day(std::int64_t day) const;
    // A match by id: a fixture of any day, or a past meeting of two teams (see pastMeeting). Null
    // for an id that names no match.
    std::shared_ptr<const Match> match(std::int64_t id) const;
    // Every kept match for which `keep` answers true, in kick-off order, from the days of the window
    // around `now`.
    template<typename Keep>
    std::vector<const Match*> matchesAround(double now, Keep keep) const
    {
        std::vector<const Match*> result;
        for (std::int64_t d = dayOf(now) - daysBack; d <= dayOf(now) + daysAhead; ++d) {
            auto found = m_days.find(d);
            if (found == m_days.end())
                continue;
            for (auto& item : *found->second) {
                if (keep(item))
                    result.push_back(&item);
            }
        }
        return result;
    }
    // The `k`th past meeting (0..3) of two teams, long before the window: the head-to-head history.
    std::shared_ptr<const Match> pastMeeting(int host, int guest, int k) const;

private:
    void makeLeaguesAndTeams(const WorldData& data);
    std::shared_ptr<Day> makeDay(std::int64_t day) const;
    Match makeMatch(std::int64_t id, double kickoff, int league, int host, int guest, std::uint64_t seed) const;

    Options m_options;
    std::vector<Country> m_countries;
    std::vector<League> m_leagues;
    std::vector<Team> m_teams;
    std::map<std::int64_t, std::shared_ptr<const Day>> m_days;
};

}
