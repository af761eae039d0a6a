// What every operation hands its success handler: the model of its answer, typed, or the answer
// dictionary; and the calls that fail before anything is sent.
#include "kit/base/Base64.h"
#include "kit/base/Localization.h"
#include "kit/services/ImageDecoder.h"
#include "kit/services/PhotoAsset.h"
#include "kit/ui/Image.h"
#include "service/RequestionErrors.h"
#include "service/ServiceSettings.h"
#include "service/requests/ReqBandMobile.h"
#include "service/requests/ReqBuyRecommend.h"
#include "service/requests/ReqChangePassword.h"
#include "service/requests/ReqCountry.h"
#include "service/requests/ReqDiary.h"
#include "service/requests/ReqFavRace.h"
#include "service/requests/ReqFeedback.h"
#include "service/requests/ReqHotRaces.h"
#include "service/requests/ReqLeagues.h"
#include "service/requests/ReqLiveBroadcast.h"
#include "service/requests/ReqLogin.h"
#include "service/requests/ReqLoserRankList.h"
#include "service/requests/ReqMyBuyRecommendList.h"
#include "service/requests/ReqMyFollowerNews.h"
#include "service/requests/ReqMyNotificationMessageList.h"
#include "service/requests/ReqNewsComments.h"
#include "service/requests/ReqRaceBuyAnalysis.h"
#include "service/requests/ReqRaceComments.h"
#include "service/requests/ReqRaceDetail.h"
#include "service/requests/ReqRaceRecommendList.h"
#include "service/requests/ReqRaces.h"
#include "service/requests/ReqRegister.h"
#include "service/requests/ReqResetPassword.h"
#include "service/requests/ReqSubmitNews.h"
#include "service/requests/ReqTeamSearch.h"
#include "service/requests/ReqUser.h"
#include "service/requests/ReqUserFavedList.h"
#include "service/requests/ReqUserFollowerList.h"
#include "service/requests/ReqUserNews.h"
#include "service/requests/ReqUserRecommendList.h"
#include "service/requests/ReqUserTransactions.h"
#include "service/requests/ReqWealthRankList.h"
#include "tests/service/requests/OperationWire.h"

#include <nlohmann/json.hpp>

#include <regex>

