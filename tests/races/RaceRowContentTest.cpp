/*
 * Checks the texts, flags and colours that RaceRowContent::make derives from a match and a set of
 * RaceRowOptions, with no cell or table involved. Two JSON samples are parsed into models, changed
 * first by a case's lambda where it has one; make combines the model with the options, and the
 * content is flattened into a map of short strings. A case is compared only on the entries it
 * names, so a field it leaves out is not checked there. Goal highlights and the odds line have
 * tests of their own, the latter calling oddsLine directly.
 */
#include "races/RaceRowContent.h"
#include "service/models/ResRaceLive.h"
#include "tests/support/PlatformTest.h"
#include "ui/alerts/LiveRaceGoalFlash.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// A row of the live feed (short keys): 67', 2:1, first-half lines in both odds records.
constexpr const char* FeedRow = R"({
  "id": "7001", "status": 67, "ss": "S", "f": 3, "is_faved": true, "race_time": 1797417000,
  "host": {"i": "71", "n": "枫港"}, "guest": {"i": "72", "n": "白川"}, "league": {"i": "9", "fn": "北岚超"},
  "rd": {"hg": 2, "gg": 1, "hc": 6, "gc": 3, "hy": 1, "gy": 0, "hr": 0, "gr": 2},
  "sd": {"f": {"hrf": "0.5", "hdx": "2.5", "hcb": "9.5"}, "h": {"hrf": "0", "hdx": "1"}},
  "ld": {"f": {"hrf": "0.25", "hdx": "3.5", "hcb": "11"}, "h": {"hrf": "0.25", "hdx": "1.25", "hcb": "4.5"}},
  "events_graph": {"ml": 90, "status": 67, "events": []}})";
// A match of a list of matches (long keys), with its final record; "status" and "race_end" vary.
constexpr const char* ListMatch = R"({
  "id": "7101", "status": "全", "race_time": 1797417000, "focus": 2,
  "host": {"id": "81", "name": "东屿流浪者"}, "guest": {"id": "82", "name": "岚湾竞技"}, "league": {"id": "52", "name": "东屿超"},
  "race_start": {"rangfen_handicap": "-0.5", "daxiao_handicap": "2.75", "corner_handicap": "10"},
  "race_end": {"host_goal": 2, "guest_goal": 1, "host_corner": 8, "guest_corner": 3, "host_redcard": 0, "guest_redcard": 1},
  "events_graph": {"ml": 90, "status": 90, "events": []}})";

// Parses the sample anew on each call, so one case's change cannot leak into another. The change
// works on the JSON before the model is built, which lets a case drop or retype a key as a
// different answer would. The result is a ResRaceLive behind a ResRace pointer, and the table test
// relies on that dynamic type to choose its starting options.
std::shared_ptr<ResRace> feedRow(const std::function<void(nlohmann::json&)>& change = {})
{
    auto json = nlohmann::json::parse(FeedRow);
    // A default-made std::function is empty and would throw if called, so cases without a change
    // skip it.
    if (change)
        change(json);
    return ResRaceLive::initWithDictionary(json);
}

// Takes the same steps as feedRow with the long-key sample, but builds through ResRace. The
// dynamic cast in the table test therefore fails for it, and the case starts from default options.
std::shared_ptr<ResRace> listMatch(const std::function<void(nlohmann::json&)>& change = {})
{
    auto json = nlohmann::json::parse(ListMatch);
    if (change)
        change(json);
    return ResRace::initWithDictionary(json);
}

// The live list's options.
RaceRowOptions liveList()
{
    // The phase stays at its default here. A case that needs another phase sets it on top of these
    // options.
    RaceRowOptions options;
    options.score = RaceRowOptions::Score::Running;
    options.showsLiveLine = true;
    options.showsFocus = true;
    options.showsEventsGraph = true;
    return options;
}

// Expected colours are written in this form, such as E45050, so a failure prints readable text.
std::string colour(const kit::Color& color)
{
    return color.hexText();
}

