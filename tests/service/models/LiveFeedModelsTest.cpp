// The live score feed with its running and finished rows, and the hot matches.
#include "kit/base/Localization.h"
#include "service/models/LiveRaceRecords.h"
#include "service/models/ResHotRacesList.h"
#include "service/models/ResLiveBroadcastData.h"
#include "service/models/ResPanKouLive.h"
#include "tests/service/models/ModelFixture.h"
#include "tests/support/TestHooks.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <map>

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

// With a list's records, a row sent byte for byte as in the previous answer gets the record read
// then (wherever it stands in the answer); a changed row, a row the previous answer did not send, a
// record the list forgot, and every row read with another list's records are read anew, as without
// records.
// Each case once with documents read from the answer's text (rows known by their text as sent) and
// once with documents made from kit::Json (rows known by their content).
class LiveRaceRecordsTest : public LiveFeedModelsTest, public testing::WithParamInterface<bool> {
};

INSTANTIATE_TEST_SUITE_P(Documents, LiveRaceRecordsTest, testing::Values(true, false),
    [](const testing::TestParamInfo<bool>& documents) { return documents.param ? "FromText" : "FromJson"; });

TEST_P(LiveRaceRecordsTest, RowsSentUnchangedKeepTheRecordsOfTheListsPreviousAnswer)
{
    LiveRaceRecords records;
    // The records of an answer (running and finished) by match id.
    auto read = [](const Json& answer, LiveRaceRecords& with) {
        // As the feed's request reads: the reading begun before the parse, which it asks.
        LiveRaceRecords::Reading reading(with);
        auto parsed = kit::JsonDocument::parseKnowing(answer.dump(), &reading);
        EXPECT_TRUE(parsed.ok());
        auto document = GetParam() ? std::move(parsed).value() : kit::JsonDocument::fromJson(answer);
        auto feed = ResLiveBroadcastData::initWithDictionary(document.root(), reading);
        EXPECT_TRUE(feed);
        std::map<std::string, std::shared_ptr<ResRaceLive>> byId;
        for (const auto* list : { &feed->races(), &feed->finishedRaces() }) {
            if (*list) {
                for (const auto& race : **list)
                    byId[race->id().value_or("?")] = race;
            }
        }
        return byId;
    };
    // The fixture's rows, in order: A running, B and C finished, D and E running.
    const std::string A = "5120733", B = "5120800", C = "5120801", D = "5120802", E = "5120803";
    const Json answer = fixture("live_score.json");
    auto first = read(answer, records);
    auto plain = ResLiveBroadcastData::initWithDictionary(answer);
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(*first[A], *(*plain->races())[0]);

    auto second = read(answer, records);
    for (const auto& [id, race] : first)
        EXPECT_EQ(second[id].get(), race.get()) << id;

    Json changed = answer;
    changed["rs"][0]["status"] = 77;
    std::swap(changed["rs"][1], changed["rs"][2]);
    auto third = read(changed, records);
    EXPECT_NE(third[A].get(), second[A].get());
    EXPECT_EQ(third[A]->status(), "77'");
    for (const auto& id : { B, C, D, E })
        EXPECT_EQ(third[id].get(), second[id].get()) << id;

    records.forget(third[C].get());
    Json some = changed;
    some["rs"].erase(some["rs"].begin() + 3);
    auto fourth = read(some, records);
    EXPECT_EQ(fourth.count(D), 0u);
    EXPECT_NE(fourth[C].get(), third[C].get());
    EXPECT_EQ(*fourth[C], *third[C]);
    for (const auto& id : { A, B, E })
        EXPECT_EQ(fourth[id].get(), third[id].get()) << id;

    // The row the last answer left out is read anew when it comes back.
    auto fifth = read(changed, records);
    EXPECT_NE(fifth[D].get(), third[D].get());
    EXPECT_EQ(fifth[B].get(), fourth[B].get());

    LiveRaceRecords another;
    auto elsewhere = read(changed, another);
    for (const auto& [id, race] : elsewhere) {
        EXPECT_NE(race.get(), fifth[id].get()) << id;
        EXPECT_EQ(*race, *fifth[id]) << id;
    }
}

// Whatever changes in a row as sent makes its record read anew, as a list without records reads
// it (the score, the minute, the state, a card or corner count, a name, an odds line, the focus,
// an attack figure), while the rows around it keep theirs; the new record keeps the records of the
// parts of the row sent as before (teams, league, odds, score, attack figures). One case a change
// of the first row's text.
struct RowChange {
    const char* name;
    std::function<void(Json&)> change;
    // The parts whose records are read anew ("guest", "ld").
    std::vector<std::string> partsReadAnew = {};
};

