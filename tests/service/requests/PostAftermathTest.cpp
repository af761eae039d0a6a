// What follows a change that went through (a news post, a tip, a purchase, a comment, a follow, a
// favourite match, a delete, a block, an exchange of coins, a binding) is the request's, not the screen's: it happens with no screen left to handle the
// answer, and before the handlers run.
#include "kit/ui/Image.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResUserSession.h"
#include "service/requests/ReqBandEmail.h"
#include "service/requests/ReqBandMobile.h"
#include "service/requests/ReqBuyRecommend.h"
#include "service/requests/ReqDeleteNews.h"
#include "service/requests/ReqExchangeProduct.h"
#include "service/requests/ReqFavRace.h"
#include "service/requests/ReqFollowUser.h"
#include "service/requests/ReqNewsBlock.h"
#include "service/requests/ReqNewsReport.h"
#include "service/requests/ReqPostNewsComment.h"
#include "service/requests/ReqPostRaceComment.h"
#include "service/requests/ReqQianDao.h"
#include "service/requests/ReqRaceBuyAnalysis.h"
#include "service/requests/ReqSubmitNews.h"
#include "service/requests/ReqSubmitRecommend.h"
#include "service/requests/ReqUnFollowUser.h"
#include "service/requests/ReqUnfavRace.h"
#include "service/requests/ReqUploadImage.h"
#include "tests/support/RequestTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using Answer = kit::ScriptedTransport::Answer;

// The coin value differs from the balance at login on purpose: the table expects the session to
// stay at 100 and one renewal to be sent, so the 80 is not written to the session directly.
constexpr const char* PostedTip = R"({"result":"ok","jingcai":{"id":"9"},"coin":80})";
// The result is "ok" but there is no tip in the answer, only new odds. The tip was not posted, so
// neither a notice nor a renewal may follow.
constexpr const char* MovedOdds = R"({"result":"ok","race_start":{"rangfen_handicap":"-0.75","rangfen_host_sp":"2.05","rangfen_guest_sp":"0.85"}})";
constexpr const char* Refused = R"({"result":"failure","status":500,"error":"busy"})";

class PostAftermathTest : public servicetest::RequestTest {
protected:
    // Counts the renewals sent, answered or not. The question mark in the search text matters: it
    // matches the session request with its query but not paths such as v1/user/follow.
    size_t renewals() const
    {
        size_t count = 0;
        for (const auto& call : transport->calls())
            count += call.url().find("v1/user?") != std::string::npos;
        return count;
    }
};

// Sends a call of `Request` with no handlers, as a screen that has gone leaves it.
template<typename Request>
void send()
{
    // The only reference held here is gone when the call returns, so the aftermath has to happen
    // without the sender keeping the request alive.
    std::make_shared<Request>()->request(nullptr, nullptr);
}

// Sends a binding with its code and password, as a form that has gone leaves it.
template<typename Request>
void sendBinding()
{
    // Code and password together make the request a binding. The same class sent through send<>()
    // has neither and only asks for a code, which the table expects to cause no renewal.
    auto request = std::make_shared<Request>();
    request->setVerifyCode("123456");
    request->setPassword("secret");
    request->request(nullptr, nullptr);
}

void sendPhoto()
{
    auto request = std::make_shared<ReqUploadImage>();
    // A real image is needed, since an upload without one that can be encoded is not sent. 4 x 4
    // pixels at four bytes each take 64 bytes.
    request->setImage(kit::Image::imageWithBitmap({ 4, 4, std::vector<uint8_t>(4 * 4 * 4, 255) }));
    request->upload(ReqUploadImage::ModelHandler(), nullptr);
}

// The notices a change may have the app's lists and screens hear.
constexpr const char* Notices[] = {
    NotificationRefreshNewsAdd,
    NotificationRefreshRaceRecommendList,
    NotificationRefreshRaceCommentsList,
    NotificationRefreshNewsCommentsList,
    NotificationRefreshFollowStatusChanged,
    NotificationRefreshNewsDeleted,
    NotificationRefreshRaceDetail,
    NotificationRefreshFavStatus,
};

