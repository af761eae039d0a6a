// The live score feed with its running and finished rows, and the hot matches.
#include "kit/base/Localization.h"
#include "service/models/ResHotRacesList.h"
#include "service/models/ResLiveBroadcastData.h"
#include "service/models/ResPanKouLive.h"
#include "tests/service/models/ModelFixture.h"

#include <nlohmann/json.hpp>

namespace {

using kit::Json;

class LiveFeedModelsTest : public modeltest::ModelTest { };

std::vector<std::string> ids(const ModelList<ResRaceLive>& races)
{
    std::vector<std::string> result;
    if (races) {
        for (auto& race : *races)
            result.push_back(race->id().value_or("?"));
    }
    return result;
}

TEST_F(LiveFeedModelsTest, RowsAreSplitByTheFinishedTexts)
{
    auto feed = ResLiveBroadcastData::initWithDictionary(fixture("live_score.json"));
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->mt(), "1436041234");
    // Only the texts "-1" and "全" finish a row; the number -1 is a running minute.
    EXPECT_EQ(ids(feed->races()), (std::vector<std::string> { "5120733", "5120802", "5120803" }));
    EXPECT_EQ(ids(feed->finishedRaces()), (std::vector<std::string> { "5120800", "5120801" }));
    EXPECT_EQ((*feed->races())[1]->status(), "-1'");
}

// An update that sends an odds record unchanged gets the record read before; one that changed it, or
// strings that say "empty" otherwise, get a new one, read as any other.
TEST_F(LiveFeedModelsTest, UnchangedOddsRecordsAreKept)
{
    auto first = ResLiveBroadcastData::initWithDictionary(fixture("live_score.json"));
    auto second = ResLiveBroadcastData::initWithDictionary(fixture("live_score.json"));
    ASSERT_TRUE(first && second);
    const auto& a = *(*first->races())[0];
    const auto& b = *(*second->races())[0];
    EXPECT_EQ(a.livePankou(), b.livePankou());
    EXPECT_EQ(a.raceStart(), b.raceStart());
    EXPECT_EQ(a.liveHalfPankou(), b.liveHalfPankou());

    Json changed = fixture("live_score.json");
    changed["rs"][0]["ld"]["f"]["hrf"] = "1.5";
    auto third = ResLiveBroadcastData::initWithDictionary(changed);
    const auto& c = *(*third->races())[0];
    EXPECT_NE(c.livePankou(), a.livePankou());
    EXPECT_EQ(c.livePankou()->rangFenHandicap(), "1.5");
    EXPECT_EQ(c.raceStart(), a.raceStart());

    kit::Localization::shared().addEntries("zh-Hans", { { "empty", "--" } });
    auto fourth = ResLiveBroadcastData::initWithDictionary(fixture("live_score.json"));
    const auto& d = *(*fourth->races())[0];
    EXPECT_NE(d.livePankou(), a.livePankou());
    // The live form sends no half-time corner line: it reads as the "empty" text.
    EXPECT_EQ(d.livePankou()->halfCornerHandicap(), "--");
    EXPECT_NE(a.livePankou()->halfCornerHandicap(), "--");
    // Read as any record is.
    EXPECT_EQ(*d.livePankou(), *ResPanKouLive::initWithDictionary(fixture("live_score.json")["rs"][0]["ld"]["f"]));
}

