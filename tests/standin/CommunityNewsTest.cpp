// News posts and comments of the stand-in, read back with the app's own models.
#include "service/models/ResNewsCommentsList.h"
#include "service/models/ResNewsList.h"
#include "service/models/ResRaceCommentsList.h"
#include "standin/community/Base64Text.h"
#include "standin/community/CommunityPictures.h"
#include "tests/standin/CommunityFixture.h"

namespace {

using nlohmann::json;
using standintest::CommunityFixture;
using standintest::failureOf;

// Drives posts, comments, follows and reports through the fixture and reads most answers with the
// app's models. Each test gets a new fixture, so a post made in one is not seen in another, and
// writer() and writer(1) are two different users who may write.
class CommunityNewsTest : public CommunityFixture {
protected:
    // A failed ASSERT here leaves only this helper, not the test that called it; it is there so
    // that the lines below never read through a null user.
    static void expectAuthor(const std::shared_ptr<ResUser>& user)
    {
        ASSERT_TRUE(user);
        EXPECT_TRUE(user->userId() && !user->userId()->empty());
        EXPECT_TRUE(user->userName() && !user->userName()->empty());
        // Searching from position 0 backwards can match only at the very start, so this is a test
        // for the prefix.
        EXPECT_TRUE(user->photo() && user->photo()->rfind("http://", 0) == 0);
    }

