// The generated football world: deterministic from its seed, the size the app's lists expect, and
// matches that move on with the clock.
#include "standin/matches/MatchWorld.h"
#include "standin/matches/MatchJson.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <thread>

namespace {

using standin::Match;
using standin::MatchWorld;

// The instant most tests here build their world around: 08:00 UTC on 15 January 2027, which is
// 16:00 at UTC+8. Being fixed, it keeps the results independent of the machine's clock.
constexpr double now = 1.8e9;

// Builds a separate world for each call, so tests share no state, and prepares it around now
// before any day or match is asked for.
MatchWorld world(std::uint64_t seed)
{
    MatchWorld made(MatchWorld::Options { .seed = seed });
    made.prepare(now);
    return made;
}

TEST(MatchWorld, HasLeaguesInSeveralCountriesAndThreeHundredUniqueTeams)
{
    auto made = world(1);
    EXPECT_GE(made.leagues().size(), 35u);
    EXPECT_LE(made.leagues().size(), 45u);
    std::set<std::string> countries, continents, names, leagueIds;
    for (auto& league : made.leagues()) {
        countries.insert(league.countryId);
        leagueIds.insert(league.id);
        EXPECT_FALSE(league.name.empty());
        EXPECT_FALSE(league.shortName.empty());
        EXPECT_FALSE(league.initial.empty());
        // A match needs two different teams, so a league with fewer could not have any.
        EXPECT_GE(league.teams.size(), 2u) << league.name;
    }
    for (auto& country : made.countries())
        continents.insert(country.continentId);
    // The set drops repeated ids, so equal sizes mean that no two leagues share one.
    EXPECT_EQ(leagueIds.size(), made.leagues().size());
    EXPECT_GE(countries.size(), 10u);
    // The data centre's tiles: Asia, Europe, Africa, America, Oceania, and the world's own "4".
    for (auto id : { "2", "3", "4", "6", "10" })
        EXPECT_TRUE(continents.count(id)) << id;
    ASSERT_TRUE(made.country("4"));

    ASSERT_EQ(made.teams().size(), 300u);
    for (auto& team : made.teams()) {
        // insert reports false for a name already in the set, so a repeated name fails at its
        // second team and is printed.
        EXPECT_TRUE(names.insert(team.name).second) << team.name;
        EXPECT_FALSE(team.enName.empty());
        EXPECT_FALSE(team.initial.empty());
        EXPECT_FALSE(team.betradarId.empty());
        // The addresses are compared: the lookup must lead to the team in the world's own list,
        // not to a copy. Two teams sharing an id would fail here too, as the lookup gives one team
        // per id.
        EXPECT_EQ(made.teamByBetradarId(team.betradarId), &team);
    }
}

TEST(MatchWorld, TheSameSeedMakesTheSameWorldAndAnotherSeedAnother)
{
    auto first = world(5);
    auto second = world(5);
    auto other = world(6);
    ASSERT_EQ(first.teams().size(), second.teams().size());
    for (std::size_t i = 0; i < first.teams().size(); ++i)
        EXPECT_EQ(first.teams()[i].name, second.teams()[i].name);
    auto day = MatchWorld::dayOf(now);
    // Both writers get the same instant, since what a match shows depends on the time. Comparing
    // their JSON covers the fields of a match without naming them.
    standin::MatchJson a(first, now), b(second, now);
    auto& mine = *first.day(day);
    auto& again = *second.day(day);
    ASSERT_EQ(mine.size(), again.size());
    for (std::size_t i = 0; i < mine.size(); ++i)
        EXPECT_EQ(a.race(mine[i], false), b.race(again[i], false));

    int sameNames = 0;
    for (std::size_t i = 0; i < first.teams().size(); ++i)
        sameNames += first.teams()[i].name == other.teams()[i].name;
    // A few names may coincide by chance. Fewer than 30 out of 300 is taken as a different world.
    EXPECT_LT(sameNames, 30);
}

TEST(MatchWorld, DaysHoldMatchesAroundTheClockAndIdsNameThem)
{
    auto made = world(1);
    auto today = MatchWorld::dayOf(now);
    int live = 0;
    for (auto day = today - MatchWorld::daysBack; day <= today + MatchWorld::daysAhead; ++day) {
        auto fixtures = made.day(day);
        EXPECT_GE(fixtures->size(), 25u) << MatchWorld::dayText(day);
        EXPECT_LE(fixtures->size(), 120u) << MatchWorld::dayText(day);
        for (auto& match : *fixtures) {
            // A match belongs to the day of its kick-off, even if it is still being played after
            // midnight.
            EXPECT_EQ(MatchWorld::dayOf(match.kickoff()), day);
            EXPECT_NE(match.facts().host, match.facts().guest);
            auto found = made.match(match.id());
            ASSERT_TRUE(found);
            EXPECT_EQ(found->kickoff(), match.kickoff());
            live += match.isLive(now);
        }
    }
    // Tests that need a match in play rely on the world having one at its clock.
    EXPECT_GE(live, 1);
    // Neither number names a match, and the lookup must come back empty rather than with some
    // other match.
    EXPECT_FALSE(made.match(today * 10000 + 9999));
    EXPECT_FALSE(made.match(-5));

    auto past = made.pastMeeting(3, 8, 2);
    ASSERT_TRUE(past);
    EXPECT_EQ(past->phase(now), Match::Phase::Finished);
    // An earlier meeting is found by its id just like a match of a listed day, with host and guest
    // in the order asked for.
    auto again = made.match(past->id());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->facts().host, 3);
    EXPECT_EQ(again->facts().guest, 8);
}

