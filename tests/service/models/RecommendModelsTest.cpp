// The tip model and the text of its pick.
#include "kit/base/Localization.h"
#include "service/models/ResRaceRecommendListData.h"
#include "tests/service/models/ModelFixture.h"

#include <nlohmann/json.hpp>

#include <set>

namespace {

using kit::Json;

// Checks how tips are read and how getYazhuContent() words the pick. Reading turns the side into a
// number and the market key into its localized text; the pick text is then built from those two,
// the line and the odds. Since the market is recognised by its localized text, the expectations
// are themselves looked up in the strings table and follow the language in use.
class RecommendModelsTest : public modeltest::ModelTest { };

TEST_F(RecommendModelsTest, TipOfAListPage)
{
    auto page = ResRaceRecommendListData::initWithDictionary(fixture("recommends.json"));
    ASSERT_TRUE(page && page->recommends());
    EXPECT_EQ(page->totalCount(), 3u);
    EXPECT_EQ(page->pageNumber(), 1u);
    ASSERT_EQ(page->recommends()->size(), 3u);

    auto& tip = *(*page->recommends())[0];
    EXPECT_EQ(tip.description(),
        "ResRecommendDetail{id=\"7001\", yazhu=3, raceId=\"5120733\", chargeCoin=\"20\", pankouData=\"+0.5\", "
        "spData=\"0.95,0.89\", sp=\"0.89\", type=\"让球\", canView=true, yazhuCoin=\"100\", resultCoin=\"-100\", "
        "reason=\"客队近期状态火热\", result=-10, addTime=@1436001200, "
        "owner=ResUser{userId=\"88\", userName=\"老张\", photo=\"http://img.example.com/88.jpg\", isFollowed=true, coinCount=\"1250\"}, "
        "race=ResRace{id=\"5120733\", status=\"全\", host=ResTeam{name=\"枫港竞技\"}, guest=ResTeam{name=\"白川联队\"}, "
        "league=ResLeague{shortName=\"屿超\"}}}");
    EXPECT_EQ(tip.type(), kit::localizedString("rangfen"));
    // Side 3 is the guest, whose line is the sent one with the sign turned: "+0.5" becomes -0.5.
    // The odds shown are those of sp, 0.89, not the pair in spData.
    EXPECT_EQ(tip.getYazhuContent(), kit::localizedString("race_guest") + " -0.5 (0.89)");

    // A "user" or "race" that is no object gives none; the side "eq" is 2.
    auto& third = *(*page->recommends())[2];
    EXPECT_FALSE(third.owner());
    EXPECT_FALSE(third.race());
    EXPECT_EQ(third.yazhu(), 2);
    EXPECT_EQ(third.result(), 10);
}

TEST_F(RecommendModelsTest, Sides)
{
    // The side must be the exact lower-case word: capitals, a leading blank, the number 1 or an
    // object give 0.
    struct Case {
        const char* json;
        long side;
    } cases[] = {
        { R"("gt")", 1 },
        { R"("eq")", 2 },
        { R"("lt")", 3 },
        { R"("GT")", 0 },
        { R"(" gt")", 0 },
        { "1", 0 },
        { "{}", 0 },
    };
    for (auto& c : cases)
        EXPECT_EQ(ResRecommendDetail::initWithDictionary(objectWithKey("yazhu", c.json))->yazhu(), c.side) << c.json;
}

TEST_F(RecommendModelsTest, PickText)
{
    const std::string host = kit::localizedString("race_host"), guest = kit::localizedString("race_guest");
    // For the guest a leading sign of the line is turned and the rest kept, so "+0.5,-1" becomes
    // "-0.5,-1" and an unsigned "0.5" stays as it is. The "win_lose" picks drop the line. A side
    // that is missing, or "eq" in a market with two outcomes, is worded like "lt". An unknown or
    // missing market gives no text.
    struct Case {
        const char* type;
        const char* side;
        const char* line;
        std::optional<std::string> text;
    } cases[] = {
        { "rangfen", "gt", "-0.5", host + " -0.5 (1.95)" },
        { "rangfen", "lt", "+0.5", guest + " -0.5 (1.95)" },
        { "rangfen", "lt", "-0.25", guest + " +0.25 (1.95)" },
        { "rangfen", "lt", "0", guest + " 0 (1.95)" },
        { "rangfen", "lt", "0.5", guest + " 0.5 (1.95)" },
        { "rangfen", "lt", "+0.5,-1", guest + " -0.5,-1 (1.95)" },
        { "half_rangfen", "eq", "-1", guest + " +1 (1.95)" },
        { "half_rangfen", nullptr, "-1", guest + " +1 (1.95)" },
        { "daxiao", "gt", "2.5", kit::localizedString("race_big") + " 2.5 (1.95)" },
        { "half_daxiao", "eq", "1", kit::localizedString("race_small") + " 1 (1.95)" },
        { "daxiao", nullptr, "2.5", kit::localizedString("race_small") + " 2.5 (1.95)" },
        { "corner", "gt", "9.5", kit::localizedString("race_up") + " 9.5 (1.95)" },
        { "half_corner", "lt", "4", kit::localizedString("race_low") + " 4 (1.95)" },
        { "win_lose", "gt", "x", kit::localizedString("host_win") + " (1.95)" },
        { "win_lose", "eq", "x", kit::localizedString("tie") + " (1.95)" },
        { "win_lose", "lt", "x", kit::localizedString("guest_win") + " (1.95)" },
        { "win_lose", nullptr, "x", kit::localizedString("guest_win") + " (1.95)" },
        { "jingcai", "gt", "1", std::nullopt },
        { nullptr, "gt", "1", std::nullopt },
    };
    for (auto& c : cases) {
        Json tip = { { "pankou", c.line }, { "peilv", "1.95" } };
        // A null type or side leaves the key out of the answer, which tests a missing key and not
        // a null value.
        if (c.type)
            tip["type"] = c.type;
        if (c.side)
            tip["yazhu"] = c.side;
        EXPECT_EQ(ResRecommendDetail::initWithDictionary(tip)->getYazhuContent(), c.text) << tip.dump();
    }
}

TEST_F(RecommendModelsTest, MarketsAreRecognisedByTheirLocalizedTexts)
{
    auto tip = ResRecommendDetail::initWithDictionary(json(R"({"type": "daxiao", "yazhu": "gt", "pankou": "2.5", "peilv": "0.9"})"));
    EXPECT_EQ(tip->type(), kit::localizedString("daxiao"));
    EXPECT_NE(tip->type(), kit::localizedString("half_daxiao"));
    // A type text that matches no market's localized text gives no pick.
    tip->setType("daxiao");
    EXPECT_FALSE(tip->getYazhuContent());
    // The seven markets need seven different texts.
    std::set<std::string> texts;
    for (auto key : { "rangfen", "half_rangfen", "daxiao", "half_daxiao", "corner", "half_corner", "win_lose" })
        texts.insert(kit::localizedString(key));
    // A set drops duplicates, so a text shared by two markets would leave fewer than seven.
    EXPECT_EQ(texts.size(), 7u);
}

TEST_F(RecommendModelsTest, PostingTimeIsShiftedEightHoursBack)
{
    EXPECT_EQ(ResRecommendDetail::initWithDictionary(json(R"({"add_time": 28800})"))->addTime(), kit::Date::fromSeconds(0));
}

}
