// The request base: address, parameters and their wire form, headers, the answer envelope, null
// removal and the error mapping.
#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/net/URLErrors.h"
#include "service/NetworkManager.h"
#include "service/ParamDictionary.h"
#include "service/RequestionErrors.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResUserSession.h"
#include "tests/support/RequestTest.h"

#include <nlohmann/json.hpp>

namespace {

using kit::Json;
using kit::ScriptedTransport;
using servicetest::Outcome;

// Drives requests through a scripted transport and checks both directions: the URL, headers and
// body that go out, and the result or error that comes back to an Outcome. The tests on this
// fixture script an answer, send a request, wait with finish and then read the recorded call or
// the outcome. Where request_time is part of the expected text, the clock is fixed before sending.
// The plain tests need no transport and call the parameter dictionary, the null removal, the error
// helpers and the outcome type directly.
class RequestBaseTest : public servicetest::RequestTest { };

TEST(ParamDictionary, KeepsFirstPlacesAndLastValues)
{
    ParamDictionary parameters;
    parameters.setObject("a", "zeta");
    parameters.setObject(3, "alpha");
    // Setting a key again replaces its value but keeps its place: zeta now holds "b" and still
    // stands before alpha.
    parameters.setObject("b", "zeta");
    // An absent optional adds no entry, while an empty string is a value and does. So of the four
    // keys used here three remain.
    parameters.setObject(std::optional<std::string>(), "missing");
    parameters.setObject(std::optional<std::string>(""), "empty");
    EXPECT_EQ(parameters.keyEnumerator(), (std::vector<std::string> { "zeta", "alpha", "empty" }));
    EXPECT_EQ(parameters.count(), 3u);
    EXPECT_EQ(ParamDictionary::wireText(*parameters.objectForKey("zeta")), "b");
    parameters.removeObjectForKey("zeta");
    EXPECT_EQ(parameters.keyEnumerator(), (std::vector<std::string> { "alpha", "empty" }));
    EXPECT_FALSE(parameters.objectForKey("zeta"));

    EXPECT_EQ(ParamDictionary::wireText(true), "1");
    EXPECT_EQ(ParamDictionary::wireText(false), "0");
    EXPECT_EQ(ParamDictionary::wireText(int64_t(-30)), "-30");
    EXPECT_EQ(ParamDictionary::wireText(uint64_t(30)), "30");
    // A double keeps its full fraction and takes no exponent, which a timestamp needs. A whole
    // value drops the decimal part, so 2.0 becomes "2".
    EXPECT_EQ(ParamDictionary::wireText(1700000000.25), "1700000000.25");
    EXPECT_EQ(ParamDictionary::wireText(2.0), "2");
}

TEST_F(RequestBaseTest, TheWireFormOfAGetCall)
{
    transport->setDefaultAnswer(ScriptedTransport::Answer::json(R"({"result":"ok"})"));
    // A fixed time makes request_time predictable in the expected URL; the half second shows that
    // the fraction is sent too.
    clock->set(1700000000.5);
    Outcome out;
    auto request = std::make_shared<servicetest::ReqTestGet>();
    // The space, "&", "=" and "/" must be escaped, or the value would break up the query. The
    // accented letter goes out as its two UTF-8 bytes, %C3%A9.
    request->name = "a b&c=d/é";
    out.send(*request);
    ASSERT_TRUE(finish(out));
    auto call = transport->lastCall();
    EXPECT_EQ(call.method(), "GET");
    // Nobody is logged in yet, so the query has no token.
    EXPECT_EQ(call.url(), "http://127.0.0.1:9/v1/test/op?name=a%20b%26c%3Dd%2F%C3%A9&request_time=1700000000.5");
    EXPECT_EQ(call.header("X-APP-TYPE"), "1");
    EXPECT_EQ(call.header("X-APP-VERSION"), KAXOLIN_VERSION);
    // Without a device token the header is still present, with empty text. A missing header would
    // compare as an empty optional and fail here.
    EXPECT_EQ(call.header("X-DEVICE-ID"), "");
    EXPECT_TRUE(call.header("User-Agent"));
    EXPECT_TRUE(call.header("Accept-Language"));

    // Logged in, with a device token and "pretty": the token joins, keys stay in ascending order.
    logIn();
    NetworkManager::manager().setDeviceToken("ab12cd");
    Outcome again;
    // A new request with no name set: the parameter is then left out altogether, not sent as
    // "name=".
    request = std::make_shared<servicetest::ReqTestGet>();
    request->setPretty(true);
    again.send(*request);
    ASSERT_TRUE(finish(again));
    call = transport->lastCall();
    EXPECT_EQ(call.url(), "http://127.0.0.1:9/v1/test/op?pretty=1&request_time=1700000000.5&token=T0");
    EXPECT_EQ(call.header("X-DEVICE-ID"), "ab12cd");
}

TEST_F(RequestBaseTest, TheWireFormOfAPostCall)
{
    transport->setDefaultAnswer(ScriptedTransport::Answer::json(R"({"result":"ok"})"));
    clock->set(1700000000);
    logIn();
    Outcome out;
    auto request = std::make_shared<servicetest::ReqTestPost>();
    // Of all these characters only the final dot goes out unescaped. An unescaped "+" would be
    // read as a space by a form decoder, and "&" would start a new parameter.
    request->name = ":/?&=;+!@#$()',*[].";
    out.send(*request);
    ASSERT_TRUE(finish(out));
    auto call = transport->lastCall();
    EXPECT_EQ(call.method(), "POST");
    // The URL ends at the path: a POST carries its parameters, token included, in the body alone.
    EXPECT_EQ(call.url(), "http://127.0.0.1:9/v2/test/post");
    // A search with rfind from position 0 can match only at the start, so a charset may follow the
    // media type without failing the check.
    EXPECT_EQ(call.header("Content-Type").value_or("").rfind("application/x-www-form-urlencoded", 0), 0u);
    EXPECT_EQ(call.bodyText(), "name=%3A%2F%3F%26%3D%3B%2B%21%40%23%24%28%29%27%2C%2A%5B%5D.&request_time=1700000000&token=T0");
}

TEST_F(RequestBaseTest, KeysKeepBracketsAndDots)
{
    class ReqKeys : public BasePostRequestion {
    public:
        std::optional<std::string> method() const override { return "keys"; }
        ParamDictionary parameters() const override
        {
            // Starts from the base dictionary and adds to it; a fresh dictionary would drop
            // whatever the base class contributes.
            auto parameters = BasePostRequestion::parameters();
            parameters.setObject("1", "pic[0].name");
            parameters.setObject("2", "a b");
            return parameters;
        }
    };
    transport->setDefaultAnswer(ScriptedTransport::Answer::json(R"({"result":"ok"})"));
    clock->set(5);
    Outcome out;
    out.send(*std::make_shared<ReqKeys>());
    ASSERT_TRUE(finish(out));
    // Keys and values are escaped by different rules. In a key the brackets stay as they are and
    // only the space becomes %20, whereas the POST test above expects %5B%5D for brackets in a
    // value. The keys are sorted for sending, so "a b" comes first although it was added last.
    EXPECT_EQ(transport->lastCall().bodyText(), "a%20b=2&pic[0].name=1&request_time=5");
}

// One row of the envelope table. A row sets either expectedObject or domain, never both. The loop
// branches on expectedObject, and on the failure side it builds a string from domain, so domain
// must not be null there.
struct EnvelopeCase {
    const char* name;
    ScriptedTransport::Answer answer;
    const char* expectedObject; // a success with this answer object
    const char* domain; // else a failure with this error
    long code;
    // Empty means that the error must have no message, except in the HTTP status domain, where it
    // means that some message must exist but its text is left open.
    std::optional<std::string> message;
};

TEST_F(RequestBaseTest, TheAnswerEnvelopeAndItsErrors)
{
    // Must be in place before the rows run: the business error row expects the translation, while
    // NO_SUCH_KEY has none and comes back as the key itself.
    kit::Localization::shared().addEntries("zh-Hans", { { "RACE_DELETED", "比赛已被删除" } });
    auto failed = kit::localizedString("request_failed");
    // The status is filled into the localized template, so the plain 503 page row compares with
    // the finished sentence.
    auto unavailable = kit::format(kit::localizedString("http_error_unavailable"), { 503L });
    using A = ScriptedTransport::Answer;
    // The rows fix the order of the checks. A readable failure envelope wins even under an error
    // status: the 500 row yields its own 345. Next comes the HTTP status, so a 500 with a success
    // envelope still fails with -1011. Code 11 is left for calls that were not refused but whose
    // body is no JSON object with a textual result, or has a media type that is not accepted. The
    // error text is translated for status 999; other statuses hand it on as sent.
    const EnvelopeCase cases[] = {
        { "success, nulls removed", A::json(R"({"result":"ok","list":[1,null,2],"team":null})"), R"({"result":"ok","list":[1,2]})", nullptr, 0, {} },
        { "any other result text is success", A::json(R"({"result":"","n":1})"), R"({"result":"","n":1})", nullptr, 0, {} },
        { "text/json", A::text(R"({"result":"ok"})", "text/json"), R"({"result":"ok"})", nullptr, 0, {} },
        { "text/javascript", A::text(R"({"result":"ok"})", "text/javascript; charset=utf-8"), R"({"result":"ok"})", nullptr, 0, {} },
        { "failure envelope", A::json(R"({"result":"failure","status":403,"error":"x"})"), nullptr, RequestionErrorDomain, 403, "x" },
        { "status as text, no error", A::json(R"({"result":"failure","status":"123"})"), nullptr, RequestionErrorDomain, 123, std::nullopt },
        { "no status", A::json(R"({"result":"failure","error":"y"})"), nullptr, RequestionErrorDomain, 0, "y" },
        { "business error", A::json(R"({"result":"failure","status":999,"error":"RACE_DELETED"})"), nullptr, RequestionErrorDomain, 999, "比赛已被删除" },
        { "unknown business key", A::json(R"({"result":"failure","status":999,"error":"NO_SUCH_KEY"})"), nullptr, RequestionErrorDomain, 999, "NO_SUCH_KEY" },
        { "result is a number", A::json(R"({"result":1})"), nullptr, RequestionErrorDomain, 11, failed },
        { "no result", A::json(R"({"status":1})"), nullptr, RequestionErrorDomain, 11, failed },
        { "empty body", A::json(""), nullptr, RequestionErrorDomain, 11, failed },
        { "a single space", A::json(" "), nullptr, RequestionErrorDomain, 11, failed },
        { "not JSON", A::json("{result"), nullptr, RequestionErrorDomain, 11, failed },
        { "top-level array", A::json(R"([{"result":"ok"}])"), nullptr, RequestionErrorDomain, 11, failed },
        { "top-level string", A::json(R"("ok")"), nullptr, RequestionErrorDomain, 11, failed },
        { "text/html", A::text(R"({"result":"ok"})", "text/html"), nullptr, RequestionErrorDomain, 11, failed },
        { "500 with a failure envelope", A::json(R"({"result":"failure","status":345,"error":"z"})", 500), nullptr, RequestionErrorDomain, 345, "z" },
        { "500 with a success envelope", A::json(R"({"result":"ok"})", 500), nullptr, kit::HttpResponseErrorDomain, -1011, std::nullopt },
        // A refused call without an envelope is told by its status, not as unreadable.
        { "404 html", A::text("<html/>", "text/html", 404), nullptr, kit::HttpResponseErrorDomain, -1011, std::nullopt },
        { "a plain 503 page", A::text("<html><body><h1>503 Service Unavailable</h1></body></html>", "text/html; charset=utf-8", 503), nullptr,
            kit::HttpResponseErrorDomain, -1011, unavailable },
        { "502 with no body", A::text("", "text/plain", 502), nullptr, kit::HttpResponseErrorDomain, -1011, std::nullopt },
        { "503 with a failure envelope", A::json(R"({"result":"failure","status":503,"error":"busy"})", 503), nullptr, RequestionErrorDomain, 503, "busy" },
        { "not connected", A::failure(kit::URLError::NotConnectedToInternet), nullptr, kit::URLErrorDomain, -1009, kit::localizedString("no_internet") },
        { "connection lost", A::failure(kit::URLError::NetworkConnectionLost), nullptr, kit::URLErrorDomain, -1005, kit::localizedString("no_internet") },
        { "timed out", A::failure(kit::URLError::TimedOut), nullptr, kit::URLErrorDomain, -1001, failed },
        { "cannot connect", A::failure(kit::URLError::CannotConnectToHost), nullptr, kit::URLErrorDomain, -1004, failed },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        transport->setDefaultAnswer(c.answer);
        Outcome out;
        auto operation = out.send(*std::make_shared<servicetest::ReqTestGet>());
        ASSERT_TRUE(finish(out));
        // Gives a second, unwanted callback time to arrive before the number of calls is checked.
        settle();
        EXPECT_EQ(out.calls(), 1);
        // The handler must receive the same operation that send returned, so that a caller can
        // match the two.
        EXPECT_EQ(out.operation, operation);
        if (c.expectedObject) {
            ASSERT_EQ(out.successes, 1);
            ASSERT_TRUE(out.object());
            // Compares parsed values, so key order and spacing play no part.
            EXPECT_EQ(*out.object(), Json::parse(c.expectedObject));
        } else {
            ASSERT_EQ(out.failures, 1);
            ASSERT_TRUE(out.error);
            EXPECT_EQ(out.error->domain, c.domain);
            EXPECT_EQ(out.error->code, c.code);
            // Rows such as the 404 page leave the text open and only require that there is one.
            // The plain 503 page states its text and is compared exactly.
            if (std::string(c.domain) != kit::HttpResponseErrorDomain || c.message)
                EXPECT_EQ(out.error->message, c.message);
            else
                EXPECT_TRUE(out.error->message) << "the client's own status message";
        }
    }
    // Mapping an error reports to the handler alone. The rows include a 403 with the text "x", so
    // that status by itself neither posts a logout nor shows an alert.
    EXPECT_TRUE(notifications.empty());
    EXPECT_TRUE(noticeAlert()->shownMessages().empty());
}

TEST_F(RequestBaseTest, InvalidTokenEndsTheSessionBeforeTheFailureHandlerRuns)
{
    kit::Localization::shared().addEntries("zh-Hans", { { "INVALID_TOKEN", "登录已失效" } });
    logIn();
    // The status is the same 403 as in the envelope table; the text INVALID_TOKEN is what ends the
    // session here.
    transport->setDefaultAnswer(ScriptedTransport::Answer::json(R"({"result":"failure","status":403,"error":"INVALID_TOKEN"})"));
    Outcome out;
    out.send(*std::make_shared<servicetest::ReqTestGet>());
    ASSERT_TRUE(finish(out));
    // The outcome notes the session when the failure handler runs, so false here shows that the
    // logout came first.
    EXPECT_FALSE(out.sessionAtFailure);
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->code, 403);
    // The two receivers get different texts: the handler sees the raw key, since 403 is not
    // translated, and the alert shows the translation.
    EXPECT_EQ(out.error->message, "INVALID_TOKEN");
    EXPECT_EQ(noticeAlert()->shownMessages(), (std::vector<std::optional<std::string>> { "登录已失效" }));
    EXPECT_EQ(posted(kNotificationLogout), 1u);
    EXPECT_EQ(transport->callCount(), 1u) << "no renewal";
}

