// Odds records in their long and live forms, the odds line text, and the odds history snapshots.
#include "kit/base/Localization.h"
#include "service/models/OddsLineText.h"
#include "service/models/ResPanKouData.h"
#include "service/models/ResPanKouLive.h"
#include "service/models/ResRace.h"
#include "tests/service/models/ModelFixture.h"

#include <nlohmann/json.hpp>

#include <clocale>

namespace {

using kit::Json;

class OddsModelsTest : public modeltest::ModelTest { };

TEST_F(OddsModelsTest, OddsLineText)
{
    // A line with a comma becomes one number: "0.5,1" gives (0.5 + 1) / 2 = 0.75. The plus appears
    // only when asked for and only above zero, so "-0.25,0.25" gives a bare 0. A line without a
    // comma is returned as it is, even "0.5" when a plus is asked for. Empty or unreadable parts
    // count as 0, so "1.5," gives 0.75.
    struct Case {
        const char* line;
        const char* withPlus;
        const char* plain;
    } cases[] = {
        { "0.5,1", "+0.75", "0.75" },
        { "-0.5,-1", "-0.75", "-0.75" },
        { "-0.25,0.25", "0", "0" },
        { "0,0.5,1", "+0.5", "0.5" },
        { "0,0.5", "+0.25", "0.25" },
        { "0.5", "0.5", "0.5" },
        { "-0.5", "-0.5", "-0.5" },
        { "+0.5", "+0.5", "+0.5" },
        { "", "", "" },
        // Read, added and halved in single precision, then written with 16 significant digits.
        { "0.3,0.4", "+0.3500000238418579", "0.3500000238418579" },
        { "2.3,2.4", "+2.349999904632568", "2.349999904632568" },
        { " +2 , 3", "+2.5", "2.5" },
        { "abc,1", "+0.5", "0.5" },
        { ",", "0", "0" },
        { "1.5,", "+0.75", "0.75" },
    };
    for (auto& c : cases) {
        EXPECT_EQ(handleBetData(c.line, true), c.withPlus) << c.line;
        EXPECT_EQ(handleBetData(c.line, false), c.plain) << c.line;
        // Without the second argument the line gets no plus.
        EXPECT_EQ(handleBetData(c.line), c.plain) << c.line;
    }
}

TEST_F(OddsModelsTest, OddsLinesIgnoreTheProcessLocale)
{
    std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    // The French locale is tried only if the German one is missing. A failed call leaves the
    // locale as it was, so the skip needs no restoring.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    // Covers reading and writing at once: (0.5 + 1.25) / 2 = 0.875 needs the point understood in
    // the input and used in the output, although the process now writes a comma.
    EXPECT_EQ(handleBetData("0.5,1.25", true), "+0.875");
    // Here the line is a JSON number, so turning it into text must ignore the locale as well.
    EXPECT_EQ(ResPanKou::initWithDictionary(json(R"({"daxiao_handicap": 2.75})"))->daxiaoHandicap(), "2.75");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST_F(OddsModelsTest, LongFormRecord)
{
    auto answer = fixture("races_page.json");
    // A single odds record lies inside the first race of the page and is read on its own, without
    // the race model around it.
    auto odds = ResPanKou::initWithDictionary(answer["races"][0]["race_start"]);
    ASSERT_TRUE(odds);
    // Each line is kept twice, once for display and once as sent: "-0.5,-1" shows as -0.75 and
    // "2.5,3" as 2.75, while the Original fields keep the pairs. Odds that were not sent are left
    // out, but missing lines print as "-" because they hold a text.
    EXPECT_EQ(odds->description(),
        "ResPanKou{id=\"99182\", cornerHandicap=\"9.5\", cornerLowSp=\"0.85\", cornerUpSp=\"0.95\", "
        "daxiaoHandicap=\"2.75\", daxiaoLowSp=\"0.9\", daxiaoUpSp=\"0.9\", rangFenGuestSp=\"0.84\", "
        "rangFenHandicap=\"-0.75\", rangfenHostSp=\"1.02\", halfCornerHandicap=\"-\", halfDaxiaoHandicap=\"-\", "
        "halfRangFenHandicap=\"0.25\", hostWinSp=\"2.10\", tieSp=\"3.25\", guestWinSp=\"3.4\", "
        "rangFenHandicapOriginal=\"-0.5,-1\", daxiaoHandicapOriginal=\"2.5,3\", cornerHandicapOriginal=\"9.5\", "
        "halfCornerHandicapOriginal=\"-\", halfDaxiaoHandicapOriginal=\"-\", halfRangFenHandicapOriginal=\"0.25\", "
        "raceId=\"5120733\", updateTime=@1436000000}");
}

TEST_F(OddsModelsTest, MissingLinesHoldTheEmptyTextAndMissingOddsNone)
{
    auto odds = ResPanKou::initWithDictionary(Json::object());
    ASSERT_TRUE(odds);
    // All twelve lines, displayed and original, start with the localized text for an empty value,
    // so they are never blank when the key is missing.
    for (const auto& line : { odds->cornerHandicap(), odds->halfCornerHandicap(), odds->daxiaoHandicap(),
             odds->halfDaxiaoHandicap(), odds->rangFenHandicap(), odds->halfRangFenHandicap(),
             odds->cornerHandicapOriginal(), odds->halfCornerHandicapOriginal(), odds->daxiaoHandicapOriginal(),
             odds->halfDaxiaoHandicapOriginal(), odds->rangFenHandicapOriginal(), odds->halfRangFenHandicapOriginal() })
        EXPECT_EQ(line, kit::localizedString("empty"));
    // Odds and ids have no such stand-by text and stay none, so callers have to check them before
    // use.
    for (const auto& value : { odds->cornerLowSp(), odds->cornerUpSp(), odds->daxiaoLowSp(), odds->daxiaoUpSp(),
             odds->rangfenHostSp(), odds->rangFenGuestSp(), odds->halfCornerLowSp(), odds->halfCornerUpSp(),
             odds->halfDaxiaoLowSp(), odds->halfDaxiaoUpSp(), odds->halfRangfenHostSp(), odds->halfRangFenGuestSp(),
             odds->hostWinSp(), odds->tieSp(), odds->guestWinSp(), odds->id(), odds->raceId() })
        EXPECT_FALSE(value);
    EXPECT_FALSE(odds->updateTime());
}

TEST_F(OddsModelsTest, LineValues)
{
    // A number is turned into text and gets no plus, because it has no comma. An empty text stays
    // empty and does not become "-", unlike a missing key or a value of the wrong kind.
    struct Case {
        const char* json;
        const char* display;
        const char* original;
    } cases[] = {
        { R"({"rangfen_handicap": 0.5})", "0.5", "0.5" },
        { R"({"rangfen_handicap": "0.5,1"})", "+0.75", "0.5,1" },
        { R"({"rangfen_handicap": 2})", "2", "2" },
        { R"({"rangfen_handicap": ""})", "", "" },
        // Not a line: treated as a market without one.
        { R"({"rangfen_handicap": [0.5]})", "-", "-" },
        { R"({"rangfen_handicap": true})", "-", "-" },
    };
    for (auto& c : cases) {
        auto odds = ResPanKou::initWithDictionary(json(c.json));
        EXPECT_EQ(odds->rangFenHandicap(), c.display) << c.json;
        EXPECT_EQ(odds->rangFenHandicapOriginal(), c.original) << c.json;
    }
    // The over/under and corner lines get no sign.
    auto odds = ResPanKou::initWithDictionary(json(R"({"daxiao_handicap": "2,3", "half_corner_handicap": "4,5", "half_rangfen_handicap": "0,0.5"})"));
    // (2 + 3) / 2 = 2.5 without a plus, unlike the half-time rangfen line below, which shows +0.25
    // for "0,0.5".
    EXPECT_EQ(odds->daxiaoHandicap(), "2.5");
    EXPECT_EQ(odds->halfCornerHandicap(), "4.5");
    EXPECT_EQ(odds->halfRangFenHandicap(), "+0.25");
}

TEST_F(OddsModelsTest, LiveFormKeepsItsLinesUnchanged)
{
    auto answer = fixture("live_score.json");
    auto odds = ResPanKouLive::initWithDictionary(answer["rs"][0]["ld"]["f"]);
    ASSERT_TRUE(odds);
    // The pair "0.5,1" stays as sent, where the long form would show +0.75. The Original fields
    // are not filled from the live keys and keep their "-".
    EXPECT_EQ(odds->description(),
        "ResPanKouLive{cornerHandicap=\"10.5\", daxiaoHandicap=\"2.75\", daxiaoLowSp=\"0.88\", daxiaoUpSp=\"1.00\", "
        "rangFenGuestSp=\"0.98\", rangFenHandicap=\"0.5,1\", rangfenHostSp=\"0.92\", halfCornerHandicap=\"-\", "
        "halfDaxiaoHandicap=\"-\", halfRangFenHandicap=\"-\", rangFenHandicapOriginal=\"-\", daxiaoHandicapOriginal=\"-\", "
        "cornerHandicapOriginal=\"-\", halfCornerHandicapOriginal=\"-\", halfDaxiaoHandicapOriginal=\"-\", "
        "halfRangFenHandicapOriginal=\"-\"}");

    // The second object uses the same keys as the first, so its values land in the plain fields.
    // The half fields stay at "-" here too.
    auto half = ResPanKouLive::initWithDictionary(answer["rs"][0]["ld"]["h"]);
    EXPECT_EQ(half->rangFenHandicap(), "0.25");
    EXPECT_EQ(half->daxiaoHandicap(), "1.25");
    EXPECT_EQ(half->cornerHandicap(), "-");
    EXPECT_EQ(half->halfRangFenHandicap(), "-");
}

TEST_F(OddsModelsTest, SnapshotMinute)
{
    // Seconds are cut to a whole number and divided by 60 toward zero, so 119 gives 1 and -90
    // gives -1. From 1 to 59 seconds the result is raised to 1, while 0 stays 0. 7200 seconds, or
    // 120 minutes, is the last accepted value; 7201 and anything above give 0.
    struct Case {
        const char* passed;
        double minute;
    } cases[] = {
        { "0", 0 },
        { "30", 1 },
        { "59", 1 },
        { "60", 1 },
        { "119", 1 },
        { "120", 2 },
        { "7200", 120 },
        { "7201", 0 },
        { "-30", 0 },
        { "-90", -1 },
        { "\"90\"", 1 },
        { "90.9", 1 },
        { "1e20", 0 },
    };
    for (auto& c : cases) {
        // Each case goes through a whole snapshot, so the reading of "passed_sec" as number or
        // text is covered together with the arithmetic.
        auto snapshot = ResCornerPanKouData::initWithDictionary(objectWithKey("passed_sec", c.passed));
        EXPECT_EQ(snapshot->status(), c.minute) << c.passed;
    }
    EXPECT_EQ(ResCornerPanKouData::initWithDictionary(Json::object())->status(), 0);
}

TEST_F(OddsModelsTest, TimesOfRecordsAndSnapshots)
{
    // A time of 0 is a real time and not a missing one. The record keeps its time as sent, while
    // the snapshot moves back eight hours: 28800 - 28800 = 0.
    EXPECT_EQ(ResPanKou::initWithDictionary(json(R"({"update_time": 0})"))->updateTime(), kit::Date::fromSeconds(0));
    EXPECT_EQ(ResDaXiaoPanKouData::initWithDictionary(json(R"({"add_time": 28800})"))->addTime(), kit::Date::fromSeconds(0));
}

TEST_F(OddsModelsTest, OddsHistory)
{
    auto history = ResPanKouData::initWithDictionary(fixture("race_detail.json")["sp"]);
    ASSERT_TRUE(history);
    // These keys carry no models in the fixture, so the lists do not exist, which differs from
    // being empty.
    EXPECT_FALSE(history->halfRangPanKouData());
    EXPECT_FALSE(history->cornerPanKouData());
    EXPECT_FALSE(history->halfDaXiaoPanKouData());
    // The records keep the order of the answer, one per line. The first prints no status because
    // the field still has its initial value.
    EXPECT_EQ(modeltest::describe(history->rangPanKouData()),
        "ResRangPanKouData{addTime=@1436001200, trend=1, hostRangfen=\"-0.5\", hostRangfenSp=0.95f, guestRangfenSp=0.89f}\n"
        "ResRangPanKouData{addTime=@1435991200, status=67, trend=-1, hostGoal=1, hostRangfen=\"-0.5,-1\", hostRangfenSp=1.01f, guestRangfenSp=0.83f}");
    EXPECT_EQ(modeltest::describe(history->daXiaoPanKouData()),
        "ResDaXiaoPanKouData{addTime=@1436001200, status=1, daxiaoBet=\"2.5\", daxiaoLowSp=0.92f, daxiaoUpSp=0.9f}");
    EXPECT_EQ(modeltest::describe(history->halfCornerPanKouData()),
        "ResCornerPanKouData{hostCorner=3, guestCorner=1, cornerUpSp=1.1f, cornerbet=\"4.5\"}");
    EXPECT_EQ(modeltest::describe(history->winLosePanKouData()),
        "ResWinLosePanKouData{status=-1, hostSp=\"2.1\", guestSp=\"3.4\", tieSp=\"3.2\"}");

    // The odds keep the single-precision value, widened.
    auto first = (*history->rangPanKouData())[0];
    EXPECT_EQ(static_cast<double>(first->hostRangfenSp()), static_cast<double>(0.95f));
    // 0.95 has no exact binary form, so the nearest float and the nearest double differ. Equality
    // here would mean that the value had not passed through single precision.
    EXPECT_NE(static_cast<double>(first->hostRangfenSp()), 0.95);
}

}
