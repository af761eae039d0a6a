// Users, ranking rows, news posts and comments with their reply chains.
#include "service/models/ResNewsCommentsList.h"
#include "service/models/ResNewsList.h"
#include "service/models/ResRaceComment.h"
#include "service/models/ResRankList.h"
#include "tests/service/models/ModelFixture.h"

#include <nlohmann/json.hpp>

namespace {

using kit::Json;

// Feeds JSON, from fixture files or written inline, to the models' initWithDictionary and compares
// the result mostly through description(), which prints the fields that were set and leaves out
// the rest. One expected string therefore checks both the values read and the absence of others.
// The reply chain tests build their JSON in code instead, with nestedReplies making a chain of a
// given depth and chainLength measuring what the model kept of it.
class CommunityModelsTest : public modeltest::ModelTest { };

TEST_F(CommunityModelsTest, NewsPostWithItsAuthorAndPhotos)
{
    auto page = ResNewsList::initWithDictionary(fixture("news.json"));
    ASSERT_TRUE(page && page->news());
    auto& post = *(*page->news())[0];
    EXPECT_EQ(post.description(),
        "ResNews{id=\"3301\", user=ResUser{userId=\"88\", userName=\"老张\", photo=\"http://img.example.com/default.jpg\", "
        "newsCount=\"12\", recommendCount=\"30\", seasonReturnRate=\"40\", monthReturnRate=\"-3.2\", weekReturnRate=\"12.5\"}, "
        "pictures=[ResPicture{original=\"http://img.example.com/p1.jpg\", thumbnail=\"http://img.example.com/p1_t.jpg\"}, "
        "ResPicture{original=\"http://img.example.com/p2.jpg\"}], title=\"枫港 & 白川 屿超\", detail=\"今晚<必胜>\", "
        "commentCount=5, addTime=@1436001200}");

    // Comparing with a post that has only its id set shows that the parser leaves the other
    // compared fields unset when the answer lacks them.
    ResNews bare;
    bare.setId("3302");
    EXPECT_EQ(*(*page->news())[1], bare);
}

TEST_F(CommunityModelsTest, UserPhotoAndReturnRates)
{
    // The key photo_url wins over photo whenever it is present, even when its text is empty; photo
    // is used only when the other key is missing. The rates are read from paihang only if it is an
    // object, so the string "12" gives none and does no harm to the rest.
    struct Case {
        const char* json;
        std::optional<std::string> photo;
        bool hasRates;
    } cases[] = {
        { R"({"photo_url": "u", "photo": "p"})", "u", false },
        { R"({"photo": "p"})", "p", false },
        { R"({"photo_url": "", "photo": "p"})", "", false },
        { R"({})", std::nullopt, false },
        { R"({"paihang": {"week_yinglilv": "1"}})", std::nullopt, true },
        { R"({"paihang": "12"})", std::nullopt, false },
    };
    for (auto& c : cases) {
        auto user = ResUser::initWithDictionary(json(c.json));
        EXPECT_EQ(user->photo(), c.photo) << c.json;
        EXPECT_EQ(!!user->weekReturnRate(), c.hasRates) << c.json;
        EXPECT_FALSE(user->isFollowed()) << c.json;
    }
}

TEST_F(CommunityModelsTest, RankingRowsTakeTheUserFromTheNestedObject)
{
    auto page = ResRankList::initWithDictionary(fixture("ranks.json"));
    ASSERT_TRUE(page && page->users());
    // Fatal on a mismatch, because both rows are indexed below.
    ASSERT_EQ(page->users()->size(), 2u);
    EXPECT_EQ((*page->users())[0]->description(),
        "ResRankRateUser{userId=\"88\", userName=\"老张\", isFollowed=true, coinCount=\"9000\", seasonReturnRate=\"20.1\", "
        "monthReturnRate=\"35.2\", weekReturnRate=\"-4\", seasonWinRate=\"0.58\", monthWinRate=\"0.61\", weekWinRate=\"0.4\", "
        "seasonRecommendCount=\"55\", monthRecommendCount=\"18\", weekRecommendCount=\"5\"}");
    // Without a "user" object the row keeps what its top level gave.
    EXPECT_EQ((*page->users())[1]->description(),
        "ResRankRateUser{userId=\"77\", userName=\"top-level\", photo=\"http://img.example.com/77.jpg\", isFollowed=true, "
        "coinCount=\"15000\", monthRecommendCount=\"3\"}");
}

TEST_F(CommunityModelsTest, CommentsWithTheCommentsTheyAnswer)
{
    auto page = ResNewsCommentsList::initWithDictionary(fixture("news_comments.json"));
    ASSERT_TRUE(page && page->comments());
    // The answered comment appears twice over: replyTo holds its id, and replyToComment holds the
    // comment itself with its own user. A comment that answers nothing, like 9002, shows neither.
    EXPECT_EQ(modeltest::describe(page->comments()),
        "ResNewsComment{id=\"9001\", ownerId=\"3301\", replyTo=\"9000\", comment=\"同意 & 支持\", user=ResUser{userId=\"90\", "
        "userName=\"小李\"}, addTime=@0, replyToComment=ResNewsComment{id=\"9000\", ownerId=\"3301\", comment=\"枫港必胜\", "
        "user=ResUser{userId=\"88\"}}}\n"
        "ResNewsComment{id=\"9002\", ownerId=\"3301\", comment=\"好\"}");

    // With both race_id and dongtai_id given, ownerId takes race_id, so the 6 appears nowhere. The
    // number 1 is read as true for is_deleted, and the nested comments are built as match comments
    // too.
    auto onMatch = ResRaceComment::initWithDictionary(json(R"({"race_id": "5", "dongtai_id": "6", "is_deleted": 1,
        "reply_to_comment": {"race_id": "5", "reply_to_comment": {"id": "a"}}})"));
    EXPECT_EQ(onMatch->description(),
        "ResRaceComment{ownerId=\"5\", isDeleted=true, replyToComment=ResRaceComment{ownerId=\"5\", replyToComment=ResRaceComment{id=\"a\"}}}");
}

// Counts the comment itself, so one without a reply gives 1 and a null pointer gives 0.
size_t chainLength(const std::shared_ptr<ResComment>& comment)
{
    size_t length = 0;
    for (auto c = comment; c; c = c->replyToComment())
        ++length;
    return length;
}

// Builds from the innermost comment outwards: a depth of 3 gives id 2 holding id 1 holding id 0.
// The first comment exists before the loop, so a depth of 0 gives one comment, just as 1 does.
Json nestedReplies(size_t depth)
{
    Json comment = { { "id", "0" } };
    for (size_t i = 1; i < depth; ++i) {
        Json outer = { { "id", std::to_string(i) } };
        // Moved, not copied: copying the whole nest at each step would make the work grow with the
        // square of the depth, which matters at 20000.
        outer["reply_to_comment"] = std::move(comment);
        comment = std::move(outer);
    }
    return comment;
}

TEST_F(CommunityModelsTest, ReplyChainsAreCappedInDepth)
{
    // Covers chains below the cap, exactly at it, one beyond and far beyond. The literal 63 must
    // not exceed maxReplyDepth, and the 70 used for the page below must not be less than it, so a
    // new cap outside 63 to 70 means changing these numbers as well.
    struct Case {
        size_t nesting;
        size_t chain;
    } cases[] = {
        { 1, 1 },
        { 63, 63 },
        { ResComment::maxReplyDepth, ResComment::maxReplyDepth },
        { ResComment::maxReplyDepth + 1, ResComment::maxReplyDepth },
        { 20000, ResComment::maxReplyDepth },
    };
    for (auto& c : cases) {
        auto replies = nestedReplies(c.nesting);
        EXPECT_EQ(chainLength(ResNewsComment::initWithDictionary(replies)), c.chain) << c.nesting;
        EXPECT_EQ(chainLength(ResRaceComment::initWithDictionary(replies)), c.chain) << c.nesting;
    }
    // The cap holds for each chain, not for the answer: every comment of a page gets its full chain.
    Json page = { { "comments", Json::array({ nestedReplies(70), nestedReplies(70) }) } };
    // Were the depth counted across the page, the first chain would use it up and the second would
    // come out short.
    auto list = ResNewsCommentsList::initWithDictionary(page);
    for (auto& comment : *list->comments())
        EXPECT_EQ(chainLength(comment), size_t(ResComment::maxReplyDepth));
}

}
