// Every operation the client has is one the stand-in answers, under the same API version.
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
#include "service/requests/ReqMyCommendMessageList.h"
#include "service/requests/ReqMyFollowerNews.h"
#include "service/requests/ReqMyNotificationMessageList.h"
#include "service/requests/ReqMyPostRecommendList.h"
#include "service/requests/ReqNewsBlock.h"
#include "service/requests/ReqNewsComments.h"
#include "service/requests/ReqNewsReport.h"
#include "service/requests/ReqPostNewsComment.h"
#include "service/requests/ReqPostRaceComment.h"
#include "service/requests/ReqPrefessionalRankList.h"
#include "service/requests/ReqQianDao.h"
#include "service/requests/ReqRaceBuyAnalysis.h"
#include "service/requests/ReqRaceComments.h"
#include "service/requests/ReqRaceDetail.h"
#include "service/requests/ReqRaceRecommendList.h"
#include "service/requests/ReqRaces.h"
#include "service/requests/ReqRefreshUser.h"
#include "service/requests/ReqRegister.h"
#include "service/requests/ReqResetPassword.h"
#include "service/requests/ReqResetPasswordGetVerifyCode.h"
#include "service/requests/ReqRevokeToken.h"
#include "service/requests/ReqSubmitNews.h"
#include "service/requests/ReqSubmitRecommend.h"
#include "service/requests/ReqTeamSearch.h"
#include "service/requests/ReqUnFollowUser.h"
#include "service/requests/ReqUnfavRace.h"
#include "service/requests/ReqUploadImage.h"
#include "service/requests/ReqUser.h"
#include "service/requests/ReqUserFavedList.h"
#include "service/requests/ReqUserFollowedList.h"
#include "service/requests/ReqUserFollowerList.h"
#include "service/requests/ReqUserNews.h"
#include "service/requests/ReqUserRecommendList.h"
#include "service/requests/ReqUserSettings.h"
#include "service/requests/ReqUserTransactions.h"
#include "service/requests/ReqWealthRankList.h"
#include "service/requests/ReqYoukeLogin.h"
#include "standin/Server.h"
#include "standin/Services.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Turns a request type into a factory that takes no arguments, so that unrelated classes can stand
// in one array. Each type given must be default-constructible, and its shared pointer must convert
// to one of BaseRequestion, or the lambda doesn't fit the function type.
template<typename Request>
std::function<std::shared_ptr<BaseRequestion>()> make()
{
    // A new object is made on each call; the factory itself captures nothing and holds no request.
    return [] { return std::make_shared<Request>(); };
}

// Walks a hand-kept list of request types, builds each one and looks up its version and method in
// the server's operation table. Only the registration is checked: no handler of a listed operation
// is run. A new request class is covered only once it has its include and its own line in the
// array, since nothing here finds classes by itself.
TEST(StandinOperations, EveryClientOperationIsRegisteredUnderItsVersion)
{
    standin::ServerOptions options;
    options.quiet = true;
    // The clock starts at a fixed time, so the outcome doesn't hang on the day the test is run.
    standin::Server server(options, standin::Clock::stepped(1797040800));
    // The services have to be added before the dispatch below, because that first call is what
    // makes them register their operations.
    standin::Services::addAll(server);
    // Registration happens on the first call.
    standin::Call none;
    // The answer to this call is thrown away. It is made only for its side effect, and without it
    // the lookups in the loop would run before registration.
    none.version = "v1";
    none.path = "nothing";
    server.dispatch(none);

    // The array holds factories rather than requests, so building the list constructs no request.
    // Its length follows from the initialiser, and the order of the lines has no effect on the
    // result.
    const std::function<std::shared_ptr<BaseRequestion>()> requests[] = {
        make<ReqBandEmail>(),
        make<ReqBandMobile>(),
        make<ReqBuyRecommend>(),
        make<ReqCanChargeRecommend>(),
        make<ReqChangePassword>(),
        make<ReqChangeUserName>(),
        make<ReqClearBadge>(),
        make<ReqClearLastVisitTime>(),
        make<ReqCountry>(),
        make<ReqDeleteNews>(),
        make<ReqDiary>(),
        make<ReqExchangeProduct>(),
        make<ReqFavRace>(),
        make<ReqFeedback>(),
        make<ReqFollowUser>(),
        make<ReqGetVerifyCode>(),
        make<ReqHotNews>(),
        make<ReqHotRaces>(),
        make<ReqLeagues>(),
        make<ReqLiveBroadcast>(),
        make<ReqLogin>(),
        make<ReqLogout>(),
        make<ReqLoserRankList>(),
        make<ReqMyBuyRecommendList>(),
        make<ReqMyCommendMessageList>(),
        make<ReqMyFollowerNews>(),
        make<ReqMyNotificationMessageList>(),
        make<ReqMyPostRecommendList>(),
        make<ReqNewsBlock>(),
        make<ReqNewsComments>(),
        make<ReqNewsReport>(),
        make<ReqPostNewsComment>(),
        make<ReqPostRaceComment>(),
        make<ReqPrefessionalRankList>(),
        make<ReqQianDao>(),
        make<ReqRaceBuyAnalysis>(),
        make<ReqRaceComments>(),
        make<ReqRaceDetail>(),
        make<ReqRaceRecommendList>(),
        make<ReqRaces>(),
        make<ReqRefreshUser>(),
        make<ReqRegister>(),
        make<ReqResetPassword>(),
        make<ReqResetPasswordGetVerifyCode>(),
        make<ReqRevokeToken>(),
        make<ReqSubmitNews>(),
        make<ReqSubmitRecommend>(),
        make<ReqTeamSearch>(),
        make<ReqUnFollowUser>(),
        make<ReqUnfavRace>(),
        make<ReqUploadImage>(),
        make<ReqUser>(),
        make<ReqUserFavedList>(),
        make<ReqUserFollowedList>(),
        make<ReqUserFollowerList>(),
        make<ReqUserNews>(),
        make<ReqUserRecommendList>(),
        make<ReqUserSettings>(),
        make<ReqUserTransactions>(),
        make<ReqWealthRankList>(),
        make<ReqYoukeLogin>(),
    };
    // A failed ASSERT in this loop leaves the whole test, so the requests after it go unchecked,
    // while a failed EXPECT lets the loop go on.
    for (const auto& makeRequest : requests) {
        // The request lives for one pass of the loop, and its shared pointer frees it before the
        // next is built.
        auto request = makeRequest();
        // The method is dereferenced below, so it has to be present first.
        ASSERT_TRUE(request->method());
        std::string version = request->apiVersion();
        // The client's version carries a trailing slash and the server's key doesn't: "v1/" must
        // become "v1". Checking the last character first keeps a version without the slash from
        // losing its digit, as "v1" would turn into "v".
        ASSERT_EQ(version.back(), '/');
        version.pop_back();
        // Being an EXPECT, this lets one run name every unregistered operation it reaches, each as
        // version, slash and method.
        EXPECT_TRUE(server.operations().find(version, *request->method())) << version << "/" << *request->method();
    }
}

} // namespace
