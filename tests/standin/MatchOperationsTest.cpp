// Every match and data-centre operation of the stand-in, read back with the app's own models: the
// fields the screens show must be there.
#include "kit/base/Date.h"
#include "service/models/ResCountryData.h"
#include "service/models/ResDiaryData.h"
#include "service/models/ResHotRacesList.h"
#include "service/models/ResLeaguesData.h"
#include "service/models/ResMyFavedList.h"
#include "service/models/ResRaceDetailData.h"
#include "service/models/ResRacesData.h"
#include "service/models/ResTeamsData.h"
#include "tests/standin/MatchFixture.h"

#include <set>

namespace {

using nlohmann::json;
using standintest::MatchFixture;

class MatchOperationsTest : public MatchFixture {
protected:
    // The first match of the window in the given phase.
    const standin::Match* first(standin::Match::Phase phase)
    {
        // The time is read once, so that the search window and the phase test use the same
        // instant. The result is null when no match of the window is in that phase, hence the
        // ASSERT_TRUE after each call.
        double now = clock.now();
        auto found = module->world().matchesAround(now, [&](const standin::Match& match) { return match.phase(now) == phase; });
        return found.empty() ? nullptr : found.front();
    }

    // The checks on the fields that name a match, shared by details, lists and histories. An
    // ASSERT failing in here leaves this helper alone: the calling test goes on with its next
    // line.
    static void expectNamedMatch(const ResRace& race)
    {
        EXPECT_TRUE(race.id() && !race.id()->empty());
        // Asserted rather than expected, because the lines below reach through the host, guest and
        // league.
        ASSERT_TRUE(race.host() && race.guest() && race.league());
        EXPECT_TRUE(race.host()->name() && !race.host()->name()->empty());
        EXPECT_TRUE(race.guest()->name() && !race.guest()->name()->empty());
        EXPECT_TRUE(race.host()->iconId() && !race.host()->iconId()->empty());
        EXPECT_TRUE(race.league()->name() && !race.league()->name()->empty());
        EXPECT_TRUE(race.league()->shortName() && !race.league()->shortName()->empty());
        EXPECT_TRUE(race.raceTime());
        EXPECT_TRUE(race.status() && !race.status()->empty());
    }
};

TEST_F(MatchOperationsTest, MatchDetailOfAMatchBeingPlayed)
{
    // The clock moves to twenty minutes into the second half of a match of the afternoon.
    auto* match = first(standin::Match::Phase::NotBegun);
    ASSERT_TRUE(match);
    // step takes seconds to move by, not an instant, so the present time is subtracted from the
    // target. The second half opens at minute 46, so twenty minutes on the match is at about
    // minute 66.
    step(match->secondHalfStart() + 20 * 60 - clock.now());
    auto detail = ResRaceDetailData::initWithDictionary(call("v3", "race/view", { { "race_id", std::to_string(match->id()) } }));
    ASSERT_TRUE(detail);
    expectNamedMatch(*detail);
    EXPECT_EQ(detail->raceStatus(), ResRace::Live);
    EXPECT_EQ(detail->statusString(), "S");
    // The expected minute is worked out from the world's match at the same clock, so the test
    // holds for whichever match was picked. The status is text with an apostrophe, such as 66'.
    EXPECT_EQ(detail->status(), std::to_string(match->minute(clock.now())) + "'");
    ASSERT_TRUE(detail->raceStart());
    EXPECT_NE(detail->raceStart()->rangFenHandicap(), "-");
    EXPECT_TRUE(detail->raceStart()->hostWinSp());
    ASSERT_TRUE(detail->raceStartFirst());
    EXPECT_TRUE(detail->raceStartFirst()->daxiaoUpSp());
    ASSERT_TRUE(detail->liveScore() && detail->raceHalf() && detail->eventsGraph());
    EXPECT_EQ(detail->eventsGraph()->fullTime(), 90);
    // The graph carries the minute as a bare number, where the status above is text.
    EXPECT_EQ(detail->eventsGraph()->status(), match->minute(clock.now()));
    ASSERT_TRUE(detail->currentAttackData() && detail->historyAttackData());
    EXPECT_GT(detail->currentAttackData()->hostAttack(), 0);
    // The two values are shares of one whole: 55 for the host leaves 45 for the guest.
    EXPECT_EQ(detail->currentAttackData()->hostQiuQuan() + detail->currentAttackData()->guestQiuQuan(), 100);
    EXPECT_GT(detail->historyAttackData()->guestAttack(), 0);
    ASSERT_TRUE(detail->startAnalysis() && detail->liveAnalysis());
    EXPECT_GT(detail->startAnalysis()->endGoal(), 0);
    EXPECT_GT(detail->startAnalysis()->endCornerOffset(), 0);
    EXPECT_GT(detail->liveAnalysis()->hostCorner(), 0);
    EXPECT_TRUE(detail->hasLiveAnalysis());
    EXPECT_TRUE(detail->haveEnoughHistory());
    // Nothing has been bought here. The buying test below sees the same flag turn true after
    // race/buy.
    EXPECT_FALSE(detail->canReviewAnalysis());
    ASSERT_TRUE(detail->tagRate());
    EXPECT_TRUE(detail->tagRate()->leagueGoalBigRate());
    ASSERT_TRUE(detail->hostHistory() && detail->guestHistory() && detail->betweenHistory());
    // The number of earlier meetings is fixed at four, and the first of them is opened further
    // down.
    EXPECT_EQ(detail->betweenHistory()->size(), 4u);
    for (auto& past : *detail->hostHistory()) {
        EXPECT_EQ(past->raceStatus(), ResRace::Finished);
        EXPECT_TRUE(past->raceEnd());
        // The team whose history this is may have played at home or away, so either side may carry
        // its id.
        EXPECT_TRUE(past->host()->id() == detail->host()->id() || past->guest()->id() == detail->host()->id());
    }
    // Every history match can be opened in turn.
    auto pastId = *(*detail->betweenHistory())[0]->id();
    EXPECT_TRUE(ResRaceDetailData::initWithDictionary(call("v3", "race/view", { { "race_id", pastId } })));

    auto history = detail->panKouData();
    ASSERT_TRUE(history);
    // The seven odds histories are checked together, since the lines below index straight into
    // several of them.
    ASSERT_TRUE(history->rangPanKouData() && history->halfRangPanKouData() && history->daXiaoPanKouData() && history->halfDaXiaoPanKouData() && history->cornerPanKouData() && history->halfCornerPanKouData() && history->winLosePanKouData());
    // Newest first: the in-play snapshot of the minute reached leads.
    auto& newest = *(*history->rangPanKouData())[0];
    // A snapshot from the first half would read 45 at most, so a larger value shows that the list
    // leads with the second half and not with its oldest entry.
    EXPECT_GT(newest.status(), 45);
    EXPECT_TRUE(newest.hostRangfen() && !newest.hostRangfen()->empty());
    EXPECT_GT(newest.hostRangfenSp(), 0);
    EXPECT_GT((*history->cornerPanKouData())[0]->cornerUpSp(), 0);
    EXPECT_TRUE((*history->winLosePanKouData())[0]->tieSp());
    // The other end of the list: the oldest snapshot has minute 0, which proves the order together
    // with the check on the newest.
    EXPECT_EQ(history->rangPanKouData()->back()->status(), 0); // published before kick-off
}

// The counterpart of the test above, with the clock left alone. The score, attack figures and live
// analysis must be absent rather than zero, while the analysis made before the match is already
// there.
TEST_F(MatchOperationsTest, MatchDetailBeforeKickOffHasNoPlayYet)
{
    auto* match = first(standin::Match::Phase::NotBegun);
    ASSERT_TRUE(match);
    auto detail = ResRaceDetailData::initWithDictionary(call("v3", "race/view", { { "race_id", std::to_string(match->id()) } }));
    ASSERT_TRUE(detail);
    expectNamedMatch(*detail);
    EXPECT_EQ(detail->raceStatus(), ResRace::NotBegun);
    EXPECT_FALSE(detail->liveScore());
    EXPECT_FALSE(detail->currentAttackData());
    EXPECT_FALSE(detail->liveAnalysis());
    EXPECT_TRUE(detail->startAnalysis());
}

TEST_F(MatchOperationsTest, DayListsUpcomingFinishedAndOfOneDay)
{
    // One diary request and what its answer must show. The clock stands on 20270115, so 20270112
    // holds finished matches, 20270119 matches still to come, and 20270115 itself may hold both.
    struct Case {
        std::map<std::string, std::string> params;
        long phase; // every match's, or 0 for a mix
        std::string selectedDay;
    };
    for (auto& c : std::vector<Case> {
             { {}, ResRace::NotBegun, "20270115" },
             { { { "last", "1" } }, ResRace::Finished, "20270115" },
             { { { "day", "20270112" } }, ResRace::Finished, "20270112" },
             { { { "day", "20270115" } }, 0, "20270115" },
             { { { "day", "20270119" }, { "per_page", "100" } }, ResRace::NotBegun, "20270119" },
         }) {
        auto page = ResDiaryData::initWithDictionary(call("v3", "diary", c.params));
        // A failure prints the parameters, which tell the cases apart.
        ASSERT_TRUE(page && page->races()) << json(c.params).dump();
        // The total counts matches over all pages and the list holds one page, so the two may
        // differ, but the total cannot be the smaller.
        EXPECT_GE(page->totalCount(), page->races()->size());
        EXPECT_EQ(page->pageNumber(), 1u);
        EXPECT_TRUE(page->selectedStatus());
        // The selected day is compared in the raw JSON, as the text the service sends.
        EXPECT_EQ(MatchFixture::call("v3", "diary", c.params)["selected_day"], c.selectedDay);
        EXPECT_TRUE(page->todayDate());
        for (auto& race : *page->races()) {
            expectNamedMatch(*race);
            if (c.phase) {
                EXPECT_EQ(race->raceStatus(), c.phase) << *race->status();
            }
            // This holds for the mixed day too: a match that has kicked off carries its result
            // block even while it is still being played.
            if (race->raceStatus() != ResRace::NotBegun) {
                EXPECT_TRUE(race->raceEnd());
            }
        }
    }
    // Pages follow each other without overlap.
    auto firstPage = call("v3", "diary", { { "page", "1" }, { "per_page", "5" } });
    auto secondPage = call("v3", "diary", { { "page", "2" }, { "per_page", "5" } });
    ASSERT_EQ(firstPage["races"].size(), 5u);
    ASSERT_EQ(secondPage["races"].size(), 5u);
    // The fifth match of page one is set against the first of page two, the sixth of the whole
    // list. A page offset one too small would show the same match in both places.
    EXPECT_NE(firstPage["races"][4]["id"], secondPage["races"][0]["id"]);
    EXPECT_EQ(firstPage["total"], secondPage["total"]);
}

// A day asked for is a day of the device's calendar, the device being the machine the stand-in
// runs on: the list holds every match kicking off on that day there, and no other.
TEST_F(MatchOperationsTest, ADaysListIsTheDayOfThisMachinesCalendar)
{
    kit::Calendar::setDefaultTimeZone("");
    auto local = kit::Calendar::current();
    auto dayOf = [&](double instant) { return local.format(kit::Date::fromSeconds(instant), "yyyyMMdd").value_or(""); };
    for (const std::string day : { "20270114", "20270115", "20270116" }) {
        SCOPED_TRACE(day);
        std::set<std::string> expected;
        // World days follow the service's calendar at UTC+8, so a day of this machine may straddle
        // two of them. On a machine at UTC-8, 14 January runs from 16:00 on the 14th to 16:00 on
        // the 15th in service time. Three days on either side leave ample room for any zone.
        for (std::int64_t d = standin::MatchWorld::dayOf(start) - 3; d <= standin::MatchWorld::dayOf(start) + 3; ++d) {
            for (const auto& match : *module->world().day(d)) {
                if (dayOf(match.kickoff()) == day)
                    expected.insert(std::to_string(match.id()));
            }
        }
        // The page must hold the whole day, or the sets below would differ merely because of
        // paging. The world test allows at most 120 matches a day, so even two world days, 240
        // matches, fit in 500.
        auto page = call("v3", "diary", { { "day", day }, { "per_page", "500" } });
        std::set<std::string> listed;
        // An id may arrive as a JSON string or as a number. Dumping a string would keep its quotes
        // and match nothing in the expected set, so strings are unwrapped and numbers dumped.
        for (const auto& race : page["races"])
            listed.insert(race["id"].is_string() ? race["id"].get<std::string>() : race["id"].dump());
        // Two empty sets are equal, so without this line a day with no matches would pass
        // unnoticed.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(listed, expected);
        EXPECT_EQ(page["total"], expected.size());
    }
}

TEST_F(MatchOperationsTest, MatchesOfALeagueOrATeamAndTheHotMatches)
{
    auto& league = module->world().leagues().front();
    auto byLeague = ResRacesData::initWithDictionary(call("v1", "race", { { "league_id", league.id }, { "per_page", "100" } }));
    ASSERT_TRUE(byLeague && byLeague->races());
    for (auto& race : *byLeague->races())
        EXPECT_EQ(race->leagueId(), league.id);

    auto& team = module->world().teams()[17];
    auto byTeam = ResRacesData::initWithDictionary(call("v1", "race", { { "team_id", team.id }, { "per_page", "100" } }));
    ASSERT_TRUE(byTeam && byTeam->races());
    for (auto& race : *byTeam->races()) {
        expectNamedMatch(*race);
        // The team filter must cover both sides of a match, home and away.
        EXPECT_TRUE(race->hostId() == team.id || race->guestId() == team.id);
    }

    auto hot = ResHotRacesList::initWithDictionary(call("v1", "race/explore"));
    ASSERT_TRUE(hot);
    // The answer is two lists in a fixed order: matches being played, then matches to come. The
    // size is asserted because both are indexed below.
    ASSERT_EQ(hot->dataArray().size(), 2u);
    for (auto& race : hot->dataArray()[0]) {
        expectNamedMatch(*race);
        EXPECT_EQ(race->raceStatus(), ResRace::Live);
        EXPECT_TRUE(race->liveScore());
    }
    for (auto& race : hot->dataArray()[1])
        EXPECT_EQ(race->raceStatus(), ResRace::NotBegun);
}

TEST_F(MatchOperationsTest, DataCentreCountriesLeaguesAndTeams)
{
    auto europe = ResCountryData::initWithDictionary(call("v1", "country", { { "continent_id", "3" }, { "per_page", "1000" } }));
    ASSERT_TRUE(europe && europe->countries());
    // With room for 1000 on the page, the total and the list must agree exactly.
    EXPECT_EQ(europe->totalCount(), europe->countries()->size());
    std::string lastInitial;
    for (auto& country : *europe->countries()) {
        EXPECT_EQ(country->continentId(), "3");
        ASSERT_TRUE(country->initial() && country->name() && country->id());
        // Starting from an empty string, the first country passes whatever its initial. After that
        // A, A, B is accepted, while B followed by A fails.
        EXPECT_LE(lastInitial, *country->initial()); // grouped by initial
        lastInitial = *country->initial();
    }

    // The id comes from the answer just read, so the league query below is tried with a country
    // that the service itself listed.
    auto countryId = *(*europe->countries())[0]->id();
    // The filters are tried one at a time: importance, country, continent, and search text in
    // Chinese and in lower-case English. The loop takes a copy of each map, which lets the page
    // size be added to it.
    for (auto params : std::vector<std::map<std::string, std::string>> {
             { { "important", "1" } },
             { { "country_id", "4" } },
             { { "country_id", countryId } },
             { { "continent_id", "2" } },
             { { "search", "超" } },
             { { "search", "premier" } },
         }) {
        params["per_page"] = "1000";
        auto leagues = ResLeaguesData::initWithDictionary(call("v1", "league", params));
        ASSERT_TRUE(leagues && leagues->leagues()) << json(params).dump();
        for (auto& league : *leagues->leagues()) {
            EXPECT_TRUE(league->id() && league->name() && league->initial() && league->shortName());
            if (params.count("important")) {
                EXPECT_TRUE(league->important());
            }
        }
    }

    auto& team = module->world().teams()[42];
    // substr counts bytes, not characters. Chinese characters take three bytes in UTF-8, so six
    // bytes cut such a name after its second character and not inside one.
    auto teams = ResTeamsData::initWithDictionary(call("v1", "team/search", { { "name", team.name.substr(0, 6) } }));
    ASSERT_TRUE(teams && teams->teams());
    bool found = false;
    for (auto& item : *teams->teams()) {
        EXPECT_NE(item->name()->find(team.name.substr(0, 6)), std::string::npos);
        // Several clubs may share the opening text, so the wanted team may stand anywhere in the
        // list.
        found = found || item->id() == team.id;
    }
    EXPECT_TRUE(found);
    // A search that finds nothing still succeeds: the answer can be read, its total is 0 and its
    // list is absent rather than empty.
    auto none = ResTeamsData::initWithDictionary(call("v1", "team/search", { { "name", "no such club" } }));
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->teams());
    EXPECT_EQ(none->totalCount(), 0u);
}