class LiveRaceRecordsChangeTest : public LiveFeedModelsTest, public testing::WithParamInterface<RowChange> {
};

INSTANTIATE_TEST_SUITE_P(Changes, LiveRaceRecordsChangeTest,
    testing::Values(RowChange { "Score", [](Json& row) { row["rd"]["hg"] = 3; }, { "rd" } }, RowChange { "Minute", [](Json& row) { row["status"] = 68; } },
        RowChange { "State", [](Json& row) { row["ss"] = "F"; } }, RowChange { "YellowCards", [](Json& row) { row["rd"]["gy"] = 3; }, { "rd" } },
        RowChange { "RedCards", [](Json& row) { row["rd"]["hr"] = 1; }, { "rd" } }, RowChange { "Corners", [](Json& row) { row["rd"]["hc"] = 7; }, { "rd" } },
        RowChange { "Name", [](Json& row) { row["guest"]["n"] = "白川城"; }, { "guest" } },
        RowChange { "LiveOdds", [](Json& row) { row["ld"]["f"]["hdx"] = "3"; }, { "ld" } },
        RowChange { "Focus", [](Json& row) { row["f"] = 3; } }, RowChange { "Attacks", [](Json& row) { row["plus"]["ha"] = 90; }, { "plus" } }),
    [](const testing::TestParamInfo<RowChange>& change) { return change.param.name; });

TEST_P(LiveRaceRecordsChangeTest, AChangedRowIsReadAnewAndTheOthersKeepTheirRecords)
{
    // As the feed's request reads; also how many rows the parse left unread.
    size_t unread = 0;
    auto read = [&unread](const std::string& text, LiveRaceRecords& with) {
        LiveRaceRecords::Reading reading(with);
        auto document = kit::JsonDocument::parseKnowing(text, &reading);
        EXPECT_TRUE(document.ok());
        unread = 0;
        for (const auto& row : *document->root().find("rs"))
            unread += row.empty() ? 1 : 0;
        return ResLiveBroadcastData::initWithDictionary(document->root(), reading);
    };
    const Json answer = fixture("live_score.json");
    Json changed = answer;
    GetParam().change(changed["rs"][0]);
    changed["mt"] = "1436041249";
    LiveRaceRecords records;
    auto before = read(answer.dump(), records);
    auto after = read(changed.dump(), records);
    ASSERT_TRUE(before && after && before->races() && after->races());
    ASSERT_EQ(after->races()->size(), before->races()->size());
    // Read as without records, a new record.
    auto plain = ResLiveBroadcastData::initWithDictionary(changed);
    EXPECT_NE((*after->races())[0].get(), (*before->races())[0].get());
    EXPECT_EQ(*(*after->races())[0], *(*plain->races())[0]);
    EXPECT_NE(*(*after->races())[0], *(*before->races())[0]);
    for (size_t i = 1; i < after->races()->size(); ++i)
        EXPECT_EQ((*after->races())[i].get(), (*before->races())[i].get()) << i;
    EXPECT_EQ((*after->finishedRaces())[0].get(), (*before->finishedRaces())[0].get());
    const ResRaceLive& was = *(*before->races())[0];
    const ResRaceLive& is = *(*after->races())[0];
    const std::vector<std::pair<std::string, std::pair<const void*, const void*>>> parts {
        { "host", { was.host().get(), is.host().get() } },
        { "guest", { was.guest().get(), is.guest().get() } },
        { "league", { was.league().get(), is.league().get() } },
        { "ld", { was.livePankou().get(), is.livePankou().get() } },
        { "sd", { was.raceStart().get(), is.raceStart().get() } },
        { "rd", { was.liveScore().get(), is.liveScore().get() } },
        { "plus", { was.attackData().get(), is.attackData().get() } },
    };
    for (const auto& [part, pointers] : parts) {
        ASSERT_TRUE(pointers.first) << part;
        const auto& anew = GetParam().partsReadAnew;
        EXPECT_EQ(pointers.first == pointers.second, std::ranges::find(anew, part) == anew.end()) << part;
    }
    // Every row but the changed one was left unread by the parse (and the finished ones are still
    // finished).
    if (kit::TestHooks::vectorParseAvailable()) {
        EXPECT_EQ(unread, after->races()->size() + after->finishedRaces()->size() - 1);
    }

    // The same text sent again keeps the new record; the row as it was before reads anew again.
    auto again = read(changed.dump(), records);
    EXPECT_EQ((*again->races())[0].get(), (*after->races())[0].get());
    auto back = read(answer.dump(), records);
    EXPECT_NE((*back->races())[0].get(), (*after->races())[0].get());
    EXPECT_EQ(*(*back->races())[0], *(*before->races())[0]);
}

