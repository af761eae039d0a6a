// The live list's model without a window: full answers, ticks merged into the held matches and the
// change sets they give, and the star.
#include "races/LiveRaceList.h"
#include "kit/base/JsonDocument.h"
#include "kit/net/HttpResponse.h"
#include "service/models/ResLiveBroadcastData.h"
#include "service/requests/ReqLiveBroadcast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A row written "7 Ha 1:0" (id, host name, score), "7 Ha 1:0 *" (a favourite) or "7 -" (id,
// finished); "? Hx 0:0" has no id.
std::string row(const std::string& spec)
{
    std::istringstream in(spec);
    std::string id, host, score, star;
    in >> id >> host >> score >> star;
    const std::string idMember = id == "?" ? "" : R"("id":")" + id + R"(",)";
    if (host == "-")
        return "{" + idMember + R"("status":"-1"})";
    const auto colon = score.find(':');
    return "{" + idMember + (star == "*" ? R"("is_faved":1,)" : "") + R"("status":50,"host":{"i":"h)" + id + R"(","n":")" + host + R"("},"guest":{"i":"g)" + id + R"(","n":"G"},)"
        + R"("league":{"i":"36","fn":"北岚超"},"rd":{"hg":)" + score.substr(0, colon) + R"(,"gg":)" + score.substr(colon + 1) + "}}";
}

std::string answer(const std::vector<std::string>& rows)
{
    std::string text = R"({"result":"ok","mt":"m","rs":[)";
    for (size_t i = 0; i < rows.size(); ++i)
        text += (i ? "," : "") + row(rows[i]);
    return text + "]}";
}

// A request of the feed readied by the list now, as the screen sends it.
std::shared_ptr<ReqLiveBroadcast> prepared(LiveRaceList& list)
{
    auto request = std::make_shared<ReqLiveBroadcast>();
    list.prepareRequest(*request);
    return request;
}

// The answer of `request` as it decodes it: with the list's kept records, the reading begun before
// the parse, and the request's ticket.
std::shared_ptr<ResLiveBroadcastData> answerTo(ReqLiveBroadcast& request, const std::vector<std::string>& rows)
{
    kit::HttpResponse response;
    response.statusCode = 200;
    response.headers.set("Content-Type", std::string("application/json"));
    const std::string text = answer(rows);
    auto model = request.modelForResponse(response, kit::Bytes(text.begin(), text.end()));
    EXPECT_TRUE(model.ok() && model.value());
    return model.ok() ? model.value() : nullptr;
}

// The answer to a request sent now.
std::shared_ptr<ResLiveBroadcastData> read(LiveRaceList& list, const std::vector<std::string>& rows)
{
    return answerTo(*prepared(list), rows);
}

// Matches by host name, "Ha Hb"; goals as "Hb host".
std::string names(const LiveRaceList::Races& races)
{
    std::string text;
    for (const auto& race : races)
        text += (text.empty() ? "" : " ") + (race && race->host() ? race->host()->name().value_or("?") : "-");
    return text;
}
std::string goals(const std::vector<LiveRaceList::Goal>& found)
{
    std::string text;
    for (const auto& goal : found)
        text += (text.empty() ? "" : ", ") + names({ goal.changed }) + (goal.scorer == LiveRaceList::Side::Host ? " host" : " guest");
    return text;
}

struct MergeCase {
    const char* name;
    std::vector<std::string> full;
    std::vector<std::string> tick;
    const char* held;
    const char* refilled;
    const char* inserted;
    // Whether the tick sent a held match (changed or not) or removed one.
    bool touchedHeld;
    const char* goals;
};

class LiveRaceListMergeTest : public testing::TestWithParam<MergeCase> { };