TEST_F(MatchOperationsTest, FavouritesAreTheUsersOwnAndSurviveARestart)
{
    auto* match = first(standin::Match::Phase::NotBegun);
    ASSERT_TRUE(match);
    auto id = std::to_string(match->id());
    EXPECT_EQ(call("v1", "race/fav", { { "race_id", id } }, 1)["result"], "ok");

    auto mine = ResMyFavedList::initWithDictionary(call("v1", "user/fav", {}, 1));
    ASSERT_TRUE(mine && mine->races());
    ASSERT_EQ(mine->races()->size(), 1u);
    EXPECT_EQ((*mine->races())[0]->id(), id);
    EXPECT_EQ(call("v3", "race/view", { { "race_id", id } }, 1)["is_faved"], 1);
    // The same match asked for by another user: the flag follows the user who asks, not the match.
    EXPECT_EQ(call("v3", "race/view", { { "race_id", id } }, 2)["is_faved"], 0);
    EXPECT_FALSE(ResMyFavedList::initWithDictionary(call("v1", "user/fav", {}, 2))->races());

    standin::OperationTable other;
    // The restarted module is asked directly, which shows that the favourite was kept and did not
    // live just in the running module's memory. User 2 must still have none.
    auto restarted = restart(other);
    EXPECT_TRUE(restarted->isFaved(1, match->id()));
    EXPECT_FALSE(restarted->isFaved(2, match->id()));

    EXPECT_EQ(call("v1", "race/unfav", { { "race_id", id } }, 1)["result"], "ok");
    EXPECT_FALSE(ResMyFavedList::initWithDictionary(call("v1", "user/fav", {}, 1))->races());
    // A second restart, made after the removal, shows that removing is kept as well as adding.
    EXPECT_FALSE(restart(other)->isFaved(1, match->id()));
}