namespace {

using kit::ScriptedTransport;
using servicetest::Outcome;

// The printable form of a result that must be a model of type T; "not a T" for anything else.
template<typename T>
std::string describeAs(const std::any& result)
{
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. The match is
    // on the exact stored type, so a result holding a shared_ptr to a base or derived class of T
    // also counts as a mismatch.
    auto* model = std::any_cast<std::shared_ptr<T>>(&result);
    if (!model)
        return "not the expected model";
    // A null model is a valid result and prints as "none", which keeps it apart from a result of
    // the wrong type. The row for a match detail without a match relies on this.
    return *model ? (*model)->description() : "none";
}

// One row of the table below. The model's type is hidden behind describe, so rows with different
// models fit in one vector, and make builds a fresh request only when the row is run. The texts
// are held as bare pointers, so they must outlive the row, as string literals do.
struct OperationResultsCase {
    const char* name;
    std::function<std::shared_ptr<StandardRequestion>()> make;
    const char* answer;
    std::function<std::string(const std::any&)> describe;
    const char* expected;
};

// Ties a request class to the model class its answer must produce. Naming the wrong Model still
// compiles; the row then fails with the "not the expected model" text.
template<typename Request, typename Model>
OperationResultsCase resultCase(const char* name, const char* answer, const char* expected)
{
    return { name, [] { return std::make_shared<Request>(); }, answer, describeAs<Model>, expected };
}

class OperationResultsTest : public servicetest::RequestTest {
protected:
    // Sends the request and waits until finish reports on the outcome, so callers can read the
    // result at once. The check is EXPECT because a fatal ASSERT cannot be used in a function that
    // returns a value; on a failed wait the caller still gets whatever was collected.
    Outcome send(const std::shared_ptr<StandardRequestion>& request)
    {
        Outcome out;
        out.send(*request);
        EXPECT_TRUE(finish(out));
        return out;
    }
};

TEST_F(OperationResultsTest, EachOperationBuildsItsModelFromTheWholeAnswer)
{
    // Expected texts name only some fields, so a field missing from the text matters as much as
    // one present: a balance sent as the text "80" must not show up, while the number 80 shows as
    // "80". Other rows pin conversions: a live status of 30 becomes "30'", a status of "-1" moves
    // the match to finishedRaces, an empty "ongoing" list adds no group, and a match in the
    // favourites list counts as faved even with is_faved 0.
    const std::vector<OperationResultsCase> cases {
        resultCase<ReqLiveBroadcast, ResLiveBroadcastData>("live feed",
            R"({"result":"ok","mt":"m2","rs":[{"id":"1","status":"-1"},{"id":"2","status":30}]})",
            "ResLiveBroadcastData{mt=\"m2\", races=[ResRaceLive{id=\"2\", status=\"30'\"}], finishedRaces=[ResRaceLive{id=\"1\", status=\"-1\"}]}"),
        resultCase<ReqRaceDetail, ResRaceDetailData>("match detail", R"({"result":"ok","race":{"id":"77"},"has_realtime":1})", "ResRaceDetailData{id=\"77\", hasLiveAnalysis=true}"),
        resultCase<ReqRaceDetail, ResRaceDetailData>("match detail without a match", R"({"result":"ok"})", "none"),
        resultCase<ReqDiary, ResDiaryData>("day", R"({"result":"ok","total":1,"races":[{"id":"1"}]})", "ResDiaryData{totalCount=1, races=[ResRace{id=\"1\"}]}"),
        resultCase<ReqRaces, ResRacesData>("races", R"({"result":"ok","total":1,"races":[{"id":"1"}]})", "ResRacesData{totalCount=1, races=[ResRace{id=\"1\"}]}"),
        resultCase<ReqHotRaces, ResHotRacesList>("hot matches", R"({"result":"ok","ongoing":[],"next":[{"id":"4"}]})", "ResHotRacesList{dataArray=[[ResRace{id=\"4\"}]]}"),
        resultCase<ReqCountry, ResCountryData>("countries", R"({"result":"ok","countries":[{"id":"3","name":"England"}]})", "ResCountryData{countries=[ResCountry{id=\"3\", name=\"England\"}]}"),
        resultCase<ReqLeagues, ResLeaguesData>("leagues", R"({"result":"ok","leagues":[{"id":"5","name":"EPL"}]})", "ResLeaguesData{leagues=[ResLeague{id=\"5\", name=\"EPL\"}]}"),
        resultCase<ReqTeamSearch, ResTeamsData>("teams", R"({"result":"ok","teams":[{"id":"9","name":"United"}]})", "ResTeamsData{teams=[ResTeam{id=\"9\", name=\"United\"}]}"),
        resultCase<ReqUserFavedList, ResMyFavedList>("favourites", R"({"result":"ok","races":[{"id":"1","is_faved":0}]})", "ResMyFavedList{races=[ResRace{id=\"1\", isFaved=true}]}"),
        resultCase<ReqMyFollowerNews, ResNewsList>("news", R"({"result":"ok","total":1,"dongtai":[{"id":"12"}]})", "ResNewsList{totalCount=1, news=[ResNews{id=\"12\"}]}"),
        resultCase<ReqNewsComments, ResNewsCommentsList>("news comments", R"({"result":"ok","comments":[{"id":"6","reply_to_comment":{"id":"5"}}]})", "ResNewsCommentsList{comments=[ResNewsComment{id=\"6\", replyToComment=ResNewsComment{id=\"5\"}}]}"),
        resultCase<ReqRaceComments, ResRaceCommentsList>("match comments", R"({"result":"ok","comments":[{"id":"6"}]})", "ResRaceCommentsList{comments=[ResRaceComment{id=\"6\"}]}"),
        resultCase<ReqUser, ResUser>("a user", R"({"result":"ok","user_id":"42","username":"fan","is_followed":1})", "ResUser{userId=\"42\", userName=\"fan\", isFollowed=true}"),
        resultCase<ReqUserFollowerList, ResUserCircleList>("followers", R"({"result":"ok","users":[{"user_id":"42"}]})", "ResUserCircleList{users=[ResUser{userId=\"42\"}]}"),
        resultCase<ReqRaceRecommendList, ResRaceRecommendListData>("tips", R"({"result":"ok","jingcai":[{"id":"501","jieguo":10}]})", "ResRaceRecommendListData{recommends=[ResRecommendDetail{id=\"501\", result=10}]}"),
        resultCase<ReqUserRecommendList, ResRaceRecommendListData>("a user's tips", R"({"result":"ok","jingcai":[{"id":"502"}]})", "ResRaceRecommendListData{recommends=[ResRecommendDetail{id=\"502\"}]}"),
        resultCase<ReqMyBuyRecommendList, ResRaceRecommendListData>("bought tips", R"({"result":"ok","jingcai":[]})", "ResRaceRecommendListData{}"),
        resultCase<ReqBuyRecommend, ResRecommendBuyData>("a purchase", R"({"result":"ok","jingcai":{"id":"503","yazhu":"gt"},"coin":70})", "ResRecommendBuyData{recommendDetail=ResRecommendDetail{id=\"503\", yazhu=1}, coin=70}"),
        resultCase<ReqLoserRankList, ResRankList>("losers", R"({"result":"ok","users":[{"week_yinglilv":"-20","user":{"user_id":"7"}}]})", "ResRankList{users=[ResRankRateUser{userId=\"7\", weekReturnRate=\"-20\"}]}"),
        resultCase<ReqWealthRankList, ResWealthList>("wealth", R"({"result":"ok","users":[{"user_id":"7","coin":900}]})", "ResWealthList{users=[ResUser{userId=\"7\", coinCount=\"900\"}]}"),
        resultCase<ReqMyNotificationMessageList, ResNotificationMessageList>("notifications", R"({"result":"ok","notifications":[{"id":"1","type":"follow"}]})", "ResNotificationMessageList{notifications=[ResNotificationMessage{id=\"1\", type=6}]}"),
        resultCase<ReqRaceBuyAnalysis, ResRaceBuyAnalysis>("analysis bought", R"({"result":"ok","can_view":true,"coin":80})", "ResRaceBuyAnalysis{canView=true, coin=\"80\"}"),
        resultCase<ReqRaceBuyAnalysis, ResRaceBuyAnalysis>("analysis bought, flag as a number", R"({"result":"ok","can_view":1,"coin":0})", "ResRaceBuyAnalysis{canView=true, coin=\"0\"}"),
        resultCase<ReqRaceBuyAnalysis, ResRaceBuyAnalysis>("analysis bought, balance as text", R"({"result":"ok","can_view":true,"coin":"80"})", "ResRaceBuyAnalysis{canView=true}"),
        resultCase<ReqRaceBuyAnalysis, ResRaceBuyAnalysis>("analysis not opened", R"({"result":"ok","can_view":false,"coin":80})", "ResRaceBuyAnalysis{coin=\"80\"}"),
        resultCase<ReqRaceBuyAnalysis, ResRaceBuyAnalysis>("analysis answer without a flag", R"({"result":"ok"})", "ResRaceBuyAnalysis{}"),
        resultCase<ReqUserTransactions, ResUserTransactionList>("transactions", R"({"result":"ok","transactions":[{"tran_type":"buy","amount":-20}]})", "ResUserTransactionList{transactions=[ResTransaction{amount=\"-20\", tranType=\"buy\"}]}"),
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same "/v" path is scripted again on each pass, so the newest answer has to win over
        // those of earlier rows.
        transport->on("/v", ScriptedTransport::Answer::json(c.answer));
        auto out = send(c.make());
        // A row that does not succeed exactly once ends the whole test, since there would be no
        // sound result to describe. The trace above names the row at fault.
        ASSERT_EQ(out.successes, 1);
        EXPECT_EQ(c.describe(out.result), c.expected);
    }
}

TEST_F(OperationResultsTest, TheTypedHandlerGetsTheModelAndTheOthersStillWork)
{
    transport->setDefaultAnswer(ScriptedTransport::Answer::json(R"({"result":"ok","dongtai":[{"id":"12"}]})"));
    std::shared_ptr<ResNewsList> typed;
    auto news = std::make_shared<ReqUserNews>();
    // With no failure handler, a failed request would leave typed null, and the wait below would
    // report it.
    news->request([&](const std::shared_ptr<kit::HttpOperation>&, const std::shared_ptr<ResNewsList>& list) { typed = list; }, nullptr);
    // Must be fatal, because the next line dereferences typed.
    ASSERT_TRUE(runUntil([&] { return typed != nullptr; }));
    EXPECT_EQ(typed->description(), "ResNewsList{news=[ResNews{id=\"12\"}]}");

    // The same answer through the general handler must carry the same model, held in std::any as a
    // shared_ptr to ResNewsList.
    auto out = send(std::make_shared<ReqUserNews>());
    EXPECT_EQ(describeAs<ResNewsList>(out.result), typed->description());

    // Both handlers may be null. The only reference the test has to this request is a temporary
    // that ends with the statement, so the request must get sent without its caller keeping it
    // alive.
    std::make_shared<ReqUserNews>()->request(nullptr, nullptr);
    settle();
    // One call each for the typed, the general and the handlerless request.
    EXPECT_EQ(transport->callCount(), 3u);
}

TEST_F(OperationResultsTest, AnOperationWithoutAModelGetsTheAnswerDictionary)
{
    // The null "race" member is there on purpose: the dictionary handed over is expected without
    // it, while "thanks" passes through unchanged.
    transport->on("/v1/user/feedback", ScriptedTransport::Answer::json(R"({"result":"ok","thanks":true,"race":null})"));
    auto out = send(std::make_shared<ReqFeedback>());
    ASSERT_TRUE(out.object());
    EXPECT_EQ(*out.object(), kit::Json::parse(R"({"result":"ok","thanks":true})"));
}

// Fixture for requests that must fail before reaching the transport. The default answer is a
// success, so a request that slips through shows up as a success and in callCount, not as some
// other failure.
class LocalFailureTest : public OperationResultsTest {
protected:
    void SetUp() override
    {
        OperationResultsTest::SetUp();
        transport->setDefaultAnswer(ScriptedTransport::Answer::json(R"({"result":"ok"})"));
    }
    // Changes the current settings for the whole program, starting from the test settings so that
    // only the key differs. Call it before sending the request that should see the key.
    void useCipherKey(std::string key)
    {
        auto settings = servicetest::testSettings();
        settings.cipherKey = std::move(key);
        ServiceSettings::setCurrent(settings);
    }
};

TEST_F(LocalFailureTest, APasswordThatCannotBeEncryptedIsNeverSent)
{
    useCipherKey("too short");
    auto changePassword = std::make_shared<ReqChangePassword>();
    changePassword->setOldPassword("old");
    changePassword->setNPassword("new");
    auto reset = std::make_shared<ReqResetPassword>();
    reset->setMobile("138");
    reset->setPassword("new");
    auto bind = std::make_shared<ReqBandMobile>();
    bind->setMobile("138");
    bind->setPassword("new");
    // The element type is spelled out because the list mixes three request classes, which share
    // only their base pointer type.
    for (std::shared_ptr<StandardRequestion> request : std::vector<std::shared_ptr<StandardRequestion>> { changePassword, reset, bind }) {
        auto out = send(request);
        EXPECT_EQ(out.failures, 1);
        ASSERT_TRUE(out.error);
        EXPECT_EQ(out.error->domain, RequestionErrorDomain);
        EXPECT_EQ(out.error->code, static_cast<long>(RequestionError::PasswordCipher));
        EXPECT_EQ(out.error->message, kit::localizedString("password_encrypt_failed"));
        // Without this check the comparison above could pass with the bare key on both sides,
        // should the lookup hand back the key for a missing entry.
        EXPECT_NE(out.error->message, "password_encrypt_failed") << "the message is in the strings table";
    }
    EXPECT_EQ(transport->callCount(), 0u);

    // The registration fails the same way through its typed handler; without a password field to
    // encrypt, a binding request still goes out.
    auto registration = std::make_shared<ReqRegister>();
    registration->setPassword("new");
    std::optional<kit::Error> registrationError;
    // Reaching the success handler is itself a test failure; the error is copied out so it can be
    // checked after the wait.
    registration->request([](const std::shared_ptr<kit::HttpOperation>&, const std::shared_ptr<ResUserSession>&) { ADD_FAILURE(); },
        [&](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome& outcome) { registrationError = outcome.error(); });
    // Guards the dereference of the optional below.
    ASSERT_TRUE(runUntil([&] { return registrationError.has_value(); }));
    EXPECT_EQ(registrationError->code, static_cast<long>(RequestionError::PasswordCipher));
    // The unusable key is still set here, so this success shows that the key matters only when
    // there is a password to encrypt.
    auto askForCode = std::make_shared<ReqBandMobile>();
    askForCode->setMobile("138");
    EXPECT_EQ(send(askForCode).successes, 1);
    // The count covers the whole test: the four failed requests added nothing, and this last one
    // added a single call.
    EXPECT_EQ(transport->callCount(), 1u);
}

TEST_F(LocalFailureTest, ALocalFailureCancelledFirstCallsNoHandler)
{
    useCipherKey("");
    auto changePassword = std::make_shared<ReqChangePassword>();
    changePassword->setNPassword("new");
    Outcome out;
    // Cancelling right after sending works only if the local failure is delivered later, not from
    // inside send; a failure reported at once would already have been counted.
    out.send(*changePassword)->cancel();
    // Gives a pending failure the chance to arrive, so that the zero below means something.
    settle();
    EXPECT_EQ(out.calls(), 0);
}

// Builds an opaque picture of one colour, four bytes per pixel. Green and blue keep the zero that
// resize gives them, so the red value alone identifies the picture later.
kit::Image::Bitmap solidBitmap(int width, int height, uint8_t red)
{
    kit::Image::Bitmap bitmap { width, height, {} };
    // The cast comes first so the whole product is computed in size_t, for example 1500 x 1000 x 4
    // = 6,000,000 bytes.
    bitmap.rgba.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < bitmap.rgba.size(); i += 4) {
        bitmap.rgba[i] = red;
        bitmap.rgba[i + 3] = 255;
    }
    return bitmap;
}

