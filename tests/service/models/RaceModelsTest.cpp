// The match model and its parts: teams, leagues, scores, events, state text and phase.
#include "kit/base/Localization.h"
#include "service/models/ResCountry.h"
#include "service/models/ResLeagueLive.h"
#include "service/models/ResRace.h"
#include "service/models/ResRacesData.h"
#include "service/models/ResScoreLive.h"
#include "service/models/ResTeamLive.h"
#include "tests/service/models/ModelFixture.h"
#include "tests/support/TestHooks.h"

#include <nlohmann/json.hpp>

namespace {

using kit::Json;

// Checks how a match and its nested teams, leagues, scores and events are read from JSON, first
// over a fixture page and then rule by rule on small answers. The rules cover the cleaning of the
// state text, the phase found by comparing that text with the localized strings, the time shift of
// the kick-off, and the short keys of the live forms. Several checks compare description() text,
// which leaves out fields that are unset, false or zero. The phase test changes the shared strings
// table and resets it at the end.
class RaceModelsTest : public modeltest::ModelTest { };

TEST_F(RaceModelsTest, MatchOfAListPage)
{
    auto page = ResRacesData::initWithDictionary(fixture("races_page.json"));
    ASSERT_TRUE(page && page->races());
    EXPECT_EQ(page->totalCount(), 42u);
    // The element that is no JSON object is skipped.
    ASSERT_EQ(page->races()->size(), 3u);

    auto& race = *(*page->races())[0];
    EXPECT_EQ(race.id(), "5120733");
    EXPECT_TRUE(race.haveEnoughHistory());
    EXPECT_EQ(race.raceTime(), kit::Date::fromSeconds(1436036400 - 28800));
    EXPECT_TRUE(race.isStarted());
    EXPECT_FALSE(race.isFaved());
    EXPECT_EQ(race.focus(), 3);
    EXPECT_EQ(race.status(), "67'");
    EXPECT_EQ(race.raceStatus(), ResRace::Live);
    ASSERT_TRUE(race.raceStart());
    EXPECT_EQ(race.raceStart()->rangFenHandicap(), "-0.75");
    EXPECT_EQ(race.host()->description(),
        "ResTeam{id=\"2047\", initial=\"G\", name=\"枫港竞技\", enName=\"Fenggang Athletic\", focus=true, "
        "focusRate=0.575f, countryId=\"12\", iconId=\"33/../x y\"}");
    EXPECT_EQ(race.league()->description(),
        "ResLeague{id=\"36\", name=\"东屿超级联赛\", important=true, shortName=\"屿超\", star=5}");
    EXPECT_EQ(race.raceEnd()->description(), "ResScore{guestCorner=4, guestGoal=1, hostCorner=7, hostGoal=2}");
    EXPECT_EQ(race.liveScore()->description(),
        "ResScore{id=\"881\", raceId=\"5120733\", allGoal=3, guestGoal=1, guestRedCard=1, hostGoal=2, hostYellowCard=2}");
    // The match's own events read the short keys; the timeline's events only the long ones.
    EXPECT_EQ(modeltest::describe(race.events()),
        "ResEventLive{status=23, content=\"郜林\", type=\"host_goal\"}\n"
        "ResEventLive{status=51, content=\"武磊\", type=\"guest_goal\"}");
    EXPECT_EQ(race.eventsGraph()->description(),
        "ResEventsGraph{fullTime=90, status=67, events=[ResEvent{status=23, content=\"郜林\", type=\"host_goal\"}, ResEvent{status=51}]}");

    // Odd values given in place of objects leave the nested models none.
    ResRace expected;
    // Just these three fields are set on a fresh match; the comparison of the whole model then
    // expects the rest at its defaults.
    expected.setId("5120734");
    expected.setRaceTime(kit::Date::fromSeconds(1436047200 - 28800));
    expected.setStatus("45.5'");
    EXPECT_EQ(*(*page->races())[1], expected);
}

TEST_F(RaceModelsTest, StateText)
{
    // A number gets a minute mark, 67 giving 67'. In text with markup the part after the first '>'
    // up to the next bracket is expected, so "a>b>c" gives "b" and "半场>" gives empty text, which
    // is not the same as none; an object or array gives none. The strings hold raw JSON, hence the
    // quotes inside them.
    struct Case {
        const char* status;
        std::optional<std::string> text;
    } cases[] = {
        { "67", "67'" },
        { "45.5", "45.5'" },
        { "-1", "-1'" },
        { R"("全")", "全" },
        { R"("<b>中场</b>")", "中场" },
        { R"("<font color=red>90+2</font>")", "90+2" },
        { R"("半场>")", "" },
        { R"(">")", "" },
        { R"("a>b>c")", "b" },
        { R"("no markup")", "no markup" },
        { "{}", std::nullopt },
        { "[67]", std::nullopt },
    };
    for (auto& c : cases) {
        auto race = ResRace::initWithDictionary(objectWithKey("status", c.status));
        EXPECT_EQ(race->status(), c.text) << c.status;
    }
    EXPECT_FALSE(ResRace::initWithDictionary(Json::object())->status());
}

TEST_F(RaceModelsTest, PhaseComparesTheStateWithTheStringsTable)
{
    // The whole text has to match: one trailing blank already turns Finished into Live, and Live
    // is also the answer for a missing state.
    struct Case {
        Json status;
        long phase;
    } cases[] = {
        { Json(kit::localizedString("race_status_full")), ResRace::Finished },
        { Json(kit::localizedString("race_status_notbegin")), ResRace::NotBegun },
        { Json(kit::localizedString("race_status_full") + " "), ResRace::Live },
        { Json("下半场"), ResRace::Live },
        { Json(67), ResRace::Live },
        { Json(), ResRace::Live },
    };
    for (auto& c : cases) {
        Json dictionary = Json::object();
        // Null stands for a missing key here, so it is left out and not written as a JSON null.
        if (!c.status.is_null())
            dictionary["status"] = c.status;
        EXPECT_EQ(ResRace::initWithDictionary(dictionary)->raceStatus(), c.phase) << c.status.dump();
    }
    // The phase follows the table of the language in use.
    kit::Localization::shared().addEntries("zh-Hans", { { "race_status_full", "完场" } });
    auto race = ResRace::initWithDictionary(json(R"({"status": "完场"})"));
    EXPECT_EQ(race->raceStatus(), ResRace::Finished);
    // With "完场" in the table, "全" is an unknown text and gives Live. The phase also follows
    // setStatus, so it is not a value fixed when the JSON was read.
    race->setStatus("全");
    EXPECT_EQ(race->raceStatus(), ResRace::Live);
    // The table is shared; without the reset, later tests would find "完场" as the text for a
    // finished match.
    kit::TestHooks::resetLocalization();
}

TEST_F(RaceModelsTest, KickOffIsShiftedEightHoursBack)
{
    EXPECT_EQ(ResRace::initWithDictionary(json(R"({"race_time": 28800})"))->raceTime(), kit::Date::fromSeconds(0));
    EXPECT_EQ(ResRace::initWithDictionary(json(R"({"race_time": "28800.5"})"))->raceTime(), kit::Date::fromSeconds(0.5));
}

TEST_F(RaceModelsTest, NestedValuesThatAreNoObjects)
{
    auto race = ResRace::initWithDictionary(json(R"({"race_start": "0.5", "host": "枫港", "league": [], "events": {}, "events_graph": 1})"));
    EXPECT_FALSE(race->raceStart());
    EXPECT_FALSE(race->host());
    EXPECT_FALSE(race->league());
    EXPECT_FALSE(race->events());
    EXPECT_FALSE(race->eventsGraph());
    // An empty array gives no list, just as a value that is no array does.
    EXPECT_FALSE(ResRace::initWithDictionary(json(R"({"events": []})"))->events());
}

TEST_F(RaceModelsTest, LiveFormsReadTheirShortKeysOverTheLongOnes)
{
    // Short and long keys carry different values, so the results tell which one was read: the live
    // form must take "2", "枫港" and a true focus, the plain form the long name and a false focus.
    auto teamJson = json(R"({"id": "1", "name": "枫港竞技", "i": "2", "n": "枫港", "focus": 0, "f": "1"})");
    EXPECT_EQ(ResTeamLive::initWithDictionary(teamJson)->name(), "枫港");
    EXPECT_EQ(ResTeamLive::initWithDictionary(teamJson)->id(), "2");
    EXPECT_TRUE(ResTeamLive::initWithDictionary(teamJson)->focus());
    EXPECT_EQ(ResTeam::initWithDictionary(teamJson)->name(), "枫港竞技");
    EXPECT_FALSE(ResTeam::initWithDictionary(teamJson)->focus());

    // "fn" gives the name and "n" the short name, where it beats "short_name". "Y" counts as true
    // for "bd", and the 0 of "zc" leaves that flag out of the description.
    auto league = ResLeagueLive::initWithDictionary(json(R"({"short_name": "屿超", "i": "36", "fn": "东屿超级联赛", "n": "超", "jc": "1", "zc": 0, "bd": "Y"})"));
    EXPECT_EQ(league->description(),
        "ResLeagueLive{id=\"36\", name=\"东屿超级联赛\", shortName=\"超\", isJingCai=true, isDanChang=true}");
    auto longLeague = ResLeague::initWithDictionary(json(R"({"jc": 1, "zc": 1, "bd": 1, "is_jingcai": 1})"));
    EXPECT_FALSE(longLeague->isJingCai() || longLeague->isZuCai() || longLeague->isDanChang());

    auto score = ResScoreLive::initWithDictionary(json(R"({"hg": 2, "gg": "1", "hc": 6, "gc": 3, "hy": 1, "gy": 2, "hr": 0, "gr": 1})"));
    EXPECT_EQ(score->description(),
        "ResScoreLive{guestCorner=3, guestGoal=1, guestRedCard=1, guestYellowCard=2, hostCorner=6, hostGoal=2, hostYellowCard=1}");
    // The total is not worked out from the sides: 2 and 1 goals still leave it at 0 when no total
    // is sent.
    EXPECT_EQ(score->allGoal(), 0u);
    EXPECT_FALSE(score->id() || score->raceId());
    // The count is unsigned, so a negative number is taken as 0 and does not wrap to a huge value.
    EXPECT_EQ(ResScore::initWithDictionary(json(R"({"host_goal": -2})"))->hostGoal(), 0u);
}

TEST_F(RaceModelsTest, EntitiesOfTheDataCentre)
{
    auto country = ResCountry::initWithDictionary(json(R"({"id": 86, "name": "中国", "initial": "Z", "en_initial": "C", "en_name": "China",
        "tw_initial": "Z", "tw_name": "中國", "continent_id": "1"})"));
    EXPECT_EQ(country->description(),
        "ResCountry{id=\"86\", initial=\"Z\", name=\"中国\", enInitial=\"C\", enName=\"China\", twInitial=\"Z\", twName=\"中國\", continentId=\"1\"}");
}

TEST_F(RaceModelsTest, LogoPathTakesOnlyOneSegmentOfLettersDigitsDashAndUnderscore)
{
    // The id becomes the file name between "team/b/" and ".png", whether sent as text or as a
    // number. An id with a slash, dots, a percent sign or a non-ASCII letter is refused whole, as
    // is an empty one; nothing is cut out or escaped.
    struct Case {
        const char* json;
        std::optional<std::string> path;
    } cases[] = {
        { R"({"betradar_id": "4801"})", "team/b/4801.png" },
        { R"({"betradar_id": 4810})", "team/b/4810.png" },
        { R"({"betradar_id": "sr-team_77"})", "team/b/sr-team_77.png" },
        { R"({"betradar_id": "33/../x y"})", std::nullopt },
        { R"({"betradar_id": "a?b#c&d"})", std::nullopt },
        { R"({"betradar_id": ".."})", std::nullopt },
        { R"({"betradar_id": "4801%2F"})", std::nullopt },
        { R"({"betradar_id": "恒"})", std::nullopt },
        { R"({"betradar_id": ""})", std::nullopt },
        { R"({})", std::nullopt },
    };
    for (auto& c : cases)
        EXPECT_EQ(ResTeam::initWithDictionary(json(c.json))->logoPath(), c.path) << c.json;
}

}