// A row whose texts hold brackets, blanks and escapes is known by all of its text: the same
// A changed row whose time-line sends its events as the match's row did keeps their records in a
// time-line of its own (its minute is the new one); events sent otherwise, or none, read anew. The
// records read as without records, with the document's texts and without them.
TEST_F(LiveFeedModelsTest, AChangedRowKeepsTheEventsOfItsTimeLineSentAsBefore)
{
    const std::string events = R"([{"status":12,"type":"host_goal","content":"12' 进球"},{"status":40,"type":"red_card"}])";
    auto row = [](int minute, const std::string& sent) {
        return R"({"id":"7","status":)" + std::to_string(minute) + R"(,"events_graph":{"ml":90,"status":)" + std::to_string(minute) + R"(,"events":)" + sent + "}}";
    };
    auto answer = [](const std::string& text) { return R"({"result":"ok","mt":"1","rs":[)" + text + "]}"; };
    struct Case {
        const char* what;
        std::string next;
        bool eventsKept;
    };
    const Case cases[] = {
        { "the minute moved on", row(41, events), true },
        { "an event more", row(41, events.substr(0, events.size() - 1) + R"(,{"status":41,"type":"guest_goal"}])"), false },
        { "an event changed", row(41, R"([{"status":12,"type":"host_goal","content":"12' 进球"},{"status":40,"type":"yellow_card"}])"), false },
        { "no events", row(41, "[]"), false },
    };
    for (bool vector : { true, false }) {
        for (const auto& c : cases) {
            LiveRaceRecords records;
            auto race = [&](const std::string& text) {
                LiveRaceRecords::Reading reading(records);
                auto parsed = kit::JsonDocument::parseKnowing(answer(text), &reading);
                EXPECT_TRUE(parsed.ok()) << c.what;
                auto document = vector ? std::move(parsed).value() : kit::JsonDocument::fromJson(*kit::parseJson(answer(text)));
                auto feed = ResLiveBroadcastData::initWithDictionary(document.root(), reading);
                return feed && feed->races() && feed->races()->size() == 1 ? (*feed->races())[0] : nullptr;
            };
            auto was = race(row(40, events));
            auto is = race(c.next);
            ASSERT_TRUE(was && is && was->eventsGraph() && is->eventsGraph()) << c.what;
            EXPECT_EQ(*is, *ResRaceLive::initWithDictionary(*kit::parseJson(c.next))) << c.what;
            EXPECT_NE(is->eventsGraph(), was->eventsGraph()) << c.what;
            EXPECT_EQ(is->eventsGraph()->status(), 41) << c.what;
            ASSERT_TRUE(was->eventsGraph()->events()) << c.what;
            const bool kept = is->eventsGraph()->events() && is->eventsGraph()->events()->front() == was->eventsGraph()->events()->front();
            // Without the document's texts, every row reads anew.
            EXPECT_EQ(kept, c.eventsKept && vector && kit::TestHooks::vectorParseAvailable()) << c.what;
        }
    }
}

// content written otherwise reads anew (to the same record), the same text keeps its record.
TEST_F(LiveFeedModelsTest, ARowIsKnownByItsWholeTextAsSent)
{
    const std::string row = R"({"id":"7","status":50,"host":{"i":"1","n":"A]} {\"b"},"guest":{"i":"2","n":"C"},"rd":{"hg":1,"gg":0}})";
    const std::string spaced = R"({"id":"7", "status":50,"host":{"i":"1","n":"A]} {\"b"},"guest":{"i":"2","n":"C"},"rd":{"hg":1,"gg":0}})";
    const std::string escaped = R"({"id":"7","status":50,"host":{"i":"1","n":"A]} {\"\u0062"},"guest":{"i":"2","n":"C"},"rd":{"hg":1,"gg":0}})";
    const std::string scored = R"({"id":"7","status":50,"host":{"i":"1","n":"A]} {\"b"},"guest":{"i":"2","n":"C"},"rd":{"hg":1,"gg":1}})";
    auto answer = [](const std::string& text) { return R"({"result":"ok","mt":"1","rs":[)" + text + "]}"; };
    LiveRaceRecords records;
    auto race = [&](const std::string& text) {
        LiveRaceRecords::Reading reading(records);
        auto document = kit::JsonDocument::parseKnowing(answer(text), &reading);
        EXPECT_TRUE(document.ok()) << text;
        auto feed = ResLiveBroadcastData::initWithDictionary(document->root(), reading);
        return feed && feed->races() && feed->races()->size() == 1 ? (*feed->races())[0] : nullptr;
    };
    auto first = race(row);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->host()->name(), "A]} {\"b");
    EXPECT_EQ(race(row).get(), first.get());
    for (const auto& other : { spaced, escaped }) {
        auto read = race(other);
        ASSERT_TRUE(read);
        EXPECT_NE(read.get(), first.get()) << other;
        EXPECT_EQ(*read, *first) << other;
        first = race(row);
    }
    auto changed = race(scored);
    ASSERT_TRUE(changed);
    EXPECT_NE(*changed, *first);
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

