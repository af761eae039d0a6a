// Finding many keys of one object in a single pass gives what a lookup key by key gives, and the
// odds records read through it as they read key by key.
#include "service/models/KeyLookup.h"
#include "kit/base/JsonDocument.h"
#include "kit/base/Localization.h"
#include "service/models/BaseResponse.h"
#include "service/models/ResPanKou.h"
#include "tests/service/models/ModelFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr KeyLookup<5> keys({ "id", "tie_sp", "host_sp", "guest_sp", "race_id" });

class KeyLookupTest : public modeltest::ModelTest { };

TEST_F(KeyLookupTest, FindsWhatFindingKeyByKeyFinds)
{
    const char* answers[] = {
        R"({})",
        R"({"id": "7", "tie_sp": "3.25", "hrf": "0.5,1", "race_id": 5120733})",
        // The last of equal keys wins, also when it is null or unreadable.
        R"({"tie_sp": "3.25", "tie_sp": "3.40", "host_sp": "2.1", "host_sp": null, "guest_sp": 1, "guest_sp": [2]})",
        R"({"ID": "7", "tie": "1", "tie_spx": "1", "": "x", "race_i": "1"})",
        R"([1, 2])",
        R"("id")",
    };
    const char* names[] = { "id", "tie_sp", "host_sp", "guest_sp", "race_id" };
    for (const char* answer : answers) {
        auto document = kit::JsonDocument::parse(answer);
        ASSERT_TRUE(document.ok()) << answer;
        const auto& root = document.value().root();
        const auto found = keys.find(root);
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(found[i], BaseResponse::find(root, names[i])) << answer << " " << names[i];
    }
}

TEST_F(KeyLookupTest, OddsTakeTheLastOfEqualKeys)
{
    auto document = kit::JsonDocument::parse(R"({"tie_sp": "3.25", "tie_sp": "3.40", "host_sp": "2.1", "host_sp": null,
        "rangfen_handicap": "0.5", "rangfen_handicap": {}, "daxiao_handicap": [1], "daxiao_handicap": 2.75})");
    ASSERT_TRUE(document.ok());
    auto odds = ResPanKou::initWithDictionary(document.value().root());
    ASSERT_TRUE(odds);
    EXPECT_EQ(odds->tieSp(), "3.40");
    EXPECT_FALSE(odds->hostWinSp());
    EXPECT_EQ(odds->rangFenHandicap(), kit::localizedString("empty"));
    EXPECT_EQ(odds->daxiaoHandicap(), "2.75");
}

}
