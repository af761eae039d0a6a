// The executors on the scripted transport: the renewal of the token and its repeat in the cases
// the loopback server cannot stage, the typed path through a repeat, and the lifetime of a request.
// The scenarios both transports share are in EndToEndTest.
#include "kit/base/Localization.h"
#include "kit/net/URLErrors.h"
#include "kit/ui/Image.h"
#include "service/KeyChainHelper.h"
#include "service/NetworkManager.h"
#include "service/RequestionErrors.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResNewsList.h"
#include "service/models/ResUserSession.h"
#include "service/requests/ModelRequestion.h"
#include "service/requests/ReqUploadImage.h"
#include "tests/support/RequestTest.h"
#include "tests/support/TestHooks.h"

#include <nlohmann/json.hpp>

namespace {

using kit::Json;
using kit::ScriptedTransport;
using Answer = ScriptedTransport::Answer;
using servicetest::Outcome;

// Follows a request through its executor with answers scripted call by call: a 401 starts a
// renewal of the token, and its result decides whether the request is repeated, fails or ends the
// session. Each test logs in where a token is needed, scripts the answers per path, sends, and
// then looks at the outcome, the session and the list of calls. settle() comes before checks that
// something did not happen, so that late work has had its chance to show. The last test runs many
// endings of a call through one table and watches the request's lifetime with a weak pointer.
const char* ExecutorExpired = R"({"result":"failure","status":401,"error":"TOKEN_EXPIRED"})";
const char* ExecutorRenewed = R"({"result":"ok","access":{"token":"T1","secret":"S1","expires":1900000000}})";

// A model operation of the tests.
class ReqTestNews : public ModelRequestion<BaseGetRequestion, ResNewsList> {
public:
    // The answers are scripted for "/v1/test/news": the "/v1/" is put in front when the address is
    // built.
    std::optional<std::string> method() const override { return "test/news"; }
};

class ExecutorTest : public servicetest::RequestTest {
protected:
    std::vector<std::string> urls()
    {
        std::vector<std::string> out;
        for (auto& call : transport->calls())
            out.push_back(call.url());
        return out;
    }
    // Matches part of the address, so a path is found whatever query follows it.
    size_t callsTo(const std::string& part)
    {
        size_t n = 0;
        for (auto& url : urls())
            n += url.find(part) != std::string::npos;
        return n;
    }
};

TEST_F(ExecutorTest, ARenewalAnswered401IsNotRenewedAgain)
{
    logIn();
    transport->on("/v1/test/op", Answer::json(ExecutorExpired));
    // Another error text than the first 401 has, so the alert below shows which of the two answers
    // was reported.
    transport->on("/v1/user/revoke_token", Answer::json(R"({"result":"failure","status":401,"error":"SECRET_EXPIRED"})"));
    Outcome out;
    auto returned = out.send(*std::make_shared<servicetest::ReqTestGet>());
    ASSERT_TRUE(finish(out));
    settle();
    EXPECT_EQ(out.failures, 1);
    EXPECT_FALSE(out.error);
    ASSERT_TRUE(out.outcome);
    EXPECT_TRUE(out.outcome->isAlertShown());
    EXPECT_EQ(out.operation, returned);
    EXPECT_FALSE(NetworkManager::manager().session());
    EXPECT_EQ(noticeAlert()->shownMessages(), (std::vector<std::optional<std::string>> { "SECRET_EXPIRED" }));
    // The refused call and one renewal. A third call would be a repeat or a renewal of the
    // renewal.
    EXPECT_EQ(transport->callCount(), 2u);
}

TEST_F(ExecutorTest, AFailedRenewalReachesTheCallerMapped)
{
    // One login serves all the rows, because each of them must leave the session as it was; the
    // checks at the end of the loop rely on that.
    logIn();
    struct Case {
        // Transport failures keep their URL error code, and a failure envelope hands on its own
        // status and text. An answer that says "ok" without a usable token in `access` ends as
        // code 11.
        Answer renewal;
        long code;
        std::string message;
    } cases[] = {
        { Answer::failure(kit::URLError::NotConnectedToInternet), -1009, kit::localizedString("no_internet") },
        { Answer::failure(kit::URLError::TimedOut), -1001, kit::localizedString("request_failed") },
        { Answer::json(R"({"result":"failure","status":500,"error":"boom"})"), 500, "boom" },
        // Answers that renew nothing.
        { Answer::json(R"({"result":"ok"})"), 11, kit::localizedString("request_failed") },
        { Answer::json(R"({"result":"ok","access":"T9"})"), 11, kit::localizedString("request_failed") },
        { Answer::json(R"({"result":"ok","access":{"secret":"S9","expires":5}})"), 11, kit::localizedString("request_failed") },
    };
    for (auto& c : cases) {
        transport->on("/v1/test/op", Answer::json(ExecutorExpired));
        transport->on("/v1/user/revoke_token", c.renewal);
        Outcome out;
        // A new request for each row: an object that has been through a renewal does not get
        // another.
        auto returned = out.send(*std::make_shared<servicetest::ReqTestGet>());
        ASSERT_TRUE(finish(out));
        settle();
        EXPECT_EQ(out.calls(), 1);
        EXPECT_EQ(out.operation, returned);
        ASSERT_TRUE(out.error);
        EXPECT_EQ(out.error->code, c.code);
        EXPECT_EQ(out.error->message, c.message);
        auto& session = NetworkManager::manager().session();
        ASSERT_TRUE(session) << "a failed renewal keeps the session";
        EXPECT_EQ(session->token(), "T0");
        EXPECT_EQ(session->secret(), "S0");
        // The last row offers a new secret and expiry but no token, and neither may be taken over.
        EXPECT_EQ(session->expires().seconds, 1800000000);
    }
}

TEST_F(ExecutorTest, ARenewedTokenWithoutANewSecretOrExpiryKeepsTheSessions)
{
    logIn();
    transport->on("/v1/test/op", Answer::json(ExecutorExpired));
    transport->on("/v1/test/op", Answer::json(R"({"result":"ok"})"));
    // Only the token is given, so the secret S0 and the expiry 1800000000 must stay those of the
    // login.
    transport->on("/v1/user/revoke_token", Answer::json(R"({"result":"ok","access":{"token":"T9"}})"));
    Outcome out;
    out.send(*std::make_shared<servicetest::ReqTestGet>());
    ASSERT_TRUE(finish(out));
    EXPECT_EQ(out.successes, 1);
    auto& session = NetworkManager::manager().session();
    EXPECT_EQ(session->token(), "T9");
    EXPECT_EQ(session->secret(), "S0");
    EXPECT_EQ(session->expires().seconds, 1800000000);
    EXPECT_NE(transport->lastCall().url().find("token=T9"), std::string::npos);
}

TEST_F(ExecutorTest, ARenewalAnswered888GivesNoError)
{
    logIn();
    transport->on("/v1/test/op", Answer::json(ExecutorExpired));
    transport->on("/v1/user/revoke_token", Answer::json(R"({"result":"failure","status":888,"error":"m"})"));
    Outcome out;
    out.send(*std::make_shared<servicetest::ReqTestGet>());
    ASSERT_TRUE(finish(out));
    settle();
    // The maintenance status means the same on a renewal as on the call itself: a failure without
    // an error, one notice, and the session kept.
    EXPECT_EQ(out.failures, 1);
    EXPECT_FALSE(out.error);
    EXPECT_TRUE(NetworkManager::manager().session());
    EXPECT_EQ(noticeAlert()->shownMessages(), (std::vector<std::optional<std::string>> { kit::localizedString("under_mantance_notice") }));
}

TEST_F(ExecutorTest, TheSameObjectSentAgainGetsNoSecondRenewal)
{
    logIn();
    transport->on("/v1/test/op", Answer::json(ExecutorExpired));
    transport->on("/v1/test/op", Answer::json(R"({"result":"ok"})"));
    // The three answers in turn: the first send is refused, its repeat succeeds, and the second
    // send of the same object is refused again.
    transport->on("/v1/test/op", Answer::json(ExecutorExpired));
    transport->on("/v1/user/revoke_token", Answer::json(ExecutorRenewed));
    auto request = std::make_shared<servicetest::ReqTestGet>();
    Outcome first;
    first.send(*request);
    ASSERT_TRUE(finish(first));
    EXPECT_EQ(first.successes, 1);
    Outcome second;
    second.send(*request);
    ASSERT_TRUE(finish(second));
    settle();
    // The request remembers that it has had its renewal, so this 401 goes straight to the end of
    // the session.
    EXPECT_EQ(second.failures, 1);
    EXPECT_FALSE(second.error);
    EXPECT_FALSE(NetworkManager::manager().session());
    EXPECT_EQ(callsTo("revoke_token"), 1u);
}

TEST_F(ExecutorTest, ACallCancelledDuringItsRenewalHearsNothingMore)
{
    logIn();
    transport->on("/v1/test/op", Answer::json(ExecutorExpired));
    // Ready for a repeat that must not come; if one were sent, it would succeed and be noticed
    // below.
    transport->on("/v1/test/op", Answer::json(R"({"result":"ok"})"));
    transport->on("/v1/user/revoke_token", Answer::silence());
    Outcome out;
    auto returned = out.send(*std::make_shared<servicetest::ReqTestGet>());
    settle();
    ASSERT_EQ(callsTo("revoke_token"), 1u);
    // At this moment the first call has its 401 and the renewal is still open, so the cancel falls
    // between the two.
    returned->cancel();
    // Index 1 is the renewal, the second call made; index 0 is the refused request.
    transport->respond(1, Answer::json(ExecutorRenewed));
    settle();
    EXPECT_EQ(out.calls(), 0);
    EXPECT_EQ(NetworkManager::manager().session()->token(), "T1") << "the renewal itself still lands";
    EXPECT_EQ(callsTo("/v1/test/op"), 1u) << "no repeat for a cancelled call";
}

TEST_F(ExecutorTest, ATypedHandlerGetsTheRepeatsModelWithTheReturnedOperation)
{
    logIn();
    transport->on("/v1/test/news", Answer::json(ExecutorExpired));
    transport->on("/v1/test/news", Answer::json(R"({"result":"ok","total":1,"dongtai":[{"id":"12","title":null}]})"));
    transport->on("/v1/user/revoke_token", Answer::json(ExecutorRenewed));
    int calls = 0;
    std::shared_ptr<kit::HttpOperation> operation;
    std::shared_ptr<ResNewsList> list;
    auto returned = std::make_shared<ReqTestNews>()->request(
        [&](const std::shared_ptr<kit::HttpOperation>& op, const std::shared_ptr<ResNewsList>& model) {
            ++calls;
            operation = op;
            list = model;
        },
        [](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome&) { ADD_FAILURE() << "no failure"; });
    // The handlers write to locals of this test, so it waits for them here and settles before it
    // returns.
    ASSERT_TRUE(runUntil([&] { return calls > 0; }));
    settle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(operation, returned);
    ASSERT_TRUE(list);
    // Shows the mapping from the JSON: "total" becomes totalCount, "dongtai" becomes news, and the
    // null title is left out.
    EXPECT_EQ(list->description(), "ResNewsList{totalCount=1, news=[ResNews{id=\"12\"}]}");
    EXPECT_EQ(callsTo("/v1/test/news"), 2u);
}

// Nothing but the call holds a request: the caller may drop it at once, the call keeps it until its
// handlers have run, and then nothing keeps it (no cycle is left behind, whatever the outcome).
TEST_F(ExecutorTest, TheCallHoldsItsRequestUntilItHasEndedAndNothingLonger)
{
    using Send = std::function<std::shared_ptr<kit::HttpOperation>(Outcome&, std::weak_ptr<BaseRequestion>&)>;
    // The only strong pointer is the local one, which is gone on return. From then on the weak
    // pointer shows whether the call keeps the request alive.
    Send get = [](Outcome& out, std::weak_ptr<BaseRequestion>& weak) {
        auto request = std::make_shared<servicetest::ReqTestGet>();
        weak = request;
        return out.send(*request);
    };
    // Returns a sender with or without a photo. The bitmap is 4 by 4 pixels at 4 bytes each, hence
    // the 64 bytes.
    auto uploadOf = [](bool withPhoto) {
        return Send([withPhoto](Outcome& out, std::weak_ptr<BaseRequestion>& weak) {
            auto request = std::make_shared<ReqUploadImage>();
            if (withPhoto)
                request->setImage(kit::Image::imageWithBitmap({ 4, 4, std::vector<uint8_t>(64, 255) }));
            weak = request;
            return out.send(*request);
        });
    };
    struct Case {
        const char* name;
        Send send;
        std::vector<std::pair<std::string, Answer>> answers;
        bool loggedIn = false;
        bool cancel = false;
        // A cancelled plain call is silent and expects 0, while a cancelled upload still reports
        // once and expects 1.
        int handlerCalls = 1;
        // False when the request fails before anything is sent; the row then makes no claim that
        // the call still holds it.
        bool sent = true;
    };
    // "session ended" scripts one expired answer, which stays and so refuses the repeat too;
    // "renewed and repeated" has a second answer that lets it through.
    const Case cases[] = {
        { "answered", get, { { "/v1/test/op", Answer::json(R"({"result":"ok"})") } } },
        { "failed", get, { { "/v1/test/op", Answer::json(R"({"result":"failure","status":500,"error":"boom"})") } } },
        { "not connected", get, { { "/v1/test/op", Answer::failure(kit::URLError::NotConnectedToInternet) } } },
        { "renewed and repeated", get, { { "/v1/test/op", Answer::json(ExecutorExpired) }, { "/v1/test/op", Answer::json(R"({"result":"ok"})") }, { "/v1/user/revoke_token", Answer::json(ExecutorRenewed) } }, true },
        { "renewal failed", get, { { "/v1/test/op", Answer::json(ExecutorExpired) }, { "/v1/user/revoke_token", Answer::failure(kit::URLError::TimedOut) } }, true },
        { "session ended", get, { { "/v1/test/op", Answer::json(ExecutorExpired) }, { "/v1/user/revoke_token", Answer::json(ExecutorRenewed) } }, true },
        { "update required", get, { { "/v1/test/op", Answer::json(R"({"result":"failure","status":777})") } } },
        { "cancelled", get, { { "/v1/test/op", Answer::silence() } }, false, true, 0 },
        { "uploaded", uploadOf(true), { { "/v1/user/profile_photo", Answer::json(R"({"result":"ok"})") } } },
        { "upload cancelled", uploadOf(true), { { "/v1/user/profile_photo", Answer::silence() } }, false, true, 1 },
        { "failed before sending", uploadOf(false), {}, false, false, 1, false },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.loggedIn)
            logIn();
        // Scripted before the send, because the request goes out from within c.send().
        for (auto& [part, answer] : c.answers)
            transport->on(part, answer);
        Outcome out;
        std::weak_ptr<BaseRequestion> request;
        auto operation = c.send(out, request);
        if (c.sent) {
            EXPECT_FALSE(request.expired()) << "the call holds its request while it runs";
        }
        if (c.cancel) {
            // Lets the call get under way first. Its answer is silence, so it is still open and
            // must still hold the request.
            settle();
            EXPECT_FALSE(request.expired());
            operation->cancel();
        }
        settle();
        // Checked after settle(), so a handler called twice would be counted as well.
        EXPECT_EQ(out.calls(), c.handlerCalls);
        EXPECT_TRUE(operation->isFinished());
        // A handler that captured its own request would form a cycle and keep the weak pointer
        // from expiring.
        EXPECT_TRUE(request.expired()) << "nothing holds the request once its call has ended";
    }
}

}