TEST(MatchWorld, AMatchRunsFromKickOffThroughHalfTimeToTheEnd)
{
    auto made = world(1);
    auto& match = made.day(MatchWorld::dayOf(now))->front();
    double k = match.kickoff();
    struct Case {
        double at;
        Match::Phase phase;
        int minute;
    };
    // Minutes count from 1, so 30 minutes and 5 seconds after kick-off is minute 31. Added time
    // stays at the half's last minute: 46 minutes in would be 47 but reads 45. The second half
    // starts at 46 whatever the break took, and 44 and a half minutes later it reads 90. The end
    // itself already counts as finished.
    for (auto c : std::vector<Case> {
             { k - 1, Match::Phase::NotBegun, 0 },
             { k, Match::Phase::FirstHalf, 1 },
             { k + 60 * 30 + 5, Match::Phase::FirstHalf, 31 },
             { k + 46 * 60, Match::Phase::FirstHalf, 45 },
             { k + 50 * 60, Match::Phase::HalfTime, 45 },
             { match.secondHalfStart(), Match::Phase::SecondHalf, 46 },
             { match.secondHalfStart() + 44 * 60 + 30, Match::Phase::SecondHalf, 90 },
             { match.end(), Match::Phase::Finished, 90 },
         }) {
        EXPECT_EQ(match.phase(c.at), c.phase) << c.at - k;
        EXPECT_EQ(match.minute(c.at), c.minute) << c.at - k;
    }
    // Counts only grow, and the finished counts are those of every event.
    auto before = match.counts(k - 1);
    // Before kick-off the counts equal a default-made object, which gives the loop below its
    // starting point.
    EXPECT_EQ(before, standin::MatchCounts {});
    auto last = before;
    for (double t = k; t <= match.end(); t += 60) {
        auto counts = match.counts(t);
        EXPECT_GE(counts.hostGoal, last.hostGoal);
        EXPECT_GE(counts.guestGoal, last.guestGoal);
        EXPECT_GE(counts.hostCorner + counts.guestCorner, last.hostCorner + last.guestCorner);
        last = counts;
    }
    // Goals, yellow cards, red cards and corners of both sides add up to the number of events, so
    // an event that was missed or counted twice would show.
    EXPECT_EQ(static_cast<int>(match.events(match.end()).size()), last.hostGoal + last.guestGoal + last.hostYellow + last.guestYellow + last.hostRed + last.guestRed + last.hostCorner + last.guestCorner);
    // Odds are published three days ahead, then every five minutes of play.
    EXPECT_FALSE(match.openingOdds(k - standin::Match::oddsLead - 1));
    ASSERT_TRUE(match.openingOdds(k));
    // The opening odds are fixed once published and do not follow the play.
    EXPECT_EQ(match.openingOdds(match.end()), match.openingOdds(k));
    // This counts seconds of play, 5400 for the full match, without the half-time break.
    EXPECT_EQ(match.currentOdds(match.end())->passedSeconds, 90 * 60);
}

TEST(MatchWorld, OddsDrawnOnFirstUseAreTheSameFromEveryThread)
{
    auto made = world(1);
    auto& match = made.day(MatchWorld::dayOf(now))->back();
    double end = match.end();
    // The vector has its full size before the threads start, so each thread writes an element of
    // its own and needs no lock.
    std::vector<const standin::OddsSnapshot*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] { seen[i] = match.currentOdds(end); });
    // The results are read after the last join. Until then the threads still use match, end and
    // seen by reference.
    for (auto& thread : threads)
        thread.join();
    // Equal addresses show that the threads were handed one and the same snapshot, not equal
    // copies drawn by each.
    for (auto* snapshot : seen)
        EXPECT_EQ(snapshot, seen[0]);
    // Eight null pointers would also be equal, so the snapshot must be shown to exist.
    ASSERT_TRUE(seen[0]);
    // A world made again draws the same odds.
    auto again = world(1);
    auto* other = again.day(MatchWorld::dayOf(now))->back().currentOdds(end);
    ASSERT_TRUE(other);
    // Another world has its own objects, so here the values are compared and not the addresses.
    EXPECT_EQ(other->rangfen.line, seen[0]->rangfen.line);
    EXPECT_EQ(other->daxiao.first, seen[0]->daxiao.first);
    EXPECT_EQ(other->hostWin, seen[0]->hostWin);
}

