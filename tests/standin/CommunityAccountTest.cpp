// Follows, messages, coins, the coin mall, the web pages and persistence of the stand-in's
// community, read back with the app's own models.
#include "service/models/ResNotificationMessageList.h"
#include "service/models/ResUser.h"
#include "service/models/ResUserCircleList.h"
#include "service/models/ResUserTransactionList.h"
#include "standin/StateReader.h"
#include "tests/standin/CommunityFixture.h"

#include <set>

namespace {

using nlohmann::json;
using standintest::CommunityFixture;
using standintest::failureOf;

// Calls the community's operations through the fixture and parses the answers with the app's
// models, so a field that is missing or misnamed shows up as an empty value. The tests act as
// sample users, passing an id to get for a signed-in call and leaving it out for a signed-out one.
// Where a change has side effects, they are read back through another operation: a follow in the
// lists and the message box, an exchange in the transactions. Time moves only when a test calls
// step, and failureOf turns an answer into "success" or a code with its message.
class CommunityAccountTest : public CommunityFixture {
};

TEST_F(CommunityAccountTest, FollowingShowsInProfilesListsAndMessages)
{
    auto me = writer();
    // The sample world may already hold this follow, so it is undone first. The answer is not
    // checked, because there may have been nothing to undo.
    auto other = writer(1);
    get("user/unfollow", { { "follow_id", std::to_string(other) } }, me);
    auto profile = ResUser::initWithDictionary(get("user/info", { { "user_id", std::to_string(other) } }, me));
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->userId(), std::to_string(other));
    // Only the presence of these fields is checked, since their values depend on the sample data.
    EXPECT_TRUE(profile->userName() && profile->photo() && profile->coinCount() && profile->newsCount() && profile->recommendCount());
    EXPECT_TRUE(profile->weekReturnRate() && profile->monthReturnRate() && profile->seasonReturnRate());
    EXPECT_FALSE(profile->isFollowed());

    ASSERT_EQ(failureOf(get("user/follow", { { "follow_id", std::to_string(other) } }, me)), "success");
    EXPECT_TRUE(ResUser::initWithDictionary(get("user/info", { { "user_id", std::to_string(other) } }, me))->isFollowed());
    // Read without signing in. The page of 100 is meant to hold the whole list, so that the new
    // follower is not missed on a later page.
    auto followers = ResUserCircleList::initWithDictionary(get("user/followers", { { "user_id", std::to_string(other) }, { "per_page", "100" } }));
    ASSERT_TRUE(followers && followers->users());
    EXPECT_TRUE(std::any_of(followers->users()->begin(), followers->users()->end(), [&](auto& u) { return u->userId() == std::to_string(me); }));
    auto following = ResUserCircleList::initWithDictionary(get("user/following", { { "user_id", std::to_string(me) }, { "per_page", "100" } }));
    ASSERT_TRUE(following && following->users());
    EXPECT_TRUE(std::any_of(following->users()->begin(), following->users()->end(), [&](auto& u) { return u->userId() == std::to_string(other); }));

    // Read as the followed user: the follow has put a message of type 6, naming the follower, at
    // the front of that user's box.
    auto box = ResNotificationMessageList::initWithDictionary(get("user/notification", {}, other));
    ASSERT_TRUE(box && box->notifications());
    const auto& newest = box->notifications()->front();
    EXPECT_EQ(newest->type(), 6);
    ASSERT_TRUE(newest->follower());
    EXPECT_EQ(newest->follower()->userId(), std::to_string(me));

    ASSERT_EQ(failureOf(get("user/unfollow", { { "follow_id", std::to_string(other) } }, me)), "success");
    // The same profile is read again by the same user, as isFollowed depends on who is asking.
    EXPECT_FALSE(ResUser::initWithDictionary(get("user/info", { { "user_id", std::to_string(other) } }, me))->isFollowed());

