// Every server operation on the wire: its fields set → the HTTP method, the path with its API
// version and the parameters in their wire order ("request_time" masked).
#include "kit/base/Date.h"
#include "service/NetworkManager.h"
#include "service/requests/ReqBandEmail.h"
#include "service/requests/ReqBandMobile.h"
#include "service/requests/ReqBuyRecommend.h"
#include "service/requests/ReqCanChargeRecommend.h"
#include "service/requests/ReqChangePassword.h"
#include "service/requests/ReqChangeUserName.h"
#include "service/requests/ReqClearBadge.h"
#include "service/requests/ReqClearLastVisitTime.h"
#include "service/requests/ReqCountry.h"
#include "service/requests/ReqDeleteNews.h"
#include "service/requests/ReqDiary.h"
#include "service/requests/ReqExchangeProduct.h"
#include "service/requests/ReqFavRace.h"
#include "service/requests/ReqFeedback.h"
#include "service/requests/ReqFollowUser.h"
#include "service/requests/ReqGetVerifyCode.h"
#include "service/requests/ReqHotNews.h"
#include "service/requests/ReqHotRaces.h"
#include "service/requests/ReqLeagues.h"
#include "service/requests/ReqLiveBroadcast.h"
#include "service/requests/ReqLogin.h"
#include "service/requests/ReqLogout.h"
#include "service/requests/ReqLoserRankList.h"
#include "service/requests/ReqMyBuyRecommendList.h"
#include "service/requests/ReqMyFollowerNews.h"
#include "service/requests/ReqMyNotificationMessageList.h"
#include "service/requests/ReqNewsComments.h"
#include "service/requests/ReqNewsReport.h"
#include "service/requests/ReqPostNewsComment.h"
#include "service/requests/ReqPostRaceComment.h"
#include "service/requests/ReqQianDao.h"
#include "service/requests/ReqRaceBuyAnalysis.h"
#include "service/requests/ReqRaceComments.h"
#include "service/requests/ReqRaceDetail.h"
#include "service/requests/ReqRaceRecommendList.h"
#include "service/requests/ReqRaces.h"
#include "service/requests/ReqRegister.h"
#include "service/requests/ReqResetPassword.h"
#include "service/requests/ReqSubmitNews.h"
#include "service/requests/ReqSubmitRecommend.h"
#include "service/requests/ReqTeamSearch.h"
#include "service/requests/ReqUnFollowUser.h"
#include "service/requests/ReqUnfavRace.h"
#include "service/requests/ReqUser.h"
#include "service/requests/ReqUserFavedList.h"
#include "service/requests/ReqUserFollowerList.h"
#include "service/requests/ReqUserNews.h"
#include "service/requests/ReqUserRecommendList.h"
#include "service/requests/ReqUserSettings.h"
#include "service/requests/ReqUserTransactions.h"
#include "service/requests/ReqWealthRankList.h"
#include "tests/service/requests/OperationWire.h"