constexpr const char* Ok = R"({"result":"ok"})";
// The balance the session has after logIn(). It is also the default in the table, where it means
// that the change left the balance alone, so the two must agree.
constexpr int64_t CoinsAtLogin = 100;

// One change, the scripted answer to it and what must be found afterwards. The last three fields
// default to an untouched session, so a row spells them out only when the answer changes one of
// them.
struct AftermathCase {
    const char* name;
    std::function<void()> send;
    const char* path;
    const char* answer;
    // The notices posted, once each.
    std::vector<std::string> notices;
    // How many session requests must have been sent. It is separate from coins: a renewal is only
    // counted here, while coins shows what the answer itself wrote to the session.
    size_t renewals;
    // The session's balance, check-in and photo afterwards.
    int64_t coins = CoinsAtLogin;
    bool checkedIn = false;
    std::optional<std::string> photo = std::nullopt;
};

TEST_F(PostAftermathTest, AChangeThatWentThroughHasItsAftermathWithNoScreenLeft)
{
    // Rows come in pairs or groups that differ in one thing, mostly the answer. Some "ok" answers
    // still mean that nothing changed: can_view 0 with a coin of 90, or qiandao 2 with a coin of
    // 120, leaves the balance at 100. Two ways of updating the balance also show: an analysis or a
    // check-in takes the coin from the answer and sends no renewal, while a tip, an exchange or a
    // binding sends one renewal and leaves coins as it was.
    const std::vector<AftermathCase> cases {
        { "news posted", send<ReqSubmitNews>, "dongtai/post", Ok, { NotificationRefreshNewsAdd }, 0 },
        { "news refused", send<ReqSubmitNews>, "dongtai/post", Refused, {}, 0 },
        { "tip posted", send<ReqSubmitRecommend>, "jingcai/post", PostedTip, { NotificationRefreshRaceRecommendList }, 1 },
        { "tip on moved odds", send<ReqSubmitRecommend>, "jingcai/post", MovedOdds, {}, 0 },
        { "tip refused", send<ReqSubmitRecommend>, "jingcai/post", Refused, {}, 0 },
        { "tip bought", send<ReqBuyRecommend>, "jingcai/buy", R"({"result":"ok","jingcai":{"id":"3002"},"coin":70})", {}, 1 },
        { "tip bought, answer without the tip", send<ReqBuyRecommend>, "jingcai/buy", Ok, {}, 1 },
        { "tip not bought", send<ReqBuyRecommend>, "jingcai/buy", R"({"result":"failure","status":999,"error":"JINGCAI_NOT_ENOUGH_COIN"})", {}, 0 },
        { "analysis bought", send<ReqRaceBuyAnalysis>, "race/buy", R"({"result":"ok","can_view":1,"coin":90})", { NotificationRefreshRaceDetail }, 0, 90 },
        { "analysis bought, no balance", send<ReqRaceBuyAnalysis>, "race/buy", R"({"result":"ok","can_view":1})", { NotificationRefreshRaceDetail }, 0 },
        { "analysis not opened", send<ReqRaceBuyAnalysis>, "race/buy", R"({"result":"ok","can_view":0,"coin":90})", {}, 0 },
        { "analysis refused", send<ReqRaceBuyAnalysis>, "race/buy", Refused, {}, 0 },
        { "match comment sent", send<ReqPostRaceComment>, "race/comment", Ok, { NotificationRefreshRaceCommentsList }, 0 },
        { "match comment refused", send<ReqPostRaceComment>, "race/comment", Refused, {}, 0 },
        { "news comment sent", send<ReqPostNewsComment>, "dongtai/comment", Ok, { NotificationRefreshNewsCommentsList }, 0 },
        { "news comment refused", send<ReqPostNewsComment>, "dongtai/comment", Refused, {}, 0 },
        { "followed", send<ReqFollowUser>, "user/follow", Ok, { NotificationRefreshFollowStatusChanged }, 0 },
        { "follow refused", send<ReqFollowUser>, "user/follow", Refused, {}, 0 },
        { "unfollowed", send<ReqUnFollowUser>, "user/unfollow", Ok, { NotificationRefreshFollowStatusChanged }, 0 },
        { "match starred", send<ReqFavRace>, "race/fav", Ok, { NotificationRefreshFavStatus }, 0 },
        { "star refused", send<ReqFavRace>, "race/fav", Refused, {}, 0 },
        { "match unstarred", send<ReqUnfavRace>, "race/unfav", Ok, { NotificationRefreshFavStatus }, 0 },
        { "post deleted", send<ReqDeleteNews>, "dongtai/delete", Ok, { NotificationRefreshNewsDeleted }, 0 },
        { "delete refused", send<ReqDeleteNews>, "dongtai/delete", Refused, {}, 0 },
        { "post blocked", send<ReqNewsBlock>, "dongtai/block", Ok, { NotificationRefreshNewsDeleted }, 0 },
        { "block refused", send<ReqNewsBlock>, "dongtai/block", Refused, {}, 0 },
        { "post reported", send<ReqNewsReport>, "dongtai/report", Ok, {}, 0 },
        { "checked in", send<ReqQianDao>, "user/qiandao", R"({"result":"ok","qiandao":1,"coin":120})", {}, 0, 120, true },
        { "checked in, no balance", send<ReqQianDao>, "user/qiandao", R"({"result":"ok","qiandao":1})", {}, 0, CoinsAtLogin, true },
        { "checked in before", send<ReqQianDao>, "user/qiandao", R"({"result":"ok","qiandao":2,"coin":120})", {}, 0 },
        { "coins exchanged", send<ReqExchangeProduct>, "app/exchange_product", Ok, {}, 1 },
        { "exchange refused", send<ReqExchangeProduct>, "app/exchange_product", Refused, {}, 0 },
        { "mobile bound", sendBinding<ReqBandMobile>, "user/bind_mobile", Ok, {}, 1 },
        { "mobile binding refused", sendBinding<ReqBandMobile>, "user/bind_mobile", Refused, {}, 0 },
        { "code for a mobile sent", send<ReqBandMobile>, "user/bind_mobile", Ok, {}, 0 },
        { "e-mail bound", sendBinding<ReqBandEmail>, "user/change_email", Ok, {}, 1 },
        { "code for an e-mail sent", send<ReqBandEmail>, "user/change_email", Ok, {}, 0 },
        { "photo changed", sendPhoto, "user/profile_photo", R"({"result":"ok","photo":"http://img.kaxolin.test/p/1.jpg"})", {}, 0, CoinsAtLogin, false, "http://img.kaxolin.test/p/1.jpg" },
        { "photo refused", sendPhoto, "user/profile_photo", Refused, {}, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework sets up the fixture once per test, so each row tears it down and builds it
        // again; otherwise calls, notices and the session would leak from one row into the next.
        // The last SetUp() is matched by the framework's own TearDown().
        TearDown();
        SetUp();
        logIn();
        transport->on(c.path, Answer::json(c.answer));
        c.send();
        // With no handlers there is no outcome to wait for, so the test lets outstanding work run
        // out, including a renewal started by the answer.
        settle();
        // Goes through the whole list and not just the row's notices, so an unexpected notice
        // fails as well: its expected count is 0. A notice has to be in that list to be checked at
        // all.
        for (const char* notice : Notices)
            EXPECT_EQ(posted(notice), static_cast<size_t>(std::count(c.notices.begin(), c.notices.end(), notice))) << notice;
        EXPECT_EQ(renewals(), c.renewals);
        // A refusal must not end the session either, and the checks below dereference it.
        ASSERT_TRUE(NetworkManager::manager().session());
        EXPECT_EQ(NetworkManager::manager().session()->coin(), c.coins);
        EXPECT_EQ(NetworkManager::manager().session()->isQianDaoDone(), c.checkedIn);
        EXPECT_EQ(NetworkManager::manager().session()->photo(), c.photo);
    }
}

// The screen that is still there finds the lists told and the renewal asked for when its handler
// runs, as a login's handler finds the session set.
TEST_F(PostAftermathTest, TheAftermathComesBeforeTheHandlers)
{
    logIn();
    transport->on("dongtai/post", Answer::json(R"({"result":"ok"})"));
    transport->on("jingcai/post", Answer::json(PostedTip));
    // The counters start at 0, so a handler that is not called fails the checks just as one called
    // too early does.
    size_t feedReloadsSeen = 0;
    size_t tipsReloadsSeen = 0;
    size_t renewalsSeen = 0;
    auto news = std::make_shared<ReqSubmitNews>();
    // The count is taken inside the handler: 1 means that the notice was already out by then. Read
    // after settle(), it would be 1 in either order.
    news->request([&](const std::shared_ptr<kit::HttpOperation>&) { feedReloadsSeen = posted(NotificationRefreshNewsAdd); }, nullptr);
    auto tip = std::make_shared<ReqSubmitRecommend>();
    tip->request(
        [&](const std::shared_ptr<kit::HttpOperation>&, const std::shared_ptr<ResSubmitRecommend>&) {
            tipsReloadsSeen = posted(NotificationRefreshRaceRecommendList);
            // Only the sending of the renewal has to come first. Its answer may still be
            // outstanding while the handler runs.
            renewalsSeen = renewals();
        },
        nullptr);
    settle();
    EXPECT_EQ(feedReloadsSeen, 1u);
    EXPECT_EQ(tipsReloadsSeen, 1u);
    EXPECT_EQ(renewalsSeen, 1u);
}

// The screen that says how the renewal after an exchange or a binding went waits for it through
// the request, from its success handler on: told once it has ended, or at once when it has, and
// told "not renewed" when nobody is signed in to renew.
TEST_F(PostAftermathTest, TheRenewalAfterAnExchangeOrABindingTellsWhoWaitsHowItEnded)
{
    struct Case {
        const char* name;
        bool signedIn;
        // Empty when no renewal is expected to be sent, so no answer is scripted for one.
        std::optional<Answer> renewal;
        std::optional<bool> renewed;
    };
    // The third case gets "ok" for the exchange and the binding although nobody is signed in. No
    // renewal can run, yet those who wait must still be told false and not be left waiting.
    const Case cases[] = {
        { "renewed", true, Answer::json(R"({"result":"ok","user_id":"1001","coin":60})"), true },
        { "renewal failed", true, Answer::failure(kit::URLError::TimedOut), false },
        { "nobody to renew", false, std::nullopt, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.signedIn)
            logIn();
        if (c.renewal)
            transport->on("v1/user?", *c.renewal);
        transport->on("app/exchange_product", Answer::json(Ok));
        transport->on("user/bind_mobile", Answer::json(Ok));
        // Empty entries keep "not told" apart from "told false", which the last two cases need:
        // with plain bools a callback that did not run would pass there.
        std::vector<std::optional<bool>> told(2);
        auto exchange = std::make_shared<ReqExchangeProduct>();
        // Waiting starts inside the success handler, the earliest point at which a screen knows
        // that the exchange went through. The callback writes to a local of this round, so
        // settle() has to finish before the round ends.
        exchange->request([&told, exchange](const std::shared_ptr<kit::HttpOperation>&) { exchange->whenSessionRenewed([&told](bool renewed) { told[0] = renewed; }); }, nullptr);
        auto binding = std::make_shared<ReqBandMobile>();
        // Without these two the request would only ask for a code, and there would be no renewal
        // to wait for.
        binding->setVerifyCode("123456");
        binding->setPassword("secret");
        binding->request([&told, binding](const std::shared_ptr<kit::HttpOperation>&) { binding->whenSessionRenewed([&told](bool renewed) { told[1] = renewed; }); }, nullptr);
        settle();
        EXPECT_EQ(told[0], c.renewed);
        EXPECT_EQ(told[1], c.renewed);
        std::optional<bool> late;
        // Asks again after the renewal has ended. There is no settle() before the check, so the
        // callback has to run within this call, with the result kept from before.
        exchange->whenSessionRenewed([&late](bool renewed) { late = renewed; });
        EXPECT_EQ(late, c.renewed) << "asked after the end";
    }
}

}