    // Following oneself, an unknown user, a missing id and an id that is no integer each have
    // their own refusal. The message quotes the offending value where there is one.
    EXPECT_EQ(failureOf(get("user/follow", { { "follow_id", std::to_string(me) } }, me)), "400 不能关注自己");
    EXPECT_EQ(failureOf(get("user/follow", { { "follow_id", "4040" } }, me)), "404 用户不存在：4040");
    EXPECT_EQ(failureOf(get("user/follow", {}, me)), "400 follow_id不能为空");
    EXPECT_EQ(failureOf(get("user/info", { { "user_id", "x1" } })), "400 user_id须为整数，不能是\"x1\"");
}

TEST_F(CommunityAccountTest, MessagesOfEveryTypeAndTheirUnreadCounts)
{
    std::set<long> types;
    bool checkedComment = false;
    for (const auto* user : users.all()) {
        json session = json::object();
        // Taken before the lists are read, because reading them clears the counts.
        community->describeSignedInUser(user->id, session);
        auto unread = session["has_unread_notification"].get<std::int64_t>() + session["has_unread_comment"].get<std::int64_t>();
        EXPECT_TRUE(session["paihang"].contains("week_yinglilv"));

        // The two paths split the messages between them, so both are needed to meet every type.
        for (const char* path : { "user/notification", "user/notification/comment" }) {
            auto list = ResNotificationMessageList::initWithDictionary(get(path, { { "per_page", "100" } }, user->id));
            ASSERT_TRUE(list);
            // A user without messages gets no list at all rather than an empty one.
            if (!list->notifications())
                continue;
            for (const auto& message : *list->notifications()) {
                types.insert(message->type());
                EXPECT_TRUE(message->id() && message->addTime());
                switch (message->type()) {
                case 1:
                case 2:
                    ASSERT_TRUE(message->comment());
                    EXPECT_TRUE(message->comment()->user() && message->comment()->comment());
                    // Type 1 is a comment on a match and type 2 one on a post; the message must
                    // carry the thing that was commented on.
                    EXPECT_TRUE(message->type() == 1 ? bool(message->race()) : bool(message->news()));
                    // Stays true once set: a single comment that quotes another is enough across
                    // all users.
                    checkedComment = checkedComment || message->comment()->replyToComment();
                    break;
                case 3:
                case 4:
                    ASSERT_TRUE(message->race());
                    EXPECT_TRUE(message->race()->host() && message->race()->league());
                    break;
                case 5:
                    ASSERT_TRUE(message->race() && message->data());
                    // An event of a team needs to say which one, so the id travels in the extra
                    // data beside the match.
                    EXPECT_TRUE(message->data()->contains("team_id"));
                    break;
                case 6:
                    EXPECT_TRUE(message->follower() && message->follower()->userName());
                    break;
                case 7:
                    ASSERT_TRUE(message->recommend());
                    EXPECT_TRUE(message->recommend()->race() && message->recommend()->type());
                    EXPECT_NE(message->recommend()->result(), -100);
                    break;
                // Type 100 ends up here, with only its id and time checked above.
                default:
                    break;
                }
            }
        }
        // Reading the lists marks everything read.
        json after = json::object();
        community->describeSignedInUser(user->id, after);
        EXPECT_EQ(after["has_unread_notification"], 0);
        // The comment count is compared only for users who had something unread beforehand; the
        // notification count is checked for everyone.
        if (unread) {
            EXPECT_EQ(after["has_unread_comment"], 0);
        }
    }
    // Compared as a whole set, so a type that no sample user has fails the test, and so does one
    // that is not listed.
    EXPECT_EQ(types, (std::set<long> { 1, 2, 3, 4, 5, 6, 7, 100 }));
    EXPECT_TRUE(checkedComment);
    EXPECT_EQ(failureOf(get("user/notification")), "401 LOGIN_REQUIRED");
}