TEST_F(MatchOperationsTest, BuyingAnAnalysisTakesCoinsOnce)
{
    auto* match = first(standin::Match::Phase::NotBegun);
    ASSERT_TRUE(match);
    auto id = std::to_string(match->id());
    // Setting the balance by hand fixes the sums: 25 coins less a price of 10 leave 15.
    users.find(1)->coins = 25;
    auto bought = call("v1", "race/buy", { { "race_id", id } }, 1);
    EXPECT_EQ(bought["can_view"], 1);
    EXPECT_EQ(bought["coin"], 15);
    EXPECT_EQ(users.coins(1), 15);
    EXPECT_TRUE(ResRaceDetailData::initWithDictionary(call("v3", "race/view", { { "race_id", id } }, 1))->canReviewAnalysis());
    // Buying again answers with the same 15 coins. Charging twice would leave 5.
    EXPECT_EQ(call("v1", "race/buy", { { "race_id", id } }, 1)["coin"], 15);

    // Three coins do not cover the price of 10. The purchase must fail with its own error code and
    // leave the balance at 3.
    users.find(2)->coins = 3;
    auto poor = call("v1", "race/buy", { { "race_id", id } }, 2);
    EXPECT_EQ(poor["result"], "failure");
    EXPECT_EQ(poor["status"], 999);
    EXPECT_EQ(poor["error"], "JINGCAI_NOT_ENOUGH_COIN");
    EXPECT_EQ(users.coins(2), 3);

    standin::OperationTable other;
    auto restarted = restart(other);
    // A purchase outlives a restart, and the refused one has left no right to view behind.
    EXPECT_TRUE(restarted->canViewAnalysis(1, match->id()));
    EXPECT_FALSE(restarted->canViewAnalysis(2, match->id()));
}