INSTANTIATE_TEST_SUITE_P(Ticks, LiveRaceListMergeTest,
    testing::Values(
        MergeCase { "NothingSent", { "1 Ha 0:0", "2 Hb 0:0" }, {}, "Ha Hb", "", "", false, "" },
        MergeCase { "EveryRowAsBefore", { "1 Ha 0:0", "2 Hb 0:0" }, { "1 Ha 0:0", "2 Hb 0:0" }, "Ha Hb", "", "", true, "" },
        MergeCase { "ChangedInPlaceWithGoals", { "1 Ha 0:0", "2 Hb 1:1", "3 Hc 0:2" }, { "2 Hb2 2:2", "3 Hc 0:1" }, "Ha Hb2 Hc", "Hb2 Hc", "", true,
            "Hb2 host, Hb2 guest" },
        MergeCase { "AppendedAndRemoved", { "1 Ha 0:0", "2 Hb 0:0" }, { "4 Hd 0:0", "1 -", "9 -" }, "Hb Hd", "", "Hd", true, "" },
        MergeCase { "OnlyAppended", { "1 Ha 0:0" }, { "4 Hd 0:0", "9 -" }, "Ha Hd", "", "Hd", false, "" },
        MergeCase { "OnlyRemoved", { "1 Ha 0:0", "2 Hb 0:0" }, { "2 -" }, "Ha", "", "", true, "" },
        MergeCase { "OnlyUnknownFinished", { "1 Ha 0:0" }, { "9 -" }, "Ha", "", "", false, "" },
        MergeCase { "EachIdTakenOnce", { "7 Ha 0:0", "7 Hb 0:0", "8 Hc 0:0" }, { "7 Hn 0:0", "9 Hd 0:0", "9 He 0:0", "7 -", "8 -" }, "Hb Hd", "Hn", "Hd", true, "" },
        MergeCase { "WithoutAnIdAppendedEveryTime", { "1 Ha 0:0" }, { "? Hx 0:0", "? Hy 0:0" }, "Ha Hx Hy", "", "Hx Hy", false, "" },
        MergeCase { "LastFinishedLeavesAnEmptyList", { "1 Ha 0:0" }, { "1 -" }, "", "", "", true, "" }),
    [](const testing::TestParamInfo<MergeCase>& tick) { return tick.param.name; });

TEST_P(LiveRaceListMergeTest, ATickChangesTheHeldMatchesAndSaysWhat)
{
    const MergeCase& c = GetParam();
    LiveRaceList list;
    EXPECT_FALSE(list.races());
    list.takeFullAnswer(*read(list, c.full));
    ASSERT_TRUE(list.races());
    const LiveRaceList::Races before = *list.races();

    const LiveRaceList::Changes changes = list.merge(*read(list, c.tick));
    EXPECT_EQ(names(*list.races()), c.held);
    EXPECT_EQ(names(changes.refilled), c.refilled);
    EXPECT_EQ(names(changes.inserted), c.inserted);
    EXPECT_EQ(changes.touchedHeld, c.touchedHeld);
    EXPECT_EQ(goals(changes.goals), c.goals);
    EXPECT_EQ(changes.empty(), !c.touchedHeld && c.inserted[0] == 0);
    // A goal names the match as held before the tick.
    for (const auto& goal : changes.goals)
        EXPECT_NE(std::ranges::find(before, goal.held), before.end());
    // A record refilled is new; a row sent as before keeps its record: the held match itself.
    for (const auto& race : changes.refilled)
        EXPECT_EQ(std::ranges::find(before, race), before.end());
    for (const auto& race : *list.races()) {
        if (std::ranges::find(changes.refilled, race) == changes.refilled.end() && std::ranges::find(changes.inserted, race) == changes.inserted.end()) {
            EXPECT_NE(std::ranges::find(before, race), before.end());
        }
    }
}

// A full answer replaces whatever is held, and one without rows leaves none.
TEST(LiveRaceListTest, AFullAnswerReplacesTheHeldMatches)
{
    LiveRaceList list;
    list.takeFullAnswer(*read(list, { "1 Ha 0:0", "2 Hb 0:0" }));
    list.merge(*read(list, { "3 Hc 0:0" }));
    list.takeFullAnswer(*read(list, { "2 Hb 0:0", "4 Hd 0:0" }));
    EXPECT_EQ(names(*list.races()), "Hb Hd");
    list.takeFullAnswer(*ResLiveBroadcastData::initWithDictionary(kit::JsonDocument::parse(R"({"result":"ok","mt":"m"})").value().root()));
    EXPECT_FALSE(list.races());
    // A tick into no list appends.
    list.merge(*read(list, { "5 He 0:0" }));
    EXPECT_EQ(names(*list.races()), "He");
}