// An update may send only the rows that changed, so that a match no longer stands where it stood:
// each changed row still keeps the records of the parts it sends as its match's row did (teams,
// league, odds), and the parse leaves those parts unread; a changed part is read anew. The
// records read as without records.
TEST_F(LiveFeedModelsTest, AChangedRowKeepsItsUnchangedPartsWhereverItStood)
{
    if (!kit::TestHooks::vectorParseAvailable())
        GTEST_SKIP() << "this processor lacks the vector parse's instructions";
    const std::vector<std::string> partKeys { "host", "guest", "league", "ld", "sd" };
    // The parts of each row the parse left unread (read as objects without members).
    std::vector<std::vector<std::string>> unread;
    auto read = [&](const Json& answer, LiveRaceRecords& with) {
        LiveRaceRecords::Reading reading(with);
        auto document = kit::JsonDocument::parseKnowing(answer.dump(), &reading);
        EXPECT_TRUE(document.ok());
        unread.clear();
        for (const auto& row : *document->root().find("rs")) {
            unread.emplace_back();
            for (const auto& key : partKeys) {
                const auto* part = row.find(key);
                if (part && part->isObject() && part->empty() && part->sourceText() != "{}")
                    unread.back().push_back(key);
            }
        }
        return ResLiveBroadcastData::initWithDictionary(document->root(), reading);
    };
    // Three matches of the fixture's running row, each with its own teams.
    const Json row = fixture("live_score.json")["rs"][0];
    Json answer = { { "result", "ok" }, { "mt", "1" }, { "rs", Json::array() } };
    for (int i = 0; i < 3; ++i) {
        Json match = row;
        match["id"] = std::to_string(7000 + i);
        match["host"]["n"] = "主" + std::to_string(i);
        match["guest"]["n"] = "客" + std::to_string(i);
        answer["rs"].push_back(match);
    }
    LiveRaceRecords records;
    auto first = read(answer, records);
    ASSERT_TRUE(first && first->races() && first->races()->size() == 3u);

    // Only the third match and the first changed, sent in that order.
    Json update = { { "result", "ok" }, { "mt", "2" }, { "rs", { answer["rs"][2], answer["rs"][0] } } };
    update["rs"][0]["status"] = 70;
    update["rs"][1]["status"] = 71;
    update["rs"][1]["guest"]["n"] = "白川城";
    auto second = read(update, records);
    ASSERT_TRUE(second && second->races() && second->races()->size() == 2u);
    EXPECT_EQ(unread, (std::vector<std::vector<std::string>> { partKeys, { "host", "league", "ld", "sd" } }));
    auto plain = ResLiveBroadcastData::initWithDictionary(update);
    struct Case {
        size_t was, is;
        bool guestKept;
    };
    for (const Case& c : { Case { 2, 0, true }, Case { 0, 1, false } }) {
        const ResRaceLive& was = *(*first->races())[c.was];
        const ResRaceLive& is = *(*second->races())[c.is];
        EXPECT_EQ(is, *(*plain->races())[c.is]) << c.is;
        EXPECT_NE(&is, &was) << c.is;
        EXPECT_EQ(is.host().get(), was.host().get()) << c.is;
        EXPECT_EQ(is.guest().get() == was.guest().get(), c.guestKept) << c.is;
        EXPECT_EQ(is.league().get(), was.league().get()) << c.is;
        EXPECT_EQ(is.livePankou().get(), was.livePankou().get()) << c.is;
        EXPECT_EQ(is.raceStart().get(), was.raceStart().get()) << c.is;
    }
    EXPECT_EQ((*second->races())[1]->guest()->name(), "白川城");
}