TEST_F(MatchOperationsTest, TeamBadgesArePngsByBetradarId)
{
    auto& team = module->world().teams()[3];
    auto badge = answer("v1", "team/b/" + team.betradarId + ".png");
    // A badge is raw bytes with a content type, not a JSON answer, so the test uses answer where
    // others use call.
    ASSERT_EQ(badge.kind, standin::Answer::Kind::Raw);
    EXPECT_EQ(badge.contentType, "image/png");
    ASSERT_TRUE(badge.body);
    // These eight bytes are the signature that opens a PNG file.
    EXPECT_EQ(badge.body->substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_GT(badge.body->size(), 500u);
    // Two teams must not get the same picture, as a fixed placeholder would give them.
    EXPECT_NE(*answer("v1", "team/b/" + module->world().teams()[4].betradarId + ".png").body, *badge.body);
    // A missing badge is not found in the HTTP status too, as a missing avatar is.
    EXPECT_EQ(answer("v1", "team/b/999.png").httpStatus, 404);
    EXPECT_EQ(answer("v1", "team/b/999.png").status, 404);
    EXPECT_EQ(answer("v1", "team/b/999.gif").httpStatus, 404);
}

TEST_F(MatchOperationsTest, BadInputGetsTheErrorEnvelope)
{
    struct Case {
        std::string version;
        std::string path;
        std::map<std::string, std::string> params;
        int status;
        std::string error;
    };
    // A missing or malformed parameter gives 400 and an unknown league, team, continent or country
    // 404, while a well-formed match id that names no match gives 999. The value "12x" must be
    // refused whole, not read as 12. Where a value was sent, the 400 and 404 messages quote it
    // back.
    for (auto& c : std::vector<Case> {
             { "v3", "race/view", {}, 400, "race_id不能为空" },
             { "v3", "race/view", { { "race_id", "abc" } }, 400, "race_id须为比赛id，不能是\"abc\"" },
             { "v3", "race/view", { { "race_id", "99" } }, 999, "RACE_DELETED" },
             { "v1", "race/fav", { { "race_id", "12x" } }, 400, "race_id须为比赛id，不能是\"12x\"" },
             { "v3", "diary", { { "day", "2015-07-04" } }, 400, "day须为yyyyMMdd格式的日期，不能是\"2015-07-04\"" },
             { "v1", "race", {}, 400, "league_id和team_id不能都为空" },
             { "v1", "race", { { "league_id", "77777" } }, 404, "联赛不存在：\"77777\"" },
             { "v1", "race", { { "team_id", "x" } }, 404, "球队不存在：\"x\"" },
             { "v1", "team/search", {}, 400, "name不能为空：要在球队名中查找的文字" },
             { "v1", "country", { { "continent_id", "99" } }, 404, "洲不存在：\"99\"" },
             { "v1", "league", { { "country_id", "999" } }, 404, "国家不存在：\"999\"" },
         }) {
        auto answer = call(c.version, c.path, c.params, 1);
        EXPECT_EQ(answer["result"], "failure") << c.path;
        EXPECT_EQ(answer["status"], c.status) << c.path;
        EXPECT_EQ(answer["error"], c.error) << c.path;
    }
}

}