// The content as short texts by field, so that a case names only the fields it is about.
std::map<std::string, std::string> fields(const RaceRowContent& c)
{
    std::string flags;
    // A blank goes in only once a name is already there: live and faved give "live faved", and no
    // flag at all gives an empty string.
    for (auto [on, name] : { std::pair { c.isLastRow, "last" }, { c.isLiveRace, "live" }, { c.isFinished, "finished" }, { c.isFaved, "faved" } })
        flags += on ? (flags.empty() ? "" : " ") + std::string(name) : "";
    // A background adds its colour in brackets only when it is not clear. A bare "枫港" in an
    // expectation thus also asserts that the name is not highlighted.
    auto name = [](const std::string& text, const kit::Color& background) { return text + (background.isClear() ? "" : "[" + colour(background) + "]"); };
    return {
        { "flags", flags },
        { "focus", std::to_string(c.focusRate) },
        { "graph", c.eventsGraph ? "shown" : "none" },
        { "status", c.status + " " + colour(c.statusColor) },
        { "names", name(c.hostName, c.hostNameBackground) + " - " + name(c.guestName, c.guestNameBackground) },
        { "score", c.hostScore + ":" + c.guestScore },
        { "corners", c.hostCorner + ":" + c.guestCorner },
        { "cards", "yellow " + c.hostYellowCard + "/" + c.guestYellowCard + " red " + c.hostRedCard + "/" + c.guestRedCard },
        { "start time", c.startTime + " " + colour(c.startTimeColor) },
        { "opening", c.startPanKou + " " + colour(c.startPanKouColor) },
        { "live", c.livePanKou + " " + colour(c.livePanKouColor) },
    };
}

class RaceRowContentTest : public testsupport::PlatformTest { };