TEST(NullRemoval, CleansEveryDepth)
{
    auto answer = Json::parse(R"({"a":null,"b":[null,{"c":null,"d":[null,null,[null,1]]},null,2],"e":{"f":{"g":null}},"h":"x"})");
    BaseRequestion::clearDictionary(answer);
    // Containers that become empty are kept. Inside "d" the two nulls go and [null,1] shrinks to
    // [1], leaving [[1]], while "f" loses its only entry and stays as {}.
    EXPECT_EQ(answer, Json::parse(R"({"b":[{"d":[[1]]},2],"e":{"f":{}},"h":"x"})"));
    auto array = Json::parse(R"([null,[null],{"k":null}])");
    BaseRequestion::clearArray(array);
    EXPECT_EQ(array, Json::parse(R"([[],{}])"));
}

TEST(NullRemoval, SurvivesDeepNesting)
{
    // At this depth a removal that calls itself once per level could exhaust the stack, so
    // clearArray has to cope without relying on shallow input.
    const int depth = 200000;
    std::string text(depth, '[');
    text += "null";
    text += std::string(depth, ']');
    // With the last argument false, a parse error gives a discarded value instead of an exception;
    // the next line tests for that.
    auto json = Json::parse(text, nullptr, false);
    ASSERT_FALSE(json.is_discarded());
    BaseRequestion::clearArray(json);
    const Json* inner = &json;
    // The outermost array is level 1, so 199999 steps reach level 200000, the array that held the
    // null.
    for (int i = 0; i < depth - 1; ++i)
        inner = &(*inner)[0];
    EXPECT_TRUE(inner->is_array() && inner->empty());
}