// Each photo has its own size and red level, so a swapped, dropped or repeated photo changes the
// final list.
TEST_F(OperationResultsTest, ANewsPostCarriesItsPhotosAsBase64JPEGInListOrder)
{
    transport->setDefaultAnswer(ScriptedTransport::Answer::json(R"({"result":"ok"})"));
    auto post = std::make_shared<ReqSubmitNews>();
    post->setDetail("text");
    post->setImages({ kit::PhotoAsset::withImage(kit::Image::imageWithBitmap(solidBitmap(30, 20, 250))), kit::PhotoAsset::withImage(kit::Image::imageWithBitmap(solidBitmap(20, 30, 5))),
        kit::PhotoAsset::withImage(kit::Image::imageWithBitmap(solidBitmap(1500, 1000, 128))) });
    EXPECT_EQ(send(post).successes, 1);
    auto parameters = transport->lastCall().bodyText();
    EXPECT_EQ(servicetest::parameterValue(parameters, "photo_cnt"), "3");
    // Numbering starts at 1 and ends at the count, so a fourth photo must read as empty.
    EXPECT_EQ(servicetest::parameterValue(parameters, "photo_4"), "");
    std::vector<std::string> sizes;
    for (int i = 1; i <= 3; ++i) {
        auto escaped = servicetest::parameterValue(parameters, "photo_" + std::to_string(i));
        // Undoes the percent escapes of the three Base64 characters that need them in a form body.
        // The order of the replacements does not matter, since none of them produces a percent
        // sign.
        auto base64 = std::regex_replace(std::regex_replace(std::regex_replace(escaped, std::regex("%2B"), "+"), std::regex("%2F"), "/"), std::regex("%3D"), "=");
        auto bytes = kit::base64Decode(base64);
        ASSERT_TRUE(bytes);
        auto decoded = kit::ImageDecoder::decode(*bytes);
        ASSERT_TRUE(decoded);
        auto& image = *decoded;
        int red = image->bitmap()->rgba[0];
        // JPEG is lossy, so red is sorted into wide bands instead of compared exactly: 250 is
        // above 192 and bright, 5 is below 64 and dark, 128 is mid.
        sizes.push_back(std::to_string(image->bitmap()->width) + "x" + std::to_string(image->bitmap()->height) + (red < 64 ? " dark" : red > 192 ? " bright"
                                                                                                                                                 : " mid"));
    }
    // The two small photos keep their size, while the large one is reduced to 1024 wide: 1000 x
    // 1024 / 1500 = 682.67, rounded to 683.
    EXPECT_EQ(sizes, (std::vector<std::string> { "30x20 bright", "20x30 dark", "1024x683 mid" }));
}

TEST_F(LocalFailureTest, APhotoThatCannotBeEncodedStopsTheNewsPost)
{
    // Three kinds of unusable photo: a null image, one looked up by a name that should match
    // nothing, and one of zero size. The first element spells out its type because every item in
    // the braced list must have the same one.
    for (auto photo : { std::shared_ptr<const kit::Image>(), kit::Image::imageNamed("no such image"),
             kit::Image::makeNamed("empty", { 0, 0 }, {}, {}) }) {
        auto post = std::make_shared<ReqSubmitNews>();
        // The good photo comes first, so the test shows that a single bad one later in the list
        // stops the whole post instead of being skipped.
        post->setImages({ kit::PhotoAsset::withImage(kit::Image::imageWithBitmap(solidBitmap(8, 8, 0))), kit::PhotoAsset::withImage(photo) });
        auto out = send(post);
        ASSERT_TRUE(out.error);
        EXPECT_EQ(out.error->code, static_cast<long>(RequestionError::PhotoEncoding));
        EXPECT_EQ(out.error->message, kit::localizedString("photo_encode_failed"));
    }
    // Checked after the loop, so it holds for all three posts together.
    EXPECT_EQ(transport->callCount(), 0u);
}

}