// The star changes the held record; the next answer reads its row anew, whatever the row says,
// while the rows around it keep their records.
TEST(LiveRaceListTest, TheStarMakesTheNextAnswerReadTheRowAnew)
{
    LiveRaceList list;
    list.takeFullAnswer(*read(list, { "1 Ha 0:0", "2 Hb 0:0" }));
    const LiveRaceList::Races before = *list.races();
    list.setFaved(before[0], true);
    EXPECT_TRUE(before[0]->isFaved());

    const auto changes = list.merge(*read(list, { "1 Ha 0:0", "2 Hb 0:0" }));
    ASSERT_EQ(changes.refilled.size(), 1u);
    EXPECT_EQ(changes.refilled[0], (*list.races())[0]);
    EXPECT_NE((*list.races())[0], before[0]);
    EXPECT_FALSE((*list.races())[0]->isFaved()) << "as the row says";
    EXPECT_EQ((*list.races())[1], before[1]);
}

// The server reads a match as it was when a request of the feed came: an answer to a request sent
// before the star's change was answered keeps the star the list holds for that match (the user's,
// or the old one after a failure); an answer to a later request is taken as it comes. The other
// matches are always taken as they come.
TEST(LiveRaceListTest, AnAnswerSentBeforeAStarChangeWasAnsweredKeepsTheListsStar)
{
    enum class Sent {
        WhileRunning, // the change is still unanswered when the answer is taken
        BeforeAnswer, // sent while it ran, taken after it was answered
        AfterAnswer,
    };
    struct Case {
        const char* name;
        bool full;
        Sent sent;
        bool changeTaken;
        bool rowFaved;
        bool expected;
    };
    const Case cases[] = {
        { "tick while the change runs", false, Sent::WhileRunning, true, false, true },
        { "tick sent before the answer", false, Sent::BeforeAnswer, true, false, true },
        { "tick sent after the answer", false, Sent::AfterAnswer, true, false, false },
        { "tick sent after the answer, agreeing", false, Sent::AfterAnswer, true, true, true },
        { "full answer while the change runs", true, Sent::WhileRunning, true, false, true },
        { "full answer sent before the answer", true, Sent::BeforeAnswer, true, false, true },
        { "full answer sent after the answer", true, Sent::AfterAnswer, true, false, false },
        { "refused change, tick sent before the refusal", false, Sent::BeforeAnswer, false, true, false },
        { "refused change, tick sent after the refusal", false, Sent::AfterAnswer, false, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LiveRaceList list;
        list.takeFullAnswer(*read(list, { "1 Ha 0:0", "2 Hb 0:0 *" }));
        const auto tapped = (*list.races())[0];
        list.starChangeSent(tapped, true);
        EXPECT_TRUE(tapped->isFaved());
        const auto answerChange = [&] { list.starChangeAnswered(tapped, c.changeTaken); };
        if (c.sent == Sent::AfterAnswer)
            answerChange();
        const auto request = prepared(list);
        if (c.sent == Sent::BeforeAnswer)
            answerChange();
        const auto answered = answerTo(*request, { std::string("1 Ha 0:1") + (c.rowFaved ? " *" : ""), "2 Hb 0:0" });
        if (c.full)
            list.takeFullAnswer(*answered);
        else
            list.merge(*answered);
        ASSERT_EQ(names(*list.races()), "Ha Hb");
        EXPECT_EQ((*list.races())[0]->isFaved(), c.expected);
        EXPECT_FALSE((*list.races())[1]->isFaved()) << "another match, as its row says";
        // A later request is taken as it comes once the change was answered.
        if (c.sent == Sent::WhileRunning)
            answerChange();
        list.merge(*read(list, { std::string("1 Ha 0:2") + (c.rowFaved ? " *" : "") }));
        EXPECT_EQ((*list.races())[0]->isFaved(), c.rowFaved);
    }
}

// Two changes of one star overlap: until the last is answered, no answer puts an older star back.
TEST(LiveRaceListTest, OverlappingStarChangesKeepTheLastStarUntilBothAreAnswered)
{
    LiveRaceList list;
    list.takeFullAnswer(*read(list, { "1 Ha 0:0" }));
    const auto tapped = (*list.races())[0];
    list.starChangeSent(tapped, true);
    list.starChangeSent(tapped, false);
    list.starChangeAnswered(tapped, true);
    list.merge(*read(list, { "1 Ha 0:1 *" }));
    EXPECT_FALSE((*list.races())[0]->isFaved());
    list.starChangeAnswered(tapped, false);
    list.merge(*read(list, { "1 Ha 0:2 *" }));
    EXPECT_TRUE((*list.races())[0]->isFaved()) << "a later answer, as the row says";
}

}
