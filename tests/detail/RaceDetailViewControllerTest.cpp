#include "detail/RaceDetailViewController.h"
#include "tests/support/ScreenTest.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class RaceDetailViewControllerTest : public testsupport::ScreenTest { };

// Until the detail is built, its stand-in loads the match it was opened for and names the teams;
// without them it still says what is to come, never the bare match id.
TEST_F(RaceDetailViewControllerTest, TheStandInNamesTheTeamsOfItsMatch)
{
    struct Case {
        const char* name;
        std::optional<Answer> answer; // none: the answer file
        const char* shown;
    };
    const Case cases[] = {
        { "the match's answer", std::nullopt, "枫港 vs 白川\n比赛详情即将上线" },
        { "a match without teams", Answer::json(R"({"result":"ok","race":{"id":"1001"}})"), "比赛详情即将上线" },
        { "a failure", Answer::json(R"({"result":"failure","status":404,"error":"RACE_DELETED"})"), "比赛详情即将上线" },
        { "no network", Answer::failure(kit::URLError::NotConnectedToInternet), "比赛详情即将上线" },
    };
    size_t calls = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rule added last wins over the ones before and over the answer file.
        if (c.answer)
            transport->on("race/view", *c.answer);
        auto detail = std::make_shared<RaceDetailViewController>();
        detail->setTitle(std::string("北岚超"));
        detail->setRaceId("1001");
        show(detail);
        settle();
        EXPECT_EQ(callsTo("v3/race/view?race_id=1001"), ++calls);
        EXPECT_TRUE(shows(c.shown));
        EXPECT_FALSE(shows("1001"));
    }
}

}