TEST(ErrorHelpers, RecogniseTheServiceCodes)
{
    auto expired = errorWithDomain(RequestionErrorDomain, 401, "x");
    EXPECT_TRUE(sessionExpired(expired));
    EXPECT_FALSE(needUpdateApp(expired));
    EXPECT_TRUE(needUpdateApp(errorWithDomain(RequestionErrorDomain, 777, std::nullopt)));
    EXPECT_TRUE(serverUnderMantance(errorWithDomain(RequestionErrorDomain, 888, std::nullopt)));
    // The code counts only within the service's own domain: a 401 from elsewhere does not mean an
    // expired session.
    EXPECT_FALSE(sessionExpired(errorWithDomain("other", 401, std::nullopt)));
    EXPECT_FALSE(errorWithDomain(RequestionErrorDomain, 1, std::nullopt).message);
}

// What a screen is told: only a failure carries a message to show; -999 is always a cancellation.
TEST(RequestOutcomeKinds, OnlyAFailureHasAMessageAndMinus999IsACancellation)
{
    // An empty code means that the outcome must carry no error at all, as for a success or a shown
    // alert.
    struct Case {
        const char* what;
        RequestOutcome outcome;
        RequestOutcome::Kind kind;
        std::optional<std::string> message;
        std::optional<long> code;
    } cases[] = {
        { "success", RequestOutcome::succeeded(), RequestOutcome::Kind::Succeeded, std::nullopt, std::nullopt },
        { "failure", RequestOutcome::failed(errorWithDomain(RequestionErrorDomain, 500, "boom")), RequestOutcome::Kind::Failed, "boom", 500 },
        { "alert", RequestOutcome::alertShown(), RequestOutcome::Kind::AlertShown, std::nullopt, std::nullopt },
        { "cancelled", RequestOutcome::cancelled(), RequestOutcome::Kind::Cancelled, std::nullopt, -999 },
        { "a failure of -999", RequestOutcome::failed(kit::Error::url(kit::URLError::Cancelled, "cancelled")), RequestOutcome::Kind::Cancelled, std::nullopt, -999 },
    };
    // In the last row the error does have a text, "cancelled", yet message() must hide it, or a
    // screen would report a cancellation as a failure. The error itself stays readable with its
    // code.
    for (const auto& c : cases) {
        EXPECT_EQ(c.outcome.kind(), c.kind) << c.what;
        EXPECT_EQ(c.outcome.message(), c.message) << c.what;
        // Folds "no error" and "error with this code" into one optional, so a single comparison
        // covers both.
        EXPECT_EQ(c.outcome.error() ? std::optional<long>(c.outcome.error()->code) : std::nullopt, c.code) << c.what;
    }
}

}