TEST_F(CommunityAccountTest, FavouriteMatchesSendBeginGoalAndEndNotices)
{
    // Kept as a fixed mark while the clock moves on: the filter for new messages below compares
    // with this moment.
    double now = clock.now();
    auto upcoming = matches->world().matchesAround(now, [&](const standin::Match& m) {
        // The course of a match is known before it is played, so counts can be asked for its end
        // already. At least one goal is required, or there would be no goal notice to check.
        return m.phase(now) == standin::Match::Phase::NotBegun && m.kickoff() < now + 86400 && m.counts(m.end()).hostGoal + m.counts(m.end()).guestGoal > 0;
    });
    ASSERT_FALSE(upcoming.empty());
    const standin::Match& match = *upcoming.front();
    auto fan = writer();
    auto other = writer(1);
    ASSERT_EQ(failureOf(get("race/fav", { { "race_id", std::to_string(match.id()) } }, fan)), "success");
    auto noticesOf = [&](std::int64_t user) {
        std::vector<std::string> types;
        for (const auto& m : community->store().messages) {
            // Messages about this match that were there before the test started are left out by
            // the time.
            if (m.userId == user && m.raceId == match.id() && m.addTime > now)
                types.push_back(m.type);
        }
        return types;
    };

    // step takes a span and not a moment, hence the difference. It goes to one minute after
    // kick-off, when only the begin notice is due.
    step(match.kickoff() + 60 - clock.now());
    EXPECT_EQ(noticesOf(fan), (std::vector<std::string> { "race_begin" }));
    step(match.end() + 60 - clock.now());
    auto types = noticesOf(fan);
    // A 2:1 result means three goals, so five notices in all: the begin, three goals and the end.
    auto goals = match.counts(match.end()).hostGoal + match.counts(match.end()).guestGoal;
    ASSERT_EQ(types.size(), static_cast<std::size_t>(goals + 2));
    EXPECT_EQ(types.back(), "race_end");
    EXPECT_EQ(std::count(types.begin(), types.end(), "goal"), goals);
    // The second user did not mark the match as a favourite and so gets nothing.
    EXPECT_TRUE(noticesOf(other).empty());

    auto box = ResNotificationMessageList::initWithDictionary(get("user/notification", {}, fan));
    ASSERT_TRUE(box && box->notifications());
    const auto& newest = box->notifications()->front();
    // The end notice, stored as race_end, reaches the app as type 3.
    EXPECT_EQ(newest->type(), 3);
    ASSERT_TRUE(newest->race() && newest->race()->raceEnd());
    EXPECT_EQ(newest->race()->raceEnd()->hostGoal(), static_cast<unsigned long>(match.counts(match.end()).hostGoal));
}

