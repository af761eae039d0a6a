// The parts of a match that live rows seldom carry (final and half-time scores, events): absent
// until read or set, and owned by each copy of the match on its own.
#include "service/models/ResRace.h"
#include "service/models/ResRaceLive.h"
#include "tests/service/models/ModelFixture.h"

#include <nlohmann/json.hpp>

namespace {

// Checks the final score, half-time score and events of a match in two stages. Reading is tried on
// ResRace and ResRaceLive with the same answers; setting and copying are then tried on ResRace,
// where a copy must be changeable without touching the original. A copy points to the same score
// object as its original, while its events list is separate.
class RaceSeldomPartsTest : public modeltest::ModelTest { };

TEST_F(RaceSeldomPartsTest, ReadWhenSentAndAbsentOtherwise)
{
    struct Case {
        const char* answer;
        bool raceEnd;
        bool raceHalf;
        size_t events;
    };
    // A null "race_end" leaves that score absent, while {} makes it present with nothing in it;
    // the 3 among the events is skipped, which gives 2.
    const Case cases[] = {
        { R"({"id": "1"})", false, false, 0 },
        { R"({"race_end": {"host_goal": 2}})", true, false, 0 },
        { R"({"race_half": {"host_goal": 1}, "race_end": null})", false, true, 0 },
        { R"({"events": [{"type": "host_goal"}, 3, {"t": "red_card"}]})", false, false, 2 },
        { R"({"race_end": {}, "race_half": {}, "events": [{}]})", true, true, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // The elements of a braced list need one common type, so the live match is converted to a
        // pointer to ResRace.
        for (auto race : { ResRace::initWithDictionary(json(c.answer)), std::shared_ptr<ResRace>(ResRaceLive::initWithDictionary(json(c.answer))) }) {
            ASSERT_TRUE(race);
            EXPECT_EQ(bool(race->raceEnd()), c.raceEnd);
            EXPECT_EQ(bool(race->raceHalf()), c.raceHalf);
            EXPECT_EQ(race->events() ? race->events()->size() : 0u, c.events);
        }
    }
    auto race = ResRace::initWithDictionary(json(R"({"race_end": {"host_goal": 2}, "events": [{"c": "进球"}]})"));
    EXPECT_EQ(race->raceEnd()->hostGoal(), 2u);
    EXPECT_EQ((*race->events())[0]->content(), "进球");
}

TEST_F(RaceSeldomPartsTest, SettingAndCopyingKeepEachMatchItsOwnParts)
{
    ResRace race;
    race.setRaceEnd(nullptr);
    race.setEvents(std::nullopt);
    EXPECT_FALSE(race.raceEnd());
    EXPECT_FALSE(race.events());
    EXPECT_EQ(race, ResRace());

    auto score = std::make_shared<ResScore>();
    race.setRaceHalf(score);
    // emplace() first creates the absent list, as push_back through an empty optional would be
    // undefined.
    race.events().emplace().push_back(std::make_shared<ResEvent>());
    ResRace copy = race;
    EXPECT_EQ(copy, race);
    EXPECT_EQ(copy.raceHalf(), score);

    copy.events()->clear();
    copy.setRaceHalf(nullptr);
    copy.setRaceEnd(score);
    EXPECT_EQ(race.events()->size(), 1u);
    EXPECT_EQ(race.raceHalf(), score);
    EXPECT_FALSE(race.raceEnd());

    // The assignment replaces the one event by the copy's list, which is present but empty.
    race = copy;
    EXPECT_TRUE(race.events()->empty());
    EXPECT_EQ(race.raceEnd(), score);
}

}
