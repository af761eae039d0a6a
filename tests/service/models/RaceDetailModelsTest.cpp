// The match detail answer and its statistics models.
#include "kit/base/Format.h"
#include "service/models/ResRaceDetailData.h"
#include "tests/service/models/ModelFixture.h"

#include <nlohmann/json.hpp>

namespace {

using kit::Json;

// Checks how the match detail answer is put together from two levels: the match fields come from
// the object under "race", and several statistics from the keys beside it. The first test compares
// a whole fixture field by field, partly through description(); the others take small answers or a
// changed fixture to settle which level wins, when no detail is made at all, and how precisely the
// expected goals are held.
class RaceDetailModelsTest : public modeltest::ModelTest { };

TEST_F(RaceDetailModelsTest, DetailReadsTheMatchFromRaceAndTheRestFromTheTopLevel)
{
    auto detail = ResRaceDetailData::initWithDictionary(fixture("race_detail.json"));
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->id(), "5120733");
    EXPECT_EQ(detail->raceStatus(), ResRace::Finished);
    EXPECT_EQ(detail->statusString(), "E");
    EXPECT_TRUE(detail->isFaved());
    EXPECT_FALSE(detail->haveEnoughHistory());
    EXPECT_TRUE(detail->hasLiveAnalysis());
    EXPECT_FALSE(detail->canReviewAnalysis());
    // Replaced from the top level.
    EXPECT_EQ(detail->eventsGraph()->fullTime(), 94);
    EXPECT_EQ(detail->liveScore()->description(), "ResScore{guestGoal=1, hostGoal=2}");
    // "race_plus" inside "race" is not read; "ss", "race_tag_rate" and "race_start_first" at the top are not.
    EXPECT_EQ(detail->currentAttackData()->description(),
        "ResAttack{hostAttack=101, hostDAttack=55, hostShotOn=7, hostShotOff=6, hostQiuQuan=58, "
        "guestAttack=80, guestDAttack=31, guestShotOn=3, guestShotOff=4, guestQiuQuan=42}");
    EXPECT_EQ(detail->tagRate()->description(),
        "ResTagRate{hostJueShaRate=\"0.575\", guestJueShaRate=\"0.1\", leagueGoalBigRate=\"0.52\", leagueGoalSmallRate=\"0.48\"}");
    // Checked before it is dereferenced. The two odds objects carry different lines, -0.25 here
    // and -0.5 in raceStart(), so a mix-up between them shows.
    ASSERT_TRUE(detail->raceStartFirst());
    EXPECT_EQ(detail->raceStartFirst()->rangFenHandicap(), "-0.25");
    EXPECT_EQ(detail->raceStartFirst()->daxiaoHandicap(), "2.75");
    EXPECT_EQ(detail->raceStart()->rangFenHandicap(), "-0.5");

    // "compare" has no possession keys of its own; the base's "host_qiuquan" is read.
    EXPECT_EQ(detail->historyAttackData()->description(),
        "ResHistoryAttack{hostAttack=96, hostDAttack=50, hostShotOn=5, hostShotOff=5, hostQiuQuan=55, "
        "guestAttack=85, guestDAttack=38, guestShotOn=4, guestShotOff=4}");
    EXPECT_EQ(detail->startAnalysis()->description(),
        "ResRaceAnalysis{halfGoal=1.25f, endGoal=2.35f, halfCorner=4.5f, endCorner=9.75f, halfGoalOffset=0.5f, "
        "endGoalOffset=0.85f, halfCornerOffset=1.5f, endCornerOffset=1.5f}");
    EXPECT_EQ(detail->liveAnalysis()->description(),
        "ResRaceAnalysisLive{hostGoal=1.3f, guestGoal=0.9f, hostCorner=5.5f, guestCorner=3.25f, leagueGoal=2.6f, "
        "leagueCorner=9.8f, cornerOffset=1.1f, goalOffset=0.45f}");
    EXPECT_EQ(modeltest::describe(detail->hostHistory()), "ResRace{id=\"1\", status=\"全\"}\nResRace{id=\"2\"}");
    EXPECT_FALSE(detail->guestHistory());
    EXPECT_EQ(modeltest::describe(detail->leagueHistory()), "ResRace{id=\"3\"}");
    EXPECT_FALSE(detail->betweenHistory());
    ASSERT_TRUE(detail->panKouData());
    EXPECT_EQ(detail->panKouData()->rangPanKouData()->size(), 2u);
}

