// Messages, coin transactions and coin-mall items.
#include "service/models/ResNewsComment.h"
#include "service/models/ResNotificationMessageList.h"
#include "service/models/ResRaceComment.h"
#include "service/models/ResUserTransactionList.h"
#include "tests/service/models/ModelFixture.h"

#include <nlohmann/json.hpp>

namespace {

using kit::Json;

class MessageModelsTest : public modeltest::ModelTest { };

// Messages are checked by their position, so the fixture's order is part of the test. Comparing
// the whole description also catches a field that is set when it should be absent, since unset
// fields are not printed.
TEST_F(MessageModelsTest, MessagesOfEveryKind)
{
    auto page = ResNotificationMessageList::initWithDictionary(fixture("messages.json"));
    ASSERT_TRUE(page && page->notifications());
    auto& messages = *page->notifications();
    // Must stop the test here, because the checks below index up to messages[7].
    ASSERT_EQ(messages.size(), 8u);

    EXPECT_EQ(messages[0]->description(),
        "ResNotificationMessage{addTime=@1436001200, id=\"1\", race=ResRace{id=\"5120733\", host=ResTeam{name=\"枫港竞技\"}}, "
        "type=1, comment=ResRaceComment{id=\"c1\", ownerId=\"5120733\", comment=\"进了 & 赢了\", "
        "replyToComment=ResRaceComment{id=\"c0\", ownerId=\"5120733\", comment=\"能赢吗\"}}}");
    EXPECT_EQ(messages[1]->type(), ResNotificationMessage::NewsComment);
    // Bound as a reference so that typeid gives the dynamic class of the comment. Applied to the
    // pointer itself, it would only give the pointer's type.
    const auto& comment = *messages[1]->comment();
    EXPECT_EQ(typeid(comment), typeid(ResNewsComment));
    EXPECT_EQ(messages[1]->news()->title(), "枫港");
    // A goal message carries the scoring team in its data, and no comment.
    EXPECT_EQ(messages[2]->description(),
        "ResNotificationMessage{id=\"3\", race=ResRace{id=\"5120733\"}, type=5, data={\"team_id\":\"2047\"}}");
    EXPECT_EQ(messages[3]->description(),
        "ResNotificationMessage{id=\"4\", type=6, follower=ResUser{userId=\"90\", userName=\"小李\"}, isRead=true}");
    // Asserted first because the recommendation is dereferenced below, and a null one would crash
    // the run instead of failing this test.
    ASSERT_TRUE(messages[4]->recommend());
    EXPECT_EQ(messages[4]->type(), ResNotificationMessage::RecommendEnd);
    EXPECT_EQ(messages[4]->recommend()->race()->id(), "5120733");
    EXPECT_EQ(messages[4]->recommend()->owner()->userId(), "88");
    // A comment that is no object; a kind outside the table; a missing kind.
    EXPECT_EQ(messages[5]->description(), "ResNotificationMessage{id=\"6\", type=1}");
    EXPECT_EQ(messages[6]->description(), "ResNotificationMessage{id=\"7\", type=100}");
    // The data keeps the JSON kind it was sent with: the number 2047 prints bare here, while the
    // text "2047" of messages[2] prints in quotes.
    EXPECT_EQ(messages[7]->description(), "ResNotificationMessage{id=\"8\", type=100, data={\"team_id\":2047}}");
}

TEST_F(MessageModelsTest, TypeCodes)
{
    struct Case {
        // JSON text, not the bare value: the inner quotes make "goal" a string, while 1 is a
        // number and [] an array.
        const char* type;
        long code;
    } cases[] = {
        { R"("race_comment")", 1 },
        { R"("dongtai_comment")", 2 },
        { R"("race_end")", 3 },
        { R"("race_begin")", 4 },
        { R"("goal")", 5 },
        { R"("follow")", 6 },
        { R"("jingcai_end")", 7 },
        { R"("Goal")", 100 },
        { "1", 100 },
        { "[]", 100 },
    };
    // Names match by exact case, so "Goal" gives 100 where "goal" gives 5. A number is not taken
    // as a code either: 1 gives 100, not the 1 of "race_comment".
    for (auto& c : cases)
        EXPECT_EQ(ResNotificationMessage::initWithDictionary(objectWithKey("type", c.type))->type(), c.code) << c.type;
    // An absent key is a separate case from the wrong kinds of value in the table.
    EXPECT_EQ(ResNotificationMessage::initWithDictionary(Json::object())->type(), ResNotificationMessage::Other);
}

TEST_F(MessageModelsTest, Transactions)
{
    auto page = ResUserTransactionList::initWithDictionary(fixture("transactions.json"));
    ASSERT_TRUE(page && page->transactions());
    // One line per transaction, in the fixture's order. Amounts and balances stay texts while the
    // product's coin is a number, and a product sent with a name alone still gives a record, as in
    // t3.
    EXPECT_EQ(modeltest::describe(page->transactions()),
        "ResTransaction{id=\"t1\", amount=\"20\", status=\"COMPLETED\", tranType=\"qiandao\", balance=\"1270\", addTime=@1436001200}\n"
        "ResTransaction{id=\"t2\", amount=\"500\", status=\"PRODUCT_SENT\", tranType=\"exchange_product\", balance=\"770\", "
        "exProduct=ResExProduct{id=\"p1\", bannerUrl=\"http://img.example.com/b.jpg\", isNeedAddress=true, "
        "imageUrl=\"http://img.example.com/i.jpg\", coin=500, name=\"球衣\", desc=\"正品 & 包邮\"}, "
        "kuaiDi=ResKuaiDi{company=\"顺丰\", number=\"SF1234567890\"}}\n"
        "ResTransaction{id=\"t3\", amount=\"30\", status=\"PENDING\", tranType=\"buy_jingcai\", exProduct=ResExProduct{name=\"x\"}}");
}

}