namespace {

using servicetest::Wire;

// Makes an operation of type T and lets `set` fill its fields.
template<typename T>
std::function<std::shared_ptr<StandardRequestion>()> make(std::function<void(T&)> set = nullptr)
{
    // The setter is captured by value, so a table row keeps it for as long as the table lives. A
    // new request is built at each call and converted to the base pointer on return; with no
    // setter its fields stay at their defaults, which is how the rows check what is sent when
    // nothing was set.
    return [set] {
        auto request = std::make_shared<T>();
        if (set)
            set(*request);
        return request;
    };
}

struct Case {
    const char* name;
    // A function and not a ready request, so that the request is made inside the test, after SetUp
    // has put the clock, the answer and the session in place.
    std::function<std::shared_ptr<StandardRequestion>()> make;
    // Method, path with version, and the parameter string after masking. The parameters are
    // compared as one text, so order and percent-encoding count as well as the values.
    Wire expected;
};

// 14 Nov 2023 16:30 UTC, already the 15th in Shanghai.
constexpr double LateEveningUTC = 1699979400;

// Rows are grouped by area, and the expected parameters stand in order of their names, with
// "request_time" and "token" sorted in among the operation's own. Several rows fix which field
// wins when more than one is set: last over a date, a league over a team, and for leagues
// important, then country, then continent, then the search word. Others fix the difference between
// unset and empty: a news post with an empty text sends "text=", one without a text sends no such
// key.
const std::vector<Case>& cases()
{
    // Built once, at the first call, and kept for the rest of the process. The values lean on
    // SetUp: the token is T0, and the login's nonce 1700000001 is the clock's 1700000000.2 rounded
    // up. The paged lists send per_page=30 unless a row sets another count, and a page just when
    // one was set. Text goes out as percent-encoded UTF-8, a blank as %20.
    static const std::vector<Case> all {
        // Account.
        { "login", make<ReqLogin>([](auto& r) { r.setAccount("kx fan"); r.setPassword("secret"); }),
            { "GET", "v1/user/login", "nonce=1700000001&pass=c3d729729a9d00836f1087f39e6f3d8e&request_time=*&token=T0&user=kx%20fan" } },
        { "sign-up code", make<ReqGetVerifyCode>([](auto& r) { r.setMobile("13800000000"); }),
            { "GET", "v2/user/signup", "mobile=13800000000&request_time=*&token=T0" } },
        { "register", make<ReqRegister>([](auto& r) { r.setMobile("138"); r.setVerifyCode("4321"); r.setPassword("secret"); r.setUsername("fan"); }),
            { "GET", "v2/user/signup", "code=4321&mobile=138&password=H9FEoc6kwUocnCpvMNiDZa%3D%3D&request_time=*&token=T0&username=fan" } },
        { "register the guest", make<ReqRegister>([](auto& r) { r.setMobile("138"); r.setVerifyCode("4321"); r.setPassword("secret"); r.setUsername("fan"); r.setUuid("U-1"); }),
            { "GET", "v2/user/signup", "code=4321&mobile=138&password=H9FEoc6kwUocnCpvMNiDZa%3D%3D&request_time=*&token=T0&username=fan&uuid=U-1" } },
        { "reset code", make<ReqResetPasswordGetVerifyCode>([](auto& r) { r.setMobile("138"); }),
            { "GET", "v1/user/reset_password", "mobile=138&request_time=*&token=T0" } },
        { "reset password", make<ReqResetPassword>([](auto& r) { r.setMobile("138"); r.setVerifyCode("11"); r.setPassword("newpass123"); }),
            { "GET", "v1/user/reset_password", "code=11&mobile=138&password=86lZS27Rub3oj09Ws9jPtl%3D%3D&request_time=*&token=T0" } },
        { "change password", make<ReqChangePassword>([](auto& r) { r.setOldPassword("old-pass"); r.setNPassword("newpass123"); }),
            { "GET", "v1/user/change_password", "new_password=86lZS27Rub3oj09Ws9jPtl%3D%3D&old_password=Bnj5R5r1i1X1le9OPJlD%2FQ%3D%3D&request_time=*&token=T0" } },
        { "bind mobile: ask for the code", make<ReqBandMobile>([](auto& r) { r.setMobile("139"); }),
            { "GET", "v1/user/bind_mobile", "mobile=139&request_time=*&token=T0" } },
        { "bind mobile", make<ReqBandMobile>([](auto& r) { r.setMobile("139"); r.setVerifyCode("22"); r.setPassword("secret"); }),
            { "GET", "v1/user/bind_mobile", "code=22&mobile=139&password=H9FEoc6kwUocnCpvMNiDZa%3D%3D&request_time=*&token=T0" } },
        { "bind e-mail: ask for the code", make<ReqBandEmail>([](auto& r) { r.setEmail("a@b.cn"); }),
            { "GET", "v1/user/change_email", "email=a%40b.cn&request_time=*&token=T0" } },
        { "bind e-mail", make<ReqBandEmail>([](auto& r) { r.setEmail("a@b.cn"); r.setVerifyCode("33"); r.setPassword("secret"); }),
            { "GET", "v1/user/change_email", "code=33&email=a%40b.cn&password=H9FEoc6kwUocnCpvMNiDZa%3D%3D&request_time=*&token=T0" } },
        { "logout without a device token", make<ReqLogout>(),
            { "GET", "v1/user/logout", "device_id=&request_time=*&token=T0" } },
        { "settings: pushes for favourites only", make<ReqUserSettings>([](auto& r) { r.setIsPushOnFav(true); }),
            { "GET", "v1/user/settings", "push_on_fav=1&request_time=*&token=T0" } },
        { "settings: pushes for all", make<ReqUserSettings>(),
            { "GET", "v1/user/settings", "push_on_fav=0&request_time=*&token=T0" } },
        { "check-in", make<ReqQianDao>(), { "GET", "v1/user/qiandao", "request_time=*&token=T0" } },
        { "feedback", make<ReqFeedback>([](auto& r) { r.setContent("好 & ok"); }),
            { "POST", "v1/user/feedback", "content=%E5%A5%BD%20%26%20ok&request_time=*&token=T0" } },
        { "rename", make<ReqChangeUserName>([](auto& r) { r.setUserName("new name"); }),
            { "GET", "v1/user/change_username", "request_time=*&token=T0&username=new%20name" } },

        // Matches and the data centre.
        { "live feed, full load", make<ReqLiveBroadcast>(), { "GET", "v3/score", "mt=0&request_time=*&token=T0" } },
        { "live feed, update", make<ReqLiveBroadcast>([](auto& r) { r.setMt("1699999990.5"); }),
            { "GET", "v3/score", "mt=1699999990.5&request_time=*&token=T0" } },
        { "match detail", make<ReqRaceDetail>([](auto& r) { r.setRaceId("77"); }),
            { "GET", "v3/race/view", "race_id=77&request_time=*&token=T0" } },
        { "day: last wins over a date", make<ReqDiary>([](auto& r) { r.setLast(true); r.setDate(kit::Date::fromSeconds(LateEveningUTC)); }),
            { "GET", "v3/diary", "last=1&per_page=30&request_time=*&token=T0" } },
        { "day: a date", make<ReqDiary>([](auto& r) { r.setDate(kit::Date::fromSeconds(LateEveningUTC)); r.setPageNumber(1); }),
            { "GET", "v3/diary", "day=20231114&page=1&per_page=30&request_time=*&token=T0" } },
        { "day: neither", make<ReqDiary>(), { "GET", "v3/diary", "per_page=30&request_time=*&token=T0" } },
        { "races: a league wins over a team", make<ReqRaces>([](auto& r) { r.setLeagueId("5"); r.setTeamId("9"); r.setPerPageCount(100); r.setPageNumber(2); }),
            { "GET", "v1/race", "league_id=5&page=2&per_page=100&request_time=*&token=T0" } },
        { "races of a team", make<ReqRaces>([](auto& r) { r.setTeamId("9"); }),
            { "GET", "v1/race", "per_page=30&request_time=*&team_id=9&token=T0" } },
        { "hot matches", make<ReqHotRaces>(), { "GET", "v1/race/explore", "request_time=*&token=T0" } },
        { "favourite", make<ReqFavRace>([](auto& r) { r.setRaceId("77"); }),
            { "GET", "v1/race/fav", "race_id=77&request_time=*&token=T0" } },
        { "favourite without a match", make<ReqFavRace>(), { "GET", "v1/race/fav", "request_time=*&token=T0" } },
        { "unfavourite", make<ReqUnfavRace>([](auto& r) { r.setRaceId("77"); }),
            { "GET", "v1/race/unfav", "race_id=77&request_time=*&token=T0" } },
        { "buy an analysis", make<ReqRaceBuyAnalysis>([](auto& r) { r.setRaceId("77"); }),
            { "GET", "v1/race/buy", "race_id=77&request_time=*&token=T0" } },
        { "countries of a continent", make<ReqCountry>([](auto& r) { r.setContinent("3"); r.setPerPageCount(1000); }),
            { "GET", "v1/country", "continent_id=3&per_page=1000&request_time=*&token=T0" } },
        { "countries", make<ReqCountry>(), { "GET", "v1/country", "per_page=30&request_time=*&token=T0" } },
        { "leagues: important wins", make<ReqLeagues>([](auto& r) { r.setImportant(true); r.setCountry("8"); }),
            { "GET", "v1/league", "important=1&per_page=30&request_time=*&token=T0" } },
        { "leagues: a country wins over a continent", make<ReqLeagues>([](auto& r) { r.setCountry("8"); r.setContinent("3"); r.setSearchKeyword("x"); }),
            { "GET", "v1/league", "country_id=8&per_page=30&request_time=*&token=T0" } },
        { "leagues of a continent", make<ReqLeagues>([](auto& r) { r.setContinent("3"); r.setSearchKeyword("x"); }),
            { "GET", "v1/league", "continent_id=3&per_page=30&request_time=*&token=T0" } },
        { "league search", make<ReqLeagues>([](auto& r) { r.setSearchKeyword("岚超"); }),
            { "GET", "v1/league", "per_page=30&request_time=*&search=%E5%B2%9A%E8%B6%85&token=T0" } },
        { "leagues", make<ReqLeagues>(), { "GET", "v1/league", "per_page=30&request_time=*&token=T0" } },
        { "team search", make<ReqTeamSearch>([](auto& r) { r.setKeyword(""); }),
            { "GET", "v1/team/search", "name=&per_page=30&request_time=*&token=T0" } },
        { "favourite matches", make<ReqUserFavedList>(), { "GET", "v1/user/fav", "per_page=30&request_time=*&token=T0" } },
        { "clear the badge", make<ReqClearBadge>(), { "GET", "v1/app/clear_badge", "request_time=*&token=T0" } },
        { "clear the last visit", make<ReqClearLastVisitTime>(), { "GET", "v1/app/clear_app_last_visit", "request_time=*&token=T0" } },

        // News posts and comments.
        { "hot news", make<ReqHotNews>([](auto& r) { r.setPageNumber(1); }),
            { "GET", "v1/dongtai/hot", "page=1&per_page=30&request_time=*&token=T0" } },
        { "followed users' news", make<ReqMyFollowerNews>(), { "GET", "v1/dongtai/explore", "per_page=30&request_time=*&token=T0" } },
        { "a user's news", make<ReqUserNews>([](auto& r) { r.setUserId("42"); }),
            { "GET", "v1/user/dongtai", "per_page=30&request_time=*&token=T0&user_id=42" } },
        { "news post without photos or text", make<ReqSubmitNews>([](auto& r) { r.setTitle("标题"); }),
            { "POST", "v1/dongtai/post", "photo_cnt=0&request_time=*&title=%E6%A0%87%E9%A2%98&token=T0" } },
        { "news post with an empty text", make<ReqSubmitNews>([](auto& r) { r.setDetail(""); }),
            { "POST", "v1/dongtai/post", "photo_cnt=0&request_time=*&text=&token=T0" } },
        { "delete a post", make<ReqDeleteNews>([](auto& r) { r.setNewsId("12"); }),
            { "GET", "v1/dongtai/delete", "dongtai_id=12&request_time=*&token=T0" } },
        { "block a post", make<ReqNewsBlock>([](auto& r) { r.setNewsId("12"); }),
            { "GET", "v1/dongtai/block", "dongtai_id=12&request_time=*&token=T0" } },
        { "report a post", make<ReqNewsReport>([](auto& r) { r.setNewsId("12"); }),
            { "GET", "v1/dongtai/report", "dongtai_id=12&request_time=*&token=T0" } },
        { "comments on a post", make<ReqNewsComments>([](auto& r) { r.setNewsId("12"); }),
            { "GET", "v1/dongtai/comment", "dongtai_id=12&per_page=30&request_time=*&token=T0" } },
        { "comment on a post", make<ReqPostNewsComment>([](auto& r) { r.setNewsId("12"); r.setComment("好!"); }),
            { "POST", "v1/dongtai/comment", "comment=%E5%A5%BD%21&dongtai_id=12&request_time=*&token=T0" } },
        { "reply on a post", make<ReqPostNewsComment>([](auto& r) { r.setNewsId("12"); r.setComment("+1"); r.setReplyToId("3"); }),
            { "POST", "v1/dongtai/comment", "comment=%2B1&dongtai_id=12&reply_to=3&request_time=*&token=T0" } },
        { "comments on a match", make<ReqRaceComments>([](auto& r) { r.setRaceId("77"); r.setPageNumber(3); }),
            { "GET", "v1/race/comment", "page=3&per_page=30&race_id=77&request_time=*&token=T0" } },
        { "comment on a match", make<ReqPostRaceComment>([](auto& r) { r.setRaceId("77"); r.setComment(""); }),
            { "POST", "v1/race/comment", "comment=&race_id=77&request_time=*&token=T0" } },
        { "reply on a match", make<ReqPostRaceComment>([](auto& r) { r.setRaceId("77"); r.setComment("c"); r.setReplyToId("4"); }),
            { "POST", "v1/race/comment", "comment=c&race_id=77&reply_to=4&request_time=*&token=T0" } },

        // Users and follows.
        { "a user", make<ReqUser>([](auto& r) { r.setUserId("42"); }), { "GET", "v1/user/info", "request_time=*&token=T0&user_id=42" } },
        { "follow", make<ReqFollowUser>([](auto& r) { r.setUserId("42"); }), { "GET", "v1/user/follow", "follow_id=42&request_time=*&token=T0" } },
        { "unfollow", make<ReqUnFollowUser>([](auto& r) { r.setUserId("42"); }), { "GET", "v1/user/unfollow", "follow_id=42&request_time=*&token=T0" } },
        { "followed users", make<ReqUserFollowedList>([](auto& r) { r.setUserId("42"); }),
            { "GET", "v1/user/following", "per_page=30&request_time=*&token=T0&user_id=42" } },
        { "followers", make<ReqUserFollowerList>([](auto& r) { r.setUserId("42"); }),
            { "GET", "v1/user/followers", "per_page=30&request_time=*&token=T0&user_id=42" } },

        // Tips.
        { "tips of a match", make<ReqRaceRecommendList>([](auto& r) { r.setRaceId("77"); }),
            { "GET", "v1/jingcai/list", "per_page=30&race_id=77&request_time=*&token=T0" } },
        { "my posted tips", make<ReqMyPostRecommendList>(), { "GET", "v1/user/jingcai", "per_page=30&request_time=*&token=T0" } },
        { "a user's tips", make<ReqUserRecommendList>([](auto& r) { r.setUserId("42"); }),
            { "GET", "v1/user/jingcai", "per_page=30&request_time=*&token=T0&user_id=42" } },
        { "my bought tips", make<ReqMyBuyRecommendList>(), { "GET", "v1/user/jingcai/buy_list", "per_page=30&request_time=*&token=T0" } },
        { "a free tip", make<ReqSubmitRecommend>([](auto& r) {
             // The line "-0.5,-1" is one value, so its comma must arrive as %2C.
             r.setRaceId("77"); r.setType("rangfen"); r.setYazhu("gt"); r.setPankouData("-0.5,-1"); r.setSpData("1.92");
             // A free tip sends shoufei=0 and leaves out the price although one was set here; the
             // next row, with the same price and the flag left alone, sends shoufei=1 and
             // shoufei_coin=20.
             r.setYazhuCoin("100"); r.setIsChargeFree(true); r.setChargeCoin("20"); r.setReason("稳"); }),
            { "POST", "v1/jingcai/post", "pankou=-0.5%2C-1&peilv=1.92&race_id=77&reason=%E7%A8%B3&request_time=*&shoufei=0&token=T0&type=rangfen&yazhu=gt&yazhu_coin=100" } },
        { "a tip with a price", make<ReqSubmitRecommend>([](auto& r) { r.setRaceId("77"); r.setType("win_lose"); r.setChargeCoin("20"); }),
            { "POST", "v1/jingcai/post", "race_id=77&request_time=*&shoufei=1&shoufei_coin=20&token=T0&type=win_lose" } },
        { "buy a tip", make<ReqBuyRecommend>([](auto& r) { r.setRecommendId("501"); }),
            { "GET", "v1/jingcai/buy", "jingcai_id=501&request_time=*&token=T0" } },
        { "may put a price", make<ReqCanChargeRecommend>(), { "GET", "v1/jingcai/can_shoufei", "request_time=*&token=T0" } },

        // Rankings.
        { "professionals of the week", make<ReqPrefessionalRankList>([](auto& r) { r.setPerPageCount(100); }),
            { "GET", "v1/paihang/zhuanjia", "per_page=100&request_time=*&token=T0&week=1" } },
        { "professionals of the month", make<ReqPrefessionalRankList>([](auto& r) { r.setIndex(1); }),
            { "GET", "v1/paihang/zhuanjia", "month=1&per_page=30&request_time=*&token=T0" } },
        { "professionals of the quarter", make<ReqPrefessionalRankList>([](auto& r) { r.setIndex(2); }),
            { "GET", "v1/paihang/zhuanjia", "per_page=30&quarter=1&request_time=*&token=T0" } },
        { "a period out of range asks for the week", make<ReqPrefessionalRankList>([](auto& r) { r.setIndex(-1); }),
            { "GET", "v1/paihang/zhuanjia", "per_page=30&request_time=*&token=T0&week=1" } },
        { "losers of the quarter", make<ReqLoserRankList>([](auto& r) { r.setIndex(2); }),
            { "GET", "v1/paihang/mingdeng", "per_page=30&quarter=1&request_time=*&token=T0" } },
        { "wealth", make<ReqWealthRankList>(), { "GET", "v1/paihang/caifu", "per_page=30&request_time=*&token=T0" } },

        // Messages, coins and the coin mall.
        { "replies to my comments", make<ReqMyCommendMessageList>(),
            { "GET", "v1/user/notification/comment", "per_page=30&request_time=*&token=T0" } },
        { "notifications", make<ReqMyNotificationMessageList>(), { "GET", "v1/user/notification", "per_page=30&request_time=*&token=T0" } },
        { "transactions", make<ReqUserTransactions>(), { "GET", "v1/user/transaction", "per_page=30&request_time=*&token=T0" } },
        { "exchange a product", make<ReqExchangeProduct>([](auto& r) { r.setProductId("p9"); }),
            { "GET", "v1/app/exchange_product", "product_id=p9&request_time=*&token=T0" } },
    };
    // The static vector outlives the caller, so a reference is enough.
    return all;
}

// Runs requests against a scripted transport and a clock set by hand. The time, the session and
// the default answer come from SetUp; send() then makes one request and reads back the first call
// it caused, in the form the table uses. Tests that need another time, session or zone change it
// in their own body before sending.
class OperationParametersTest : public servicetest::RequestTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the transport and the clock used below belong to the
        // base class.
        RequestTest::SetUp();
        // A default answer for the calls: the checks look at what was sent, not at what came back.
        transport->setDefaultAnswer(kit::ScriptedTransport::Answer::json(R"({"result":"ok"})"));
        // The fraction matters: with .2 the next whole second, 1700000001, differs from the one
        // reached by cutting off, so rounding up and rounding down cannot be confused.
        clock->set(1700000000.2);
        logIn();
    }

    // Gives the wire form of the first call that the request causes, or the method "no call" when
    // there was none.
    Wire send(const std::shared_ptr<StandardRequestion>& request)
    {
        // Earlier calls stay in the transport's record, so the count before sending is the index
        // of the next one.
        size_t before = transport->callCount();
        RequestTestRoute::request(*request, nullptr, nullptr);
        // The count is looked at after settling, so a call that does not go out at once is still
        // seen.
        settle();
        // The call itself; a posted tip's session renewal comes after it.
        if (transport->callCount() <= before)
            return { "no call", "", "" };
        // Using the remembered index and not the last call keeps the result right when one request
        // leads to more calls. Without the check above, an operation that sent nothing would ask
        // for a call that does not exist instead of failing with a readable mismatch.
        return servicetest::wireOf(transport->call(before));
    }
};