TEST_F(LiveFeedModelsTest, RowReadsTheShortKeysOverTheLongOnes)
{
    auto feed = ResLiveBroadcastData::initWithDictionary(fixture("live_score.json"));
    auto& row = *(*feed->races())[0];
    EXPECT_EQ(row.statusString(), "S");
    EXPECT_TRUE(row.haveEnoughHistory());
    EXPECT_EQ(row.focus(), 2);
    EXPECT_EQ(row.status(), "67'");
    EXPECT_EQ(row.raceTime(), kit::Date::fromSeconds(1436036400 - 28800));
    EXPECT_EQ(row.host()->description(), "ResTeamLive{id=\"2047\", name=\"枫港\", focus=true}");
    EXPECT_EQ(row.guest()->description(), "ResTeamLive{id=\"2051\", name=\"白川\"}");
    EXPECT_EQ(row.league()->description(),
        "ResLeagueLive{id=\"36\", name=\"东屿超级联赛\", shortName=\"屿超\", isJingCai=true, isDanChang=true}");
    // "rd" wins over "race_data".
    EXPECT_EQ(row.liveScore()->hostGoal(), 2u);
    EXPECT_EQ(row.liveScore()->guestGoal(), 1u);
    EXPECT_EQ(row.attackData()->description(),
        "ResAttackLive{hostAttack=88, hostDAttack=41, hostShotOn=6, hostShotOff=4, guestAttack=70, guestDAttack=33, guestShotOn=3, guestShotOff=5}");
    // Odds: "ld" gives the live records, "sd" the opening ones, replacing "race_start".
    EXPECT_EQ(row.livePankou()->rangFenHandicap(), "0.5,1");
    EXPECT_EQ(row.liveHalfPankou()->rangFenHandicap(), "0.25");
    EXPECT_EQ(row.raceStart()->rangFenHandicap(), "-0.5");
    EXPECT_EQ(row.startHalfPankou()->rangFenHandicap(), "0");
    const auto& raceStart = *row.raceStart();
    EXPECT_EQ(typeid(raceStart), typeid(ResPanKouLive));
}

TEST_F(LiveFeedModelsTest, OddsObjectsOfARow)
{
    struct Case {
        const char* json;
        bool live, liveHalf, start, startHalf;
    } cases[] = {
        { R"({"race_start": {}})", false, false, true, false },
        { R"({"ld": {"f": {}}})", true, false, false, false },
        { R"({"ld": {"h": {}, "f": "x"}})", false, true, false, false },
        { R"({"race_start": {}, "sd": {"h": {}}})", false, false, false, true },
        { R"({"race_start": {}, "sd": "x"})", false, false, true, false },
        { R"({"ld": [], "sd": {"f": {}, "h": {}}})", false, false, true, true },
    };
    for (auto& c : cases) {
        auto row = ResRaceLive::initWithDictionary(json(c.json));
        EXPECT_EQ(!!row->livePankou(), c.live) << c.json;
        EXPECT_EQ(!!row->liveHalfPankou(), c.liveHalf) << c.json;
        EXPECT_EQ(!!row->raceStart(), c.start) << c.json;
        EXPECT_EQ(!!row->startHalfPankou(), c.startHalf) << c.json;
    }
}

TEST_F(LiveFeedModelsTest, NoRowsGiveNoLists)
{
    for (auto text : { R"({"mt": "5"})", R"({"rs": []})", R"({"rs": {}})", R"({"rs": "x"})" }) {
        auto feed = ResLiveBroadcastData::initWithDictionary(json(text));
        EXPECT_FALSE(feed->races()) << text;
        EXPECT_FALSE(feed->finishedRaces()) << text;
    }
    // Rows that are all finished still give an empty running list.
    auto feed = ResLiveBroadcastData::initWithDictionary(json(R"({"rs": [{"status": "全"}]})"));
    ASSERT_TRUE(feed->races());
    EXPECT_TRUE(feed->races()->empty());
    EXPECT_EQ(feed->finishedRaces()->size(), 1u);
    EXPECT_FALSE(feed->mt());
}

TEST_F(LiveFeedModelsTest, HotMatches)
{
    auto hot = ResHotRacesList::initWithDictionary(fixture("hot_races.json"));
    EXPECT_EQ(hot->description(),
        "ResHotRacesList{dataArray=[[ResRace{id=\"1\", status=\"12'\", host=ResTeam{id=\"2047\", name=\"枫港竞技\", iconId=\"4801\"}}, "
        "ResRace{id=\"2\", status=\"下半场\"}], [ResRace{id=\"3\", raceTime=@1436021200, status=\"未\"}]]}");

    struct Case {
        const char* json;
        std::vector<size_t> sections;
    } cases[] = {
        { R"({"next": [{"id": "3"}]})", { 1 } },
        { R"({"ongoing": [], "next": [{}, {}]})", { 2 } },
        { R"({"ongoing": [{}], "next": []})", { 1 } },
        { R"({})", {} },
    };
    for (auto& c : cases) {
        auto list = ResHotRacesList::initWithDictionary(json(c.json));
        std::vector<size_t> sizes;
        for (auto& section : list->dataArray())
            sizes.push_back(section.size());
        EXPECT_EQ(sizes, c.sections) << c.json;
    }
}

}