TEST_F(CommunityAccountTest, TransactionsAndExchangingAProduct)
{
    auto me = writer();
    // The balance is set directly to make the sums plain: 1000 - 300 = 700.
    users.find(me)->coins = 1000;
    auto exchanged = get("app/exchange_product", { { "product_id", "p3" } }, me);
    ASSERT_EQ(failureOf(exchanged), "success");
    EXPECT_EQ(users.coins(me), 700);

    auto list = ResUserTransactionList::initWithDictionary(get("user/transaction", { { "per_page", "100" } }, me));
    ASSERT_TRUE(list && list->transactions());
    const auto& newest = list->transactions()->front();
    EXPECT_EQ(newest->tranType(), "exchange_product");
    // Amounts and balances come as text, and the amount has no minus sign although the coins were
    // spent.
    EXPECT_EQ(newest->amount(), "300");
    EXPECT_EQ(newest->balance(), "700");
    EXPECT_EQ(newest->status(), "COMPLETED");
    ASSERT_TRUE(newest->exProduct());
    EXPECT_EQ(newest->exProduct()->name(), "话费10元");
    std::set<std::string> kinds;
    for (const auto& t : *list->transactions()) {
        // Dereferenced without a check, so each transaction has to carry its type.
        kinds.insert(*t->tranType());
        EXPECT_TRUE(t->addTime() && t->balance() && t->status());
        // Transactions about tips must name their match; other kinds have none to name.
        if (t->tranType() == "buy_jingcai" || t->tranType() == "post_jingcai") {
            EXPECT_TRUE(t->race());
        }
    }
    // Both come from the sample history, as this test makes only the exchange itself.
    EXPECT_TRUE(kinds.count("qiandao") && kinds.count("get_free_coin"));

    // Shipped products carry their parcel somewhere in the sample data.
    const auto& all = community->store().transactions;
    // Any user with a shipped product will do, so the search goes over all transactions and the
    // list is then read as that transaction's owner.
    auto shipped = std::find_if(all.begin(), all.end(), [](auto& t) { return t.status == "PRODUCT_SENT"; });
    ASSERT_NE(shipped, all.end());
    auto shippedList = ResUserTransactionList::initWithDictionary(get("user/transaction", { { "per_page", "100" } }, shipped->userId));
    auto parcel = std::find_if(shippedList->transactions()->begin(), shippedList->transactions()->end(), [](auto& t) { return t->kuaiDi(); });
    ASSERT_NE(parcel, shippedList->transactions()->end());
    EXPECT_TRUE((*parcel)->kuaiDi()->company() && (*parcel)->kuaiDi()->number());

    // 100 coins do not cover p2. The check after the three refusals shows that none of them took
    // anything.
    users.find(me)->coins = 100;
    EXPECT_EQ(failureOf(get("app/exchange_product", { { "product_id", "p2" } }, me)), "999 JINGCAI_NOT_ENOUGH_COIN");
    EXPECT_EQ(failureOf(get("app/exchange_product", { { "product_id", "p99" } }, me)), "404 商品不存在：\"p99\"");
    EXPECT_EQ(failureOf(get("app/exchange_product", {}, me)), "400 product_id不能为空");
    EXPECT_EQ(users.coins(me), 100);
}

TEST_F(CommunityAccountTest, TheThreePagesAndTheMallsBridgeCalls)
{
    for (const char* path : { "/jingcai_rule.html", "/api/duty.html", "/app/mall" }) {
        // The parameters are the ones the app adds when it opens a page in its browser view.
        auto page = resource(path, { { "X-APP-TYPE", "1" }, { "token", "t" } });
        ASSERT_EQ(page.kind, standin::Answer::Kind::Raw) << path;
        EXPECT_EQ(page.contentType, "text/html; charset=utf-8");
        // rfind with position 0 can only match at the very start, so this tests for a prefix.
        EXPECT_EQ(page.body->rfind("<!DOCTYPE html>", 0), 0u);
        // The browser's navigation bar shows the title: the page repeats it in no heading.
        EXPECT_EQ(page.body->find("<h1"), std::string::npos) << path;
    }
    auto mall = *resource("/app/mall", { { "token", "t" } }).body;
    // These are the exact names and the argument the page hands to the app's bridge; changing one
    // on either side breaks the exchange.
    EXPECT_NE(mall.find("'ExchangeProduct',{product_id:id}"), std::string::npos);
    EXPECT_NE(mall.find("'ShowErrorMessage'"), std::string::npos);
    EXPECT_NE(mall.find("data-product=\"p1\""), std::string::npos);
    // The page's script learns of the sign-in from the token parameter: with one it is true,
    // without one false.
    EXPECT_NE(mall.find("var signedIn=true"), std::string::npos);
    EXPECT_NE(resource("/app/mall").body->find("var signedIn=false"), std::string::npos);
    // The path has to match in full; a longer one that merely starts the same is not found.
    EXPECT_EQ(resource("/app/mallx").httpStatus, 404);

    auto picture = resource("/images/product/p1.png");
    ASSERT_EQ(picture.kind, standin::Answer::Kind::Raw);
    // A PNG file starts with a byte that is not text, followed by these three letters, so the
    // comparison begins at index 1.
    EXPECT_EQ(picture.body->substr(1, 3), "PNG");
    EXPECT_EQ(resource("/images/product/zz.png").httpStatus, 404);
    // Parent folders in a picture's path lead to the same 404 as an unknown picture.
    EXPECT_EQ(resource("/images/news/../../etc/passwd").httpStatus, 404);
}

}
