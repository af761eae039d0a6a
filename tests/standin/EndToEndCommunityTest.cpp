#include "tests/standin/EndToEndFixture.h"

#include "kit/services/PhotoAsset.h"
#include "kit/ui/Image.h"
#include "service/NetworkManager.h"
#include "service/models/ResNews.h"
#include "service/models/ResNewsList.h"
#include "service/models/ResPicture.h"
#include "service/models/ResUser.h"
#include "service/models/ResUserCircleList.h"
#include "service/models/ResUserSession.h"
#include "service/requests/ReqBuyRecommend.h"
#include "service/requests/ReqFollowUser.h"
#include "service/requests/ReqSubmitNews.h"
#include "service/requests/ReqUnFollowUser.h"
#include "service/requests/ReqUserFollowedList.h"
#include "service/requests/ReqUserNews.h"
#include "standin/community/CommunityModule.h"

#include <gtest/gtest.h>
#include <httplib.h>

namespace standintest {
namespace {

// Builds an opaque RGBA test image, four bytes a pixel. Red is the given shade and green follows
// the pixel index, running 0 to 254 and starting again at pixel 255, so the picture is not one
// flat colour.
std::shared_ptr<const kit::Image> picture(int width, int height, std::uint8_t shade)
{
    kit::Image::Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    // A 64 by 48 picture takes 64 * 48 * 4 = 12288 bytes. The product is worked out as int before
    // the cast, so it has to fit one.
    bitmap.rgba.resize(static_cast<std::size_t>(width * height * 4));
    for (std::size_t i = 0; i < bitmap.rgba.size(); i += 4) {
        bitmap.rgba[i] = shade;
        bitmap.rgba[i + 1] = static_cast<std::uint8_t>(i / 4 % 255);
        bitmap.rgba[i + 2] = 90;
        bitmap.rgba[i + 3] = 255;
    }
    return kit::Image::imageWithBitmap(std::move(bitmap));
}

class EndToEndCommunityTest : public EndToEndTest {
protected:
    // Returns a reference to the server's live store, not a copy, so what is read through it
    // should be used or copied out inside withWorld.
    const standin::CommunityStore& store()
    {
        auto* community = dynamic_cast<standin::CommunityModule*>(m_server->module("community"));
        EXPECT_TRUE(community);
        return community->store();
    }
    // The model a request's typed handler gets; null when the call failed.
    template<typename Model, typename Request>
    std::shared_ptr<Model> fetch(Request& request)
    {
        std::shared_ptr<Model> model;
        bool done = false;
        // Both handlers set done, so a refused call ends the wait just as an answered one does.
        // They write to locals by reference, which is why the wait comes before the return.
        request.request([&](const auto&, const std::shared_ptr<Model>& m) { model = m, done = true; },
            [&](const auto&, const auto&) { done = true; });
        EXPECT_TRUE(runUntil([&] { return done; }));
        return model;
    }
    // Needs a signed-in session, as both the session and its user id are dereferenced unchecked.
    std::string me() { return *NetworkManager::manager().session()->userId(); }
};

TEST_F(EndToEndCommunityTest, APostWithPicturesIsServedBackWithThem)
{
    // Posting needs a bound mobile number.
    std::int64_t author = 0;
    // Takes the first user that fits rather than a fixed id; author stays 0 when there is none,
    // and the assertion below stops the test.
    for (const auto* user : m_server->users().all()) {
        if (!user->mobile.empty() && !user->guest) {
            author = user->id;
            break;
        }
    }
    ASSERT_GT(author, 0);
    signIn(author);
    auto post = std::make_shared<ReqSubmitNews>();
    post->setTitle("Derby day");
    post->setDetail("Two pictures from the stands");
    post->setImages({ kit::PhotoAsset::withImage(picture(64, 48, 200)), kit::PhotoAsset::withImage(picture(40, 80, 30)) });
    testsupport::Outcome out;
    // A true result does not mean the server accepted the request: the refused purchase further
    // down also returns true. The success count has to be checked separately.
    ASSERT_TRUE(send(*post, out));
    ASSERT_EQ(out.successes, 1) << (out.error ? out.error->message.value_or("") : "");

    auto mine = std::make_shared<ReqUserNews>();
    mine->setUserId(me());
    mine->setPageNumber(1);
    auto list = fetch<ResNewsList>(*mine);
    ASSERT_TRUE(list && list->news());
    std::shared_ptr<ResNews> found;
    for (const auto& news : *list->news()) {
        if (news->title() == "Derby day")
            found = news;
    }
    ASSERT_TRUE(found) << "the new post is on the author's page";
    EXPECT_EQ(found->detail(), "Two pictures from the stands");
    ASSERT_TRUE(found->pictures());
    ASSERT_EQ(found->pictures()->size(), 2u);
    // The picture's address serves an image.
    auto address = *found->pictures()->front()->original();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It must hold before the root's length is cut off below to leave the path for the client.
    ASSERT_EQ(address.rfind(m_server->root(), 0), 0u) << address;
    httplib::Client client("127.0.0.1", m_server->port());
    auto served = client.Get(address.substr(m_server->root().size()));
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
    EXPECT_GT(served->body.size(), 100u);
    EXPECT_EQ(served->get_header_value("Content-Type").rfind("image/", 0), 0u);
}

TEST_F(EndToEndCommunityTest, BuyingATipMovesCoins)
{
    signIn(6);
    std::int64_t buyer = std::stoll(me());
    // An open charged tip of someone else, copied under the world lock (tips can grow while
    // the server answers, which may move them).
    auto openTip = [&]() -> std::optional<standin::CommunityStore::Tip> {
        // The return type is spelled out because the two returns, a tip and nullopt, would
        // otherwise deduce different types.
        return m_server->withWorld([&]() -> std::optional<standin::CommunityStore::Tip> {
            for (const auto& candidate : store().tips) {
                // Skipping tips already bought matters on the second call, which must not pick the
                // one just paid for.
                if (candidate.price > 0 && candidate.userId != buyer && !store().bought(buyer, candidate.id) && candidate.result == -100)
                    return candidate;
            }
            return std::nullopt;
        });
    };
    // A known balance lets the charge be checked exactly: a tip priced 30 would leave 970.
    m_server->withWorld([&] { m_server->users().find(buyer)->coins = 1000; });
    std::optional<standin::CommunityStore::Tip> tip = openTip();
    ASSERT_TRUE(tip) << "the sample data has an open charged tip";
    std::int64_t tipster = tip->userId;
    // Read before the purchase, as the later check compares against it.
    std::int64_t tipsterCoins = coinsOf(*m_server, tipster);

    auto buy = std::make_shared<ReqBuyRecommend>();
    buy->setRecommendId(std::to_string(tip->id));
    testsupport::Outcome out;
    ASSERT_TRUE(send(*buy, out));
    ASSERT_EQ(out.successes, 1) << (out.error ? out.error->message.value_or("") : "");
    EXPECT_EQ(coinsOf(*m_server, buyer), 1000 - tip->price);
    EXPECT_GE(coinsOf(*m_server, tipster), tipsterCoins) << "the tipster is not charged";
    EXPECT_TRUE(m_server->withWorld([&] { return store().bought(buyer, tip->id); }));

    // Too few coins: the business error the app knows.
    m_server->withWorld([&] { m_server->users().find(buyer)->coins = 0; });
    // Every candidate has a price above 0, so a balance of 0 cannot cover whichever one is found.
    std::optional<standin::CommunityStore::Tip> another = openTip();
    ASSERT_TRUE(another);
    auto broke = std::make_shared<ReqBuyRecommend>();
    broke->setRecommendId(std::to_string(another->id));
    testsupport::Outcome refused;
    ASSERT_TRUE(send(*broke, refused));
    EXPECT_EQ(refused.failures, 1);
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code, 999);
    // The refusal must leave the balance as it was, neither charged nor below zero.
    EXPECT_EQ(coinsOf(*m_server, buyer), 0);
}

TEST_F(EndToEndCommunityTest, FollowAndUnfollowShowInTheFollowedList)
{
    signIn(7);
    // The same user as the 9 passed to isFollowing below, and signIn's 7 is the follower there;
    // change them together.
    std::string other = "9";
    auto followedList = [&] {
        auto list = std::make_shared<ReqUserFollowedList>();
        list->setUserId(me());
        // The whole list is wanted in one page, since an id on a later page would be counted as
        // absent.
        list->setPerPageCount(1000);
        auto page = fetch<ResUserCircleList>(*list);
        std::vector<std::string> ids;
        if (page && page->users()) {
            for (const auto& user : *page->users())
                ids.push_back(user->userId().value_or(""));
        }
        return ids;
    };
    bool followingBefore = m_server->withWorld([&] { return store().isFollowing(7, 9); });
    // Starts from a known state: if the data already has 7 following 9, that is undone first so
    // the count before the follow is 0.
    if (followingBefore) {
        auto unfollow = std::make_shared<ReqUnFollowUser>();
        unfollow->setUserId(other);
        testsupport::Outcome out;
        ASSERT_TRUE(send(*unfollow, out));
    }
    auto before = followedList();
    EXPECT_EQ(std::count(before.begin(), before.end(), other), 0);

    auto follow = std::make_shared<ReqFollowUser>();
    follow->setUserId(other);
    testsupport::Outcome out;
    ASSERT_TRUE(send(*follow, out));
    ASSERT_EQ(out.successes, 1) << (out.error ? out.error->message.value_or("") : "");
    auto after = followedList();
    // Exactly one, so a follow listed twice fails as well as one that is missing.
    EXPECT_EQ(std::count(after.begin(), after.end(), other), 1);

    auto unfollow = std::make_shared<ReqUnFollowUser>();
    unfollow->setUserId(other);
    testsupport::Outcome gone;
    ASSERT_TRUE(send(*unfollow, gone));
    ASSERT_EQ(gone.successes, 1);
    auto last = followedList();
    EXPECT_EQ(std::count(last.begin(), last.end(), other), 0);
}

} // namespace
} // namespace standintest
