// What follows a post that went out (a news post, a tip) is the request's, not the screen's: it
// happens with no screen left to handle the answer, and before the handlers run.
#include "service/ServiceNotifications.h"
#include "service/requests/ReqSubmitNews.h"
#include "service/requests/ReqSubmitRecommend.h"
#include "tests/support/RequestTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Answer = kit::ScriptedTransport::Answer;

constexpr const char* PostedTip = R"({"result":"ok","jingcai":{"id":"9"},"coin":80})";
constexpr const char* MovedOdds = R"({"result":"ok","race_start":{"rangfen_handicap":"-0.75","rangfen_host_sp":"2.05","rangfen_guest_sp":"0.85"}})";
constexpr const char* Refused = R"({"result":"failure","status":500,"error":"busy"})";

class PostAftermathTest : public servicetest::RequestTest {
protected:
    size_t renewals() const
    {
        size_t count = 0;
        for (const auto& call : transport->calls())
            count += call.url().find("v1/user?") != std::string::npos;
        return count;
    }
};

void sendNews()
{
    std::make_shared<ReqSubmitNews>()->request(nullptr, nullptr);
}

void sendTip()
{
    std::make_shared<ReqSubmitRecommend>()->request(nullptr, nullptr);
}

struct AftermathCase {
    const char* name;
    // Sends the call with no handlers, as a screen that has gone leaves it.
    std::function<void()> send;
    const char* path;
    const char* answer;
    size_t feedReloads;
    size_t tipsReloads;
    size_t renewals;
};

TEST_F(PostAftermathTest, APostThatWentOutHasItsAftermathWithNoScreenLeft)
{
    const std::vector<AftermathCase> cases {
        { "news posted", sendNews, "dongtai/post", R"({"result":"ok"})", 1, 0, 0 },
        { "news refused", sendNews, "dongtai/post", Refused, 0, 0, 0 },
        { "tip posted", sendTip, "jingcai/post", PostedTip, 0, 1, 1 },
        { "tip on moved odds", sendTip, "jingcai/post", MovedOdds, 0, 0, 0 },
        { "tip refused", sendTip, "jingcai/post", Refused, 0, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        logIn();
        transport->on(c.path, Answer::json(c.answer));
        c.send();
        settle();
        EXPECT_EQ(posted(NotificationRefreshNewsAdd), c.feedReloads);
        EXPECT_EQ(posted(NotificationRefreshRaceRecommendList), c.tipsReloads);
        EXPECT_EQ(renewals(), c.renewals);
    }
}

// The screen that is still there finds the lists told and the renewal asked for when its handler
// runs, as a login's handler finds the session set.
TEST_F(PostAftermathTest, TheAftermathComesBeforeTheHandlers)
{
    logIn();
    transport->on("dongtai/post", Answer::json(R"({"result":"ok"})"));
    transport->on("jingcai/post", Answer::json(PostedTip));
    size_t feedReloadsSeen = 0;
    size_t tipsReloadsSeen = 0;
    size_t renewalsSeen = 0;
    auto news = std::make_shared<ReqSubmitNews>();
    news->request([&](const std::shared_ptr<kit::HttpOperation>&) { feedReloadsSeen = posted(NotificationRefreshNewsAdd); }, nullptr);
    auto tip = std::make_shared<ReqSubmitRecommend>();
    tip->request(
        [&](const std::shared_ptr<kit::HttpOperation>&, const std::shared_ptr<ResSubmitRecommend>&) {
            tipsReloadsSeen = posted(NotificationRefreshRaceRecommendList);
            renewalsSeen = renewals();
        },
        nullptr);
    settle();
    EXPECT_EQ(feedReloadsSeen, 1u);
    EXPECT_EQ(tipsReloadsSeen, 1u);
    EXPECT_EQ(renewalsSeen, 1u);
}

}