// Runs every case through the same steps: build the match, choose and adjust the options, make the
// content, compare the named fields.
TEST_F(RaceRowContentTest, EachListShowsItsMatchesByItsOptions)
{
    // The options function adjusts the starting options, and an empty one leaves them as they are.
    // The expected map holds only what the case is about.
    struct Case {
        const char* what;
        std::shared_ptr<ResRace> race;
        std::function<void(RaceRowOptions&)> options;
        std::map<std::string, std::string> expected;
    };
    // The sample's "ss" is "S". With "F" and showHalfPankou on, the odds come from the "h"
    // records: the opening line becomes 0 / 1 / -, because that record has no corner line. Both
    // lines switch together, and only if the live "h" record has at least one line. A lone corner
    // line of 4.5 is enough, while an empty or absent record sends both back to "f".
    auto firstHalf = [](nlohmann::json& row) { row["ss"] = "F"; };
    // Zero counts differ by column: the feed's yellow cards 1 and 0 show as "1/", with a blank for
    // the zero, while corners missing from a final record show as "0:0". A finished match takes
    // its score from "race_end", so 3:1 there wins over the feed's 2:1. With keepsStar a finished
    // match loses its finished flag but keeps its status text and grey colour.
    const Case cases[] = {
        { "the live list's row", feedRow(), {},
            { { "flags", "live faved" }, { "focus", "3" }, { "graph", "shown" }, { "status", "67' E45050" }, { "names", "枫港 - 白川" },
                { "score", "2:1" }, { "corners", "6:3" }, { "cards", "yellow 1/ red /2" }, { "start time", "2026/12/16 02:30 909396" },
                { "opening", "初盘：0.5 / 2.5 / 9.5 909396" }, { "live", "即时：0.25 / 3.5 / 11 10AF80" } } },
        { "the last row of its section", feedRow(), [](auto& o) { o.isLastRow = true; }, { { "flags", "last live faved" } } },
        { "a narrow screen", feedRow(), [](auto& o) { o.narrowScreen = true; }, { { "opening", "初盘：0.5/2.5/9.5 909396" }, { "live", "即时：0.25/3.5/11 10AF80" } } },
        { "no odds records", feedRow([](auto& row) { row.erase("sd"), row.erase("ld"); }), {},
            { { "opening", "初盘：- / - / - 909396" }, { "live", "即时：- / - / - 10AF80" } } },
        { "the first half with the half-time setting", feedRow(firstHalf), [](auto& o) { o.showHalfPankou = true; },
            { { "opening", "初盘：0 / 1 / - 909396" }, { "live", "即时：0.25 / 1.25 / 4.5 10AF80" } } },
        { "the first half without the setting", feedRow(firstHalf), {},
            { { "opening", "初盘：0.5 / 2.5 / 9.5 909396" }, { "live", "即时：0.25 / 3.5 / 11 10AF80" } } },
        { "the second half with the setting", feedRow(), [](auto& o) { o.showHalfPankou = true; },
            { { "opening", "初盘：0.5 / 2.5 / 9.5 909396" }, { "live", "即时：0.25 / 3.5 / 11 10AF80" } } },
        { "a live half-time record with only its corner line", feedRow([&](auto& row) { firstHalf(row), row["ld"]["h"] = { { "hcb", "4.5" } }; }),
            [](auto& o) { o.showHalfPankou = true; }, { { "opening", "初盘：0 / 1 / - 909396" }, { "live", "即时：- / - / 4.5 10AF80" } } },
        { "a live half-time record without a line", feedRow([&](auto& row) { firstHalf(row), row["ld"]["h"] = nlohmann::json::object(); }),
            [](auto& o) { o.showHalfPankou = true; }, { { "opening", "初盘：0.5 / 2.5 / 9.5 909396" }, { "live", "即时：0.25 / 3.5 / 11 10AF80" } } },
        { "no live half-time record", feedRow([&](auto& row) { firstHalf(row), row["ld"].erase("h"); }), [](auto& o) { o.showHalfPankou = true; },
            { { "opening", "初盘：0.5 / 2.5 / 9.5 909396" }, { "live", "即时：0.25 / 3.5 / 11 10AF80" } } },
        { "a finished match", listMatch(), [](auto& o) { o.phase = RaceRowOptions::Phase::Finished, o.isLastRow = true, o.showsEventsGraph = true; },
            { { "flags", "last finished" }, { "focus", "0" }, { "graph", "shown" }, { "status", "全 909396" }, { "names", "东屿流浪者 - 岚湾竞技" },
                { "score", "2:1" }, { "corners", "8:3" }, { "cards", "yellow / red /1" }, { "start time", "2026/12/16 02:30 909396" },
                { "opening", "初盘：-0.5 / 2.75 / 10 909396" }, { "live", " 909396" } } },
        { "a finished favourite keeps its star", listMatch(), [](auto& o) { o.phase = RaceRowOptions::Phase::Finished, o.keepsStar = true; },
            { { "flags", "" }, { "status", "全 909396" } } },
        { "a finished match shows the final score, whatever the live record", feedRow([](auto& row) { row["race_end"] = { { "host_goal", 3 }, { "guest_goal", 1 } }; }),
            [](auto& o) { o.phase = RaceRowOptions::Phase::Finished; }, { { "score", "3:1" }, { "corners", "0:0" }, { "cards", "yellow / red /" } } },
        { "a match not begun", listMatch([](auto& row) { row["status"] = "未", row.erase("race_end"); }),
            [](auto& o) { o.phase = RaceRowOptions::Phase::NotBegun, o.showsFocus = true; },
            { { "flags", "" }, { "focus", "2" }, { "graph", "none" }, { "status", "未 10AF80" }, { "score", ":" }, { "corners", ":" },
                { "cards", "yellow / red /" }, { "start time", "2026/12/16 02:30 10AF80" }, { "opening", "初盘：-0.5 / 2.75 / 10 909396" }, { "live", " 10AF80" } } },
        { "a live match of a day list", listMatch([](auto& row) { row["status"] = 58; }), [](auto& o) { o.greenOpeningLine = true, o.isLastRow = true; },
            { { "flags", "last" }, { "status", "58' E45050" }, { "score", "2:1" }, { "opening", "初盘：-0.5 / 2.75 / 10 10AF80" }, { "live", " 10AF80" } } },
        { "a match without its teams or kick-off", listMatch([](auto& row) { row.erase("host"), row.erase("guest"), row.erase("race_time"); }), {},
            { { "names", " - " }, { "start time", " 909396" } } },
    };
    for (const auto& c : cases) {
        // The match is dereferenced below, so a sample that did not parse has to stop the test
        // here.
        ASSERT_TRUE(c.race) << c.what;
        // Rows of the feed start from the live list's options, other matches from the defaults.
        RaceRowOptions options = dynamic_cast<ResRaceLive*>(c.race.get()) ? liveList() : RaceRowOptions {};
        // The case's function runs after the starting options are chosen, so what it sets wins.
        if (c.options)
            c.options(options);
        // The map is not const because operator[] below needs to insert. A field name that fields
        // does not produce reads as an empty string, so a misspelt name fails against any
        // non-empty text.
        auto shown = fields(RaceRowContent::make(*c.race, options));
        for (const auto& [field, text] : c.expected)
            EXPECT_EQ(shown[field], text) << c.what << ": " << field;
    }
}