TEST_F(OperationParametersTest, EveryOperationSendsItsPathVersionAndParameters)
{
    for (auto& c : cases()) {
        // The rows share one check below, so the name is what tells which row failed.
        SCOPED_TRACE(c.name);
        // Each case starts logged in with token T0: logins and logouts replace the session.
        logIn();
        // The request is made here, after the login of its own row, and used once.
        EXPECT_EQ(send(c.make()), c.expected);
    }
}

TEST_F(OperationParametersTest, LoggedOutCallsCarryNoToken)
{
    // Replaces the session that SetUp opened. With none, the token key is absent altogether and
    // not sent empty, unlike the device_id of a logout.
    NetworkManager::manager().setSession(nullptr);
    auto request = std::make_shared<ReqRaceDetail>();
    request->setRaceId("77");
    // The extra parentheses are needed: the preprocessor does not see braces as a group and would
    // split the macro's arguments at their commas.
    EXPECT_EQ(send(request), (Wire { "GET", "v3/race/view", "race_id=77&request_time=*" }));
}

TEST_F(OperationParametersTest, TheLogoutNamesThePushToken)
{
    // The same operation in the table, with no device token set, sends "device_id=" with nothing
    // after it; here the value must take that place.
    NetworkManager::manager().setDeviceToken("0a1b2c");
    EXPECT_EQ(send(std::make_shared<ReqLogout>()), (Wire { "GET", "v1/user/logout", "device_id=0a1b2c&request_time=*&token=T0" }));
}