    // The picture as Base64 text, the form in which the photo_ parameters carry it. Callers choose
    // different sizes to get pictures that differ.
    std::string picture(int width, int height) { return standin::Base64Text::encode(standin::CommunityPictures::drawScene(42, width, height)); }
};

TEST_F(CommunityNewsTest, HotFeedHasAuthorsPicturesAndComments)
{
    auto list = ResNewsList::initWithDictionary(get("dongtai/hot", { { "per_page", "100" } }));
    ASSERT_TRUE(list && list->news());
    EXPECT_GT(list->totalCount(), 50u);
    // A page holds what was asked for or all there is, whichever is less: 70 posts give 70
    // entries, 130 give 100.
    EXPECT_EQ(list->news()->size(), std::min<std::size_t>(100, list->totalCount()));
    int withPictures = 0, withoutPictures = 0;
    for (const auto& news : *list->news()) {
        EXPECT_TRUE(news->id() && !news->id()->empty());
        EXPECT_TRUE(news->detail() && !news->detail()->empty());
        EXPECT_TRUE(news->addTime());
        EXPECT_FALSE(news->isDeleted());
        expectAuthor(news->user());
        // A post without pictures has no list at all rather than an empty one. Both kinds are
        // counted, so that the checks below cannot pass merely because no post had pictures.
        if (!news->pictures()) {
            ++withoutPictures;
            continue;
        }
        ++withPictures;
        EXPECT_LE(news->pictures()->size(), 6u);
        for (const auto& picture : *news->pictures()) {
            ASSERT_TRUE(picture->original() && picture->thumbnail());
            EXPECT_NE(picture->original(), picture->thumbnail());
        }
    }
    EXPECT_GT(withPictures, 0);
    EXPECT_GT(withoutPictures, 0);

    // The first post's pictures are served as PNGs.
    for (const auto& news : *list->news()) {
        if (!news->pictures())
            continue;
        // Picture addresses are absolute. Without the context's root in front, what is left is the
        // path that resource looks up.
        std::string path = news->pictures()->front()->thumbnail()->substr(context->root().size());
        auto served = resource(path);
        ASSERT_EQ(served.kind, standin::Answer::Kind::Raw) << path;
        EXPECT_EQ(served.contentType, "image/png");
        // A PNG begins with one byte that is not a letter, followed by the letters PNG, hence
        // three characters from index 1.
        EXPECT_EQ(served.body->substr(1, 3), "PNG");
        break;
    }
}

TEST_F(CommunityNewsTest, CommentPagesCarryTheCommentTheyAnswer)
{
    // Find a post and a match whose comments hold a reply.
    const auto& store = community->store();
    // Zero means not found yet, and the loop keeps the first match for each.
    std::int64_t postId = 0, raceId = 0;
    for (const auto& comment : store.comments) {
        // ownerId is a post's id or a match's id depending on onRace, so onRace has to be tested
        // before the post is looked up. Deleted posts are passed over, as the request below needs
        // one that can still be read.
        if (comment.replyTo && !comment.onRace && !postId && !store.post(comment.ownerId)->deleted)
            postId = comment.ownerId;
        if (comment.replyTo && comment.onRace && !raceId)
            raceId = comment.ownerId;
    }
    ASSERT_TRUE(postId && raceId);

    auto newsComments = ResNewsCommentsList::initWithDictionary(get("dongtai/comment", { { "dongtai_id", std::to_string(postId) } }));
    ASSERT_TRUE(newsComments && newsComments->comments());
    // Not every comment on the page is a reply, so the flag makes sure that the nested checks ran
    // at least once.
    bool reply = false;
    for (const auto& comment : *newsComments->comments()) {
        EXPECT_EQ(comment->ownerId(), std::to_string(postId));
        EXPECT_TRUE(comment->addTime());
        expectAuthor(comment->user());
        if (comment->replyToComment()) {
            reply = true;
            EXPECT_EQ(comment->replyToComment()->id(), comment->replyTo());
            EXPECT_TRUE(comment->replyToComment()->user());
        }
    }
    EXPECT_TRUE(reply);

    auto raceComments = ResRaceCommentsList::initWithDictionary(get("race/comment", { { "race_id", std::to_string(raceId) } }));
    ASSERT_TRUE(raceComments && raceComments->comments());
    EXPECT_EQ(raceComments->comments()->front()->ownerId(), std::to_string(raceId));
    EXPECT_TRUE(raceComments->comments()->front()->comment());

    // A post without comments answers an empty page, which the app reads as an empty list.
    auto fresh = post("dongtai/post", { { "text", "Quiet day" }, { "photo_cnt", "0" } }, writer());
    // The new post's id comes back as JSON text and so can go straight into the text parameters; a
    // JSON number would throw here.
    auto empty = ResNewsCommentsList::initWithDictionary(get("dongtai/comment", { { "dongtai_id", fresh["dongtai_id"] } }));
    // The list has to exist and be empty; a missing list would fail here.
    ASSERT_TRUE(empty && empty->comments());
    EXPECT_TRUE(empty->comments()->empty());
}

TEST_F(CommunityNewsTest, PostedPicturesAreKeptAndServedAsSent)
{
    auto author = writer();
    // Kept in a variable because the served bytes are compared with it at the end.
    std::string first = picture(64, 48);
    auto answer = post("dongtai/post", { { "title", "Derby &amp; more" }, { "text", "Look at this" }, { "photo_cnt", "2" }, { "photo_1", first }, { "photo_2", picture(48, 64) } }, author);
    ASSERT_EQ(failureOf(answer), "success");

    auto mine = ResNewsList::initWithDictionary(get("user/dongtai", { { "user_id", std::to_string(author) } }));
    ASSERT_TRUE(mine && mine->news());
    // A user's own posts come newest first, so the post just made is at the front.
    const auto& newest = mine->news()->front();
    EXPECT_EQ(newest->id(), answer["dongtai_id"]);
    // The title was sent with the entity &amp; and comes back as a plain ampersand.
    EXPECT_EQ(newest->title(), "Derby & more");
    EXPECT_EQ(newest->detail(), "Look at this");
    ASSERT_TRUE(newest->pictures());
    ASSERT_EQ(newest->pictures()->size(), 2u);
    auto served = resource(newest->pictures()->front()->original()->substr(context->root().size()));
    ASSERT_EQ(served.kind, standin::Answer::Kind::Raw);
    // Compared byte for byte with the decoded upload, so a picture that was scaled or encoded anew
    // on the way would fail.
    EXPECT_EQ(*served.body, *standin::Base64Text::decode(first));

    // It leads the followers' feed of a user who follows the author.
    auto follower = writer(1);
    // The follower is the second user with a mobile number. The feed is asked for only after
    // following, since it depends on whom the reader follows.
    ASSERT_EQ(failureOf(get("user/follow", { { "follow_id", std::to_string(author) } }, follower)), "success");
    auto feed = ResNewsList::initWithDictionary(get("dongtai/explore", {}, follower));
    ASSERT_TRUE(feed && feed->news());
    EXPECT_EQ(feed->news()->front()->id(), answer["dongtai_id"]);
}

TEST_F(CommunityNewsTest, BadPostsAreRefusedWithAClearMessage)
{
    auto author = writer();
    std::string png = picture(32, 32);
    struct Case {
        std::map<std::string, std::string> params;
        std::string failure;
    };
    // Expected texts are the status and message as failureOf joins them. The fourth case sends a
    // good photo_1 but announces two pictures, so the missing one is named. The last is valid
    // Base64 and is refused for what it decodes to, unlike the one before it, which does not
    // decode.
    const std::vector<Case> cases = {
        { { { "photo_cnt", "0" } }, "400 动态需要文字、标题或图片" },
        { { { "text", "x" }, { "photo_cnt", "7" } }, "400 photo_cnt须为0到6之间的数" },
        { { { "text", "x" }, { "photo_cnt", "two" } }, "400 photo_cnt须为0到6之间的数" },
        { { { "text", "x" }, { "photo_cnt", "2" }, { "photo_1", png } }, "400 photo_2缺失：photo_cnt为2" },
        { { { "text", "x" }, { "photo_cnt", "1" }, { "photo_1", "not base64 ***" } }, "400 photo_1不是Base64文本" },
        { { { "text", "x" }, { "photo_cnt", "1" }, { "photo_1", standin::Base64Text::encode("GIF89a....") } }, "400 photo_1须为JPEG或PNG图片" },
    };
    // The size before and after shows that a refused post leaves nothing behind in the store, not
    // even a part of it.
    auto before = community->store().news.size();
    for (const auto& c : cases)
        EXPECT_EQ(failureOf(post("dongtai/post", c.params, author)), c.failure);
    EXPECT_EQ(community->store().news.size(), before);

    EXPECT_EQ(failureOf(post("dongtai/post", { { "text", "x" } }, userWithoutMobile())), "999 MOBILE_NOT_BINDED");
    // With no user, answer itself gives this failure for an operation that requires signing in,
    // before its handler is reached.
    EXPECT_EQ(failureOf(post("dongtai/post", { { "text", "x" } }, std::nullopt)), "401 LOGIN_REQUIRED");
}

TEST_F(CommunityNewsTest, ReplyingLeavesAMessageForTheAnsweredUser)
{
    auto author = writer();
    auto replier = writer(1);
    auto created = post("dongtai/post", { { "text", "Who wins?" }, { "photo_cnt", "0" } }, author);
    std::string postId = created["dongtai_id"];
    // The author comments first, so that the other user has something of the author's to answer.
    // The blanks around the text are sent on purpose and are gone in the answer.
    auto first = post("dongtai/comment", { { "dongtai_id", postId }, { "comment", "  Home side  " } }, author);
    ASSERT_EQ(failureOf(first), "success");
    EXPECT_EQ(first["comment"]["comment"], "Home side");
    std::string firstId = first["comment"]["id"];
    auto reply = post("dongtai/comment", { { "dongtai_id", postId }, { "comment", "No, the visitors" }, { "reply_to", firstId } }, replier);
    ASSERT_EQ(failureOf(reply), "success");

    auto box = get("user/notification/comment", {}, author);
    ASSERT_EQ(failureOf(box), "success");
    // Messages come newest first. On an empty list at() throws, which fails the test instead of
    // reading a missing entry.
    auto newest = box["notifications"].at(0);
    EXPECT_EQ(newest["type"], "dongtai_comment");
    // The message carries the new comment, and nested in it the author's comment that it answers.
    EXPECT_EQ(newest["comment"]["reply_to_comment"]["id"], firstId);
    EXPECT_EQ(newest["dongtai"]["id"], postId);

    // The post's comment count follows.
    auto mine = ResNewsList::initWithDictionary(get("user/dongtai", { { "user_id", std::to_string(author) } }));
    // Two: the author's own comment and the reply.
    EXPECT_EQ(mine->news()->front()->commentCount(), 2);

    struct Case {
        std::map<std::string, std::string> params;
        std::string failure;
    };
    // The sender may write, so each refusal comes from the parameters. A comment of blanks counts
    // as empty once it is trimmed, and a reply must name a comment found under the post.
    const std::vector<Case> cases = {
        { { { "comment", "x" } }, "400 dongtai_id不能为空" },
        { { { "dongtai_id", "abc" }, { "comment", "x" } }, "400 dongtai_id须为整数，不能是\"abc\"" },
        { { { "dongtai_id", "999999" }, { "comment", "x" } }, "404 动态不存在：999999" },
        { { { "dongtai_id", postId }, { "comment", "   " } }, "400 comment不能为空" },
        { { { "dongtai_id", postId }, { "comment", "x" }, { "reply_to", "20001" } }, "404 评论不存在：20001（动态下）" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(failureOf(post("dongtai/comment", c.params, replier)), c.failure);
    EXPECT_EQ(failureOf(post("race/comment", { { "race_id", "999" }, { "comment", "x" } }, replier)), "999 RACE_DELETED");
}

TEST_F(CommunityNewsTest, DeletingBlockingAndReportingHidePosts)
{
    auto author = writer();
    auto other = writer(1);
    auto created = post("dongtai/post", { { "text", "Soon gone" }, { "photo_cnt", "0" } }, author);
    std::string id = created["dongtai_id"];
    // Whether the reader sees the post at the head of the author's list. Looking at the first
    // entry is enough because the author posts nothing after it; the empty check comes first, as
    // hiding the post may leave no entry.
    auto listed = [&](std::optional<std::int64_t> reader) {
        auto page = get("user/dongtai", { { "user_id", std::to_string(author) } }, reader);
        return !page["dongtai"].empty() && page["dongtai"][0]["id"] == id;
    };
    EXPECT_EQ(failureOf(get("dongtai/delete", { { "dongtai_id", id } }, other)), "403 只有作者可以删除动态");
    // A report without a user succeeds but hides the post from nobody checked here. The same
    // report by a signed-in user takes it out of that user's view alone, and the author still sees
    // it.
    EXPECT_EQ(failureOf(get("dongtai/report", { { "dongtai_id", id } }, std::nullopt)), "success") << "no account needed";
    EXPECT_TRUE(listed(other));
    EXPECT_EQ(failureOf(get("dongtai/report", { { "dongtai_id", id } }, other)), "success");
    EXPECT_FALSE(listed(other));
    EXPECT_TRUE(listed(author));
    EXPECT_EQ(failureOf(get("dongtai/delete", { { "dongtai_id", id } }, author)), "success");
    EXPECT_FALSE(listed(author));
    // After the author's deletion the post counts as absent for others too, so the id is answered
    // with 404.
    EXPECT_EQ(failureOf(get("dongtai/block", { { "dongtai_id", id } }, other)), "404 动态不存在：" + id);
}

}