TEST_F(RaceDetailModelsTest, ExpectationsAreHeldInSinglePrecision)
{
    auto detail = ResRaceDetailData::initWithDictionary(fixture("race_detail.json"));
    // 2.35 has no exact binary form: the nearest float is about 2.3499999, just under the halfway
    // point, so "%.1f" prints 2.3. Held as a double it would lie slightly above 2.35 and print
    // 2.4, so changing the field's type would change the formatted text.
    float endGoal = detail->startAnalysis()->endGoal();
    EXPECT_EQ(endGoal, 2.35f);
    EXPECT_EQ(kit::format("%.7f", { endGoal }), "2.3499999");
    EXPECT_EQ(kit::format("%.1f", { endGoal }), "2.3");
}

TEST_F(RaceDetailModelsTest, NoDetailWithoutARaceObject)
{
    auto answer = fixture("race_detail.json");
    answer.erase("race");
    EXPECT_FALSE(ResRaceDetailData::initWithDictionary(answer));
    // The key exists again but holds text, which must count the same as no "race"; null and an
    // array in place of the whole answer give no detail either.
    answer["race"] = "5120733";
    EXPECT_FALSE(ResRaceDetailData::initWithDictionary(answer));
    EXPECT_FALSE(ResRaceDetailData::initWithDictionary(nullptr));
    EXPECT_FALSE(ResRaceDetailData::initWithDictionary(Json::array()));
}

TEST_F(RaceDetailModelsTest, FlagsAndOddsOfTheMatchLevel)
{
    // A top-level "is_faved" wins over the one in "race", which counts when the top has none: 1
    // inside and 0 outside gives false. The first odds go the other way: they are taken from
    // "race" alone, and just when the value is an object, be it empty.
    struct Case {
        const char* json;
        bool isFaved;
        bool hasFirstOdds;
    } cases[] = {
        { R"({"race": {"is_faved": 1}})", true, false },
        { R"({"race": {"is_faved": 1}, "is_faved": 0})", false, false },
        { R"({"race": {}, "is_faved": "1"})", true, false },
        { R"({"race": {"race_start_first": "0.5"}})", false, false },
        { R"({"race": {"race_start_first": {}}})", false, true },
        { R"({"race": {}, "race_start_first": {}})", false, false },
    };
    for (auto& c : cases) {
        auto detail = ResRaceDetailData::initWithDictionary(json(c.json));
        ASSERT_TRUE(detail) << c.json;
        EXPECT_EQ(detail->isFaved(), c.isFaved) << c.json;
        // The double negation turns the pointer into a bool that can be compared and printed.
        EXPECT_EQ(!!detail->raceStartFirst(), c.hasFirstOdds) << c.json;
    }
}

TEST_F(RaceDetailModelsTest, HistoryAttackAlsoReadsTheKeysOfTheMatchFigures)
{
    // Both spellings of the guest's shots on goal are sent with different numbers, 2 and 3, so the
    // expected 3 shows that "guest_shoton_count" wins.
    auto detail = ResRaceDetailData::initWithDictionary(json(R"({"race": {}, "compare": {"host_attack": 9, "guest_shotongoal": 2, "guest_shoton_count": 3}})"));
    EXPECT_EQ(detail->historyAttackData()->hostAttack(), 9);
    EXPECT_EQ(detail->historyAttackData()->guestShotOn(), 3);
}

}