TEST_F(OperationParametersTest, TheLoginDigestIsBoundToTheNextWholeSecond)
{
    // One request object is sent at several moments, so a change of digest comes from the time and
    // not from another account or password.
    auto login = std::make_shared<ReqLogin>();
    login->setAccount("kx");
    login->setPassword("secret");
    // Sets the clock, sends the login and returns nonce and digest from the wire, after checking
    // that the digest is the one passDigest() makes from the same password and the nonce sent
    // beside it. That ties the two parameters together for whichever time is tried.
    auto passAt = [&](double time) {
        clock->set(time);
        auto wire = send(login);
        auto nonce = servicetest::parameterValue(wire.parameters, "nonce");
        auto pass = servicetest::parameterValue(wire.parameters, "pass");
        // The nonce is turned from text into the integer that passDigest() takes; std::stoll
        // throws if the text does not start with a number.
        EXPECT_EQ(pass, ReqLogin::passDigest("secret", std::stoll(nonce)));
        return std::make_pair(nonce, pass);
    };
    auto early = passAt(1700000000.2);
    // 1700000000.2 and 1700000000.9 both round up to 1700000001, and 1700000001.0 stays there
    // because it is whole already. 1700000001.5 goes on to 1700000002 and must give another
    // digest.
    EXPECT_EQ(early.first, "1700000001");
    EXPECT_EQ(passAt(1700000000.9), early) << "the same whole second";
    EXPECT_EQ(passAt(1700000001.0).first, "1700000001") << "an exact second is its own";
    EXPECT_NE(passAt(1700000001.5).second, early.second);
    // The trailing & belongs to the pattern: it shows that the value ends after .5. The time is
    // looked for in the URL itself because the wire form masks it.
    EXPECT_NE(transport->lastCall().url().find("request_time=1700000001.5&"), std::string::npos) << "the moment unrounded";
}