TEST(MatchWorld, DayTextsAreTheServiceCalendarsDays)
{
    EXPECT_EQ(MatchWorld::dayText(MatchWorld::dayOf(now)), "20270115");
    // 16:00 UTC is already the next day at UTC+8.
    EXPECT_EQ(MatchWorld::dayText(MatchWorld::dayOf(MatchWorld::dayStart(MatchWorld::dayOf(now)) + 86400)), "20270116");
    // 1435939200 is 16:00 UTC on 3 July 2015, midnight of 4 July at UTC+8. Eight hours later is
    // still the same service day.
    EXPECT_EQ(MatchWorld::parseDay("20150704"), MatchWorld::dayOf(1435939200 + 8 * 3600));
    // Eight digits are not enough: 20150231 has the right form but names no date.
    for (auto bad : { "2015-07-04", "20150231", "2015070", "abcdefgh", "" })
        EXPECT_FALSE(MatchWorld::parseDay(bad)) << bad;
    // A line halfway between two half-goal steps is written as both, the one nearer zero first:
    // 0.75 gives 0.5 and 1. A multiple of a half stands alone, and zero takes no minus sign even
    // beside -0.5.
    EXPECT_EQ(standin::MatchJson::lineText(0.75), "0.5,1");
    EXPECT_EQ(standin::MatchJson::lineText(-0.75), "-0.5,-1");
    EXPECT_EQ(standin::MatchJson::lineText(-0.25), "0,-0.5");
    EXPECT_EQ(standin::MatchJson::lineText(2.5), "2.5");
    EXPECT_EQ(standin::MatchJson::lineText(0), "0");
}

// A match written straight as text is what the library writes of its object, byte for byte: every
// match of a day, at instants from its morning on that find matches in every phase, faved or not.
TEST(MatchWorld, AMatchAsTextIsWhatItsObjectWrites)
{
    auto made = world(3);
    auto day = MatchWorld::dayOf(now);
    std::set<Match::Phase> phases;
    int written = 0;
    // Steps of 1817 seconds from nine in the morning to midnight give 30 instants. The odd 17
    // seconds keep them from falling at the same second of the minute.
    for (double at = MatchWorld::dayStart(day) + 9 * 3600; at < MatchWorld::dayStart(day) + 86400; at += 1800 + 17) {
        // The world is prepared for the new instant before a writer is made for it, as the writer
        // keeps to one instant.
        made.prepare(at);
        standin::MatchJson writer(made, at);
        auto matches = made.day(day);
        ASSERT_TRUE(matches);
        for (const auto& match : *matches) {
            phases.insert(match.phase(at));
            for (bool faved : { false, true }) {
                // The arguments ask for compact output with non-ASCII text left as it is, and for
                // invalid UTF-8 to be replaced instead of throwing. The assertion stops at the
                // first difference, as a fault would otherwise repeat for many matches.
                ASSERT_EQ(writer.raceText(match, faved), writer.race(match, faved).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
                    << match.id() << " at " << at;
                ++written;
            }
        }
    }
    // The byte comparison proves little unless the instants really met the five phases, from not
    // begun to finished.
    EXPECT_EQ(phases.size(), 5u);
    EXPECT_GT(written, 500);
}

// Odds go out with two decimals, byte for byte as "%.2f" writes them (ties of the exact value to
// even, negative values, zero).
TEST(MatchWorld, OddsAreWrittenAsPrintfWritesThem)
{
    // The value 0.125 is an exact tie and goes to the even 0.12, and 0.375 goes to 0.38. The
    // stored 1.005 lies just below its decimal form, so it gives 1.00. Minus zero keeps its sign.
    for (double value : { 0.0, -0.0, 0.125, 0.375, 1.005, 2.675, 1.9, -0.125, -2.5, 0.004999, 123456.789, 1e-9 }) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.2f", value);
        EXPECT_EQ(standin::MatchJson::oddsText(value), buffer) << value;
    }
    // Plain numbers, unlike odds, are not padded: 3 is written without a decimal point.
    EXPECT_EQ(standin::MatchJson::numberText(-0.5), "-0.5");
    EXPECT_EQ(standin::MatchJson::numberText(0.25), "0.25");
    EXPECT_EQ(standin::MatchJson::numberText(3), "3");
}
}