// A name is highlighted when a record has that team's id and this match's id, was not pushed, and
// is less than 60 seconds old. The limit is exclusive: 59.9 seconds still highlights the guest, 60
// no longer highlights the host.
TEST_F(RaceRowContentTest, TheScorerOfAGoalTheListFoundIsHighlightedForAMinute)
{
    // The ids refer to the feed sample: host 71, guest 72, match 7001. Each of the last three
    // cases breaks a single condition of the first one.
    struct Case {
        const char* what;
        std::string teamId, raceId;
        bool pushed;
        double age;
        const char* names;
    } cases[] = {
        { "the host's goal", "71", "7001", false, 10, "枫港[FBDB6B] - 白川" },
        { "the guest's goal", "72", "7001", false, 59.9, "枫港 - 白川[FBDB6B]" },
        { "a goal of a minute ago", "71", "7001", false, 60, "枫港 - 白川" },
        { "a pushed goal", "71", "7001", true, 10, "枫港 - 白川" },
        { "the team's goal in another match", "71", "7002", false, 10, "枫港 - 白川" },
    };
    auto race = feedRow();
    for (const auto& c : cases) {
        auto record = std::make_shared<LiveRaceGoalFlash>();
        record->setTeamId(c.teamId);
        record->setRaceId(c.raceId);
        record->setIsPushGoal(c.pushed);
        // The null entry comes first, so make has to pass over it and still find the record behind
        // it.
        std::vector<std::shared_ptr<LiveRaceGoalFlash>> records { nullptr, record };
        RaceRowOptions options = liveList();
        options.goalFlashes = records;
        // The age is counted from the record's own time of adding and not from a clock, which
        // makes the cases around the 60-second limit exact.
        options.now = record->addTime().addingSeconds(c.age);
        EXPECT_EQ(fields(RaceRowContent::make(*race, options))["names"], c.names) << c.what;
    }
    // Options without any goal records must leave both names plain.
    EXPECT_EQ(fields(RaceRowContent::make(*race, liveList()))["names"], "枫港 - 白川") << "no records";
}

// The first argument is a localization key that supplies the label, and the last one says whether
// the screen is narrow.
TEST_F(RaceRowContentTest, AnOddsLineHasBlanksAroundTheSlashesExceptOnNarrowScreens)
{
    // No handicap is left unset here, so no dash appears in the first two lines. The null record
    // in the other two gives a dash for each of the three values, in the wide and the narrow form.
    auto odds = std::make_shared<ResPanKou>();
    odds->setRangFenHandicap("0.5");
    odds->setDaxiaoHandicap("2.5");
    odds->setCornerHandicap("9.5");
    EXPECT_EQ(RaceRowContent::oddsLine("start_pankou", odds.get(), true), "初盘：0.5/2.5/9.5");
    EXPECT_EQ(RaceRowContent::oddsLine("start_pankou", odds.get(), false), "初盘：0.5 / 2.5 / 9.5");
    EXPECT_EQ(RaceRowContent::oddsLine("live_pankou", nullptr, false), "即时：- / - / -");
    EXPECT_EQ(RaceRowContent::oddsLine("start_pankou", nullptr, true), "初盘：-/-/-");
}

}