// A clock that moves on by `step` each time it is read, as a real one does between two reads.
class SteppingClock final : public kit::Clock {
public:
    // The first read returns start itself; the step is added after each read.
    SteppingClock(double start, double step)
        : m_next(start)
        , m_step(step)
    {
    }
    // Reading has a side effect here, so two reads in the code under test give two different
    // times. The method is const to match the interface, which is why the next value is mutable.
    double now() const override
    {
        double now = m_next;
        m_next += m_step;
        return now;
    }

private:
    mutable double m_next;
    double m_step;
};

TEST_F(OperationParametersTest, TheLoginNonceIsTheRequestTimeRoundedUp)
{
    auto login = std::make_shared<ReqLogin>();
    // No account is set since the checks look at the time, the nonce and the digest.
    login->setPassword("secret");
    // The parameters are built just before a whole second, which the clock passes while they are.
    kit::Clock::setCurrent(std::make_shared<SteppingClock>(1700000000.9995, 0.001));
    // Calls parameters() directly, without sending, so the clock is read by the code that builds
    // them. The first read gives 1700000000.9995 and a second would give 1700000001.0005, which
    // rounds up to 1700000002. A nonce of 1700000001 beside the first time therefore shows that
    // both come from the same read.
    auto parameters = login->parameters();
    // The usual clock goes back before the first ASSERT, since a failed ASSERT leaves the test at
    // once and would skip a later restore.
    kit::Clock::setCurrent(clock);
    auto requestTime = parameters.objectForKey("request_time");
    ASSERT_TRUE(requestTime);
    // The fraction stays on the wire in full, while the nonce below is a whole second.
    EXPECT_EQ(ParamDictionary::wireText(*requestTime), "1700000000.9995");
    auto nonce = parameters.objectForKey("nonce");
    ASSERT_TRUE(nonce);
    EXPECT_EQ(ParamDictionary::wireText(*nonce), "1700000001");
    // The digest is compared with one made from the literal second, so it is tied to the expected
    // nonce and not to whatever nonce was sent.
    EXPECT_EQ(ParamDictionary::wireText(*parameters.objectForKey("pass")), ReqLogin::passDigest("secret", 1700000001));
}

TEST_F(OperationParametersTest, ADayIsTheDevicesCalendarDay)
{
    // In the table the same moment gives day=20231114 under the zone in force there; in Shanghai
    // it is already half past midnight on the next day, so the diary must ask for 20231115.
    kit::Calendar::setDefaultTimeZone("Asia/Shanghai");
    auto diary = std::make_shared<ReqDiary>();
    diary->setDate(kit::Date::fromSeconds(LateEveningUTC));
    EXPECT_EQ(servicetest::parameterValue(send(diary).parameters, "day"), "20231115");
}

}
