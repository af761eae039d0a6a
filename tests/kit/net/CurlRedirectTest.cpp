// Redirects on the libcurl transport: followed only within the call's origin, with the call's
// method and body kept, and nothing at all sent to another origin; only a call that carries nothing
// of the caller's (a public picture) follows one to another origin, and takes nothing of the first
// there.
#include "kit/base/Localization.h"
#include "kit/net/CurlTransport.h"
#include "kit/net/HttpClient.h"
#include "kit/net/HttpResponseDecoder.h"
#include "tests/support/HttpOutcome.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/PlatformTest.h"

#include <mutex>

using namespace kit;

namespace {

using Outcome = testsupport::HttpOutcome;

// What a server saw of one request.
struct Arrival {
    std::string method;
    std::string target;
    std::string contentType;
    std::string body;
    // httplib parses a multipart body into these parts, so multipart cases are compared here and
    // not through the body string.
    httplib::MultipartFormDataMap files;
    httplib::Headers headers;
};

// Runs a client whose base is one loopback server, with a second server on another port as the
// foreign origin. Redirect handlers on the first send calls on to chosen places, and recording
// handlers on both keep what arrives, so a test can check the client's outcome and also what each
// server really saw.
class CurlRedirectTest : public testsupport::PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        transport = CurlTransport::create();
        // "/STATUS/WHERE/REST" answers STATUS with a Location of REST (and the query asked) at WHERE:
        // this server ("same"), the other one ("port"), this one under another host name ("host"),
        // under https ("scheme"), or a host off this machine over plain http ("plain").
        auto move = [this](const httplib::Request& req, httplib::Response& res) {
            std::string where = req.matches[2];
            // "host" and "scheme" keep this server's port and change only the host name or the
            // scheme, since any one of the three parts makes another origin.
            std::string base = where == "same" ? origin.url("")
                : where == "port"              ? other.url("")
                : where == "host"              ? "http://localhost:" + std::to_string(origin.port())
                : where == "plain"             ? std::string("http://img.kaxolin.invalid")
                                               : "https://127.0.0.1:" + std::to_string(origin.port());
            // The route matches the path alone, so the query is carried over by hand:
            // "/302/same/v1/feedback?token=T-secret" points to "/v1/feedback?token=T-secret" on
            // this server.
            auto query = req.target.find('?');
            std::string location = base + "/" + std::string(req.matches[3]) + (query == std::string::npos ? "" : req.target.substr(query));
            res.set_redirect(location, std::stoi(req.matches[1]));
            // The redirect has a body of its own, so a test can tell it from the "landed ..." text
            // of the target.
            res.set_content("moved", "text/plain");
        };
        // Builds a handler that appends to the given list. The list is a fixture member, so the
        // reference stays good after this lambda returns.
        auto record = [this](std::vector<Arrival>& into) {
            return [this, &into](const httplib::Request& req, httplib::Response& res) {
                {
                    // httplib runs handlers on its own threads while the test reads the lists from
                    // its thread.
                    std::lock_guard lock(mutex);
                    into.push_back({ req.method, req.target, req.get_header_value("Content-Type"), req.body, req.files, req.headers });
                }
                res.set_content("landed " + req.method, "text/plain");
            };
        };
        // The groups are status, place and rest; the rest becomes the path of the Location.
        const char* moved = R"(/(\d{3})/(same|port|host|scheme|plain)/(.*))";
        origin.server().Get(moved, move);
        origin.server().Post(moved, move);
        origin.server().Get("/v1/.*", record(landed));
        origin.server().Post("/v1/.*", record(landed));
        origin.server().Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop", 302); });
        // The other server takes every path for GET and POST, so a stray request is recorded
        // whatever its path.
        other.server().Get(".*", record(elsewhere));
        other.server().Post(".*", record(elsewhere));
        origin.start();
        other.start();
        client = HttpClient::create(origin.url("/"), transport);
        client->setResponseDecoder(std::make_shared<HttpResponseDecoder>());
    }
    void TearDown() override
    {
        client.reset();
        transport.reset();
        // The handlers use the mutex and the lists, which are declared after the servers and so
        // destroyed before them. Stopping both servers here ends that use in time.
        origin.stop();
        other.stop();
        PlatformTest::TearDown();
    }

    // Starts the request and pumps until the operation is finished and a callback has been
    // counted, as either may come before the other. A timeout is only an EXPECT, so the caller
    // still gets the outcome and its own ASSERT on the counts fails.
    Outcome run(HttpRequest request)
    {
        Outcome out;
        auto op = client->operationWithRequest(std::move(request), out.success(), out.failure());
        op->start();
        EXPECT_TRUE(runUntil([&] { return op->isFinished() && out.calls() > 0; }, 30));
        return out;
    }
    std::vector<Arrival> take(std::vector<Arrival>& from)
    {
        std::lock_guard lock(mutex);
        // Emptying the list while reading it makes each count belong to one case, not to the whole
        // loop.
        return std::exchange(from, {});
    }
    static std::string describe(const Outcome& out)
    {
        if (out.error)
            return toString(*out.error);
        return "success " + std::to_string(out.successes);
    }

    testsupport::LoopbackServer origin;
    testsupport::LoopbackServer other;
    std::shared_ptr<CurlTransport> transport;
    std::shared_ptr<HttpClient> client;

    std::mutex mutex;
    std::vector<Arrival> landed; // guarded
    std::vector<Arrival> elsewhere; // guarded
};

TEST_F(CurlRedirectTest, ARedirectToAnotherOriginFailsAndSendsNothingThere)
{
    const HttpParameters session = { { "token", "T-secret" }, { "user_id", "7" } };
    // Three places, two methods and five statuses give 30 calls, each of which must fail before
    // anything is sent on.
    for (const char* where : { "port", "host", "scheme" }) {
        for (const char* method : { "GET", "POST" }) {
            for (int status : { 301, 302, 303, 307, 308 }) {
                std::string what = std::string(method) + " " + std::to_string(status) + " to another " + where;
                // The path is relative to the client's base, so the first call asks this server
                // for "/301/port/v1/user".
                auto request = client->requestWithMethod(method, std::to_string(status) + "/" + where + "/v1/user", session);
                request.headers.set("X-DEVICE-ID", std::string("device-1"));
                auto out = run(std::move(request));
                ASSERT_EQ(out.failures, 1) << what << ": " << describe(out);
                EXPECT_EQ(out.error->domain, URLErrorDomain) << what;
                EXPECT_EQ(out.error->code, static_cast<long>(URLError::BadServerResponse)) << what << ": " << describe(out);
                EXPECT_EQ(out.error->message, localizedString("url_error_redirect_to_other_origin")) << what;
                // A followed "host" redirect would come back to this same server and show up in
                // landed, while a followed "port" one would show up in elsewhere. Both lists are
                // therefore checked for each call.
                EXPECT_EQ(take(landed).size(), 0u) << what << ": reached this server under another origin";
                EXPECT_EQ(take(elsewhere).size(), 0u) << what << ": reached the other server";
            }
        }
    }
    // Counts connections as well as requests, so one opened and then dropped without a request
    // would fail here too.
    EXPECT_EQ(other.connections(), 0) << "not even a connection to the other origin";
}

TEST_F(CurlRedirectTest, SameOriginRedirectsKeepThePostAndItsBody)
{
    // The ampersand and the non-ASCII text must be escaped in a form body, so a redirect that
    // rebuilt the body carelessly would change it.
    const HttpParameters form = { { "content", "反馈 & 意见" }, { "token", "T-secret" } };
    // The data holds a zero byte and the pair 0D 0A, which multipart uses as its line end, so a
    // body handled as text would not come back equal.
    const MultipartFile photo { "profile_photo", "profile_photo.jpg", "image/jpeg", Bytes { 0xFF, 0xD8, 0x00, 0x0D, 0x0A, 0xFF, 0xD9 } };
    enum class Body { None,
        Form,
        Multipart };
    struct Case {
        const char* method;
        Body body;
        int status;
        const char* arrives; // the method the target sees; its body is the call's only for POST
    };
    std::vector<Case> cases;
    for (int status : { 301, 302, 307, 308 }) {
        // Many clients, libcurl by default among them, turn a POST into a GET on 301 and 302. Here
        // the POST has to survive all four statuses.
        cases.push_back({ "POST", Body::Form, status, "POST" });
        cases.push_back({ "POST", Body::Multipart, status, "POST" });
        cases.push_back({ "GET", Body::None, status, "GET" });
    }
    // 303 asks for the result with a GET, without the body (RFC 9110 15.4.4).
    cases.push_back({ "POST", Body::Form, 303, "GET" });
    cases.push_back({ "POST", Body::Multipart, 303, "GET" });
    cases.push_back({ "GET", Body::None, 303, "GET" });

    for (const auto& c : cases) {
        std::string path = std::to_string(c.status) + "/same/v1/feedback";
        std::string what = std::string(c.method) + " " + path + (c.body == Body::Multipart ? " (multipart)" : "");
        auto request = c.body == Body::Multipart ? client->multipartFormRequestWithMethod(c.method, path, form, photo)
            : c.body == Body::Form               ? client->requestWithMethod(c.method, path, form)
                                                 : client->requestWithMethod(c.method, path, { { "token", "T-secret" } });
        // run() takes the request by move, so a copy is kept to compare header and body with what
        // arrived.
        auto sent = request;
        auto out = run(std::move(request));
        ASSERT_EQ(out.successes, 1) << what << ": " << describe(out);
        EXPECT_EQ(out.bodyText(), std::string("landed ") + c.arrives) << what << ": the redirect's own body is not the answer";
        // The response must carry the URL of the last hop. Only the plain GET has its token in the
        // query; the form and multipart calls carry theirs in the body, so their URL ends at the
        // path.
        EXPECT_EQ(out.operation->response()->url, origin.url("/v1/feedback") + (c.body == Body::None ? "?token=T-secret" : "")) << what;
        auto arrived = take(landed);
        // Must stop the test on failure, because the next line reads the first element.
        ASSERT_EQ(arrived.size(), 1u) << what;
        auto& seen = arrived[0];
        EXPECT_EQ(seen.method, c.arrives) << what;
        if (std::string(c.arrives) == "POST") {
            // For multipart this header includes the boundary, so it has to arrive exactly as
            // built or the server could not split the body.
            EXPECT_EQ(seen.contentType, sent.headers.value("Content-Type").value_or("")) << what;
            if (c.body == Body::Form) {
                EXPECT_EQ(seen.body, toString(sent.body)) << what;
            } else {
                ASSERT_EQ(seen.files.count("profile_photo"), 1u) << what;
                EXPECT_EQ(seen.files.find("profile_photo")->second.content, toString(photo.data)) << what;
                EXPECT_EQ(seen.files.find("content")->second.content, "反馈 & 意见") << what;
                EXPECT_EQ(seen.files.find("token")->second.content, "T-secret") << what;
            }
        } else {
            // Reached by the plain GETs and by both 303 cases that began as a POST; those must
            // lose the body and its Content-Type together.
            EXPECT_EQ(seen.body, "") << what;
            EXPECT_EQ(seen.contentType, "") << what << ": no content header without content";
        }
    }
    EXPECT_EQ(take(elsewhere).size(), 0u);
}

TEST_F(CurlRedirectTest, AnEndlessRedirectStopsAfterSixteenHops)
{
    // "/loop" redirects to itself within one origin, so the origin rule never ends the call and
    // only the hop limit can. The check is on the error, not on the number of hops.
    auto out = run(client->requestWithMethod("GET", "loop", {}));
    ASSERT_EQ(out.failures, 1) << describe(out);
    EXPECT_EQ(out.error->code, static_cast<long>(URLError::HTTPTooManyRedirects)) << describe(out);
}

TEST_F(CurlRedirectTest, APictureFollowsARedirectToAnotherOriginAndTakesNothingOfTheFirstThere)
{
    for (int status : { 301, 302, 303, 307, 308 }) {
        std::string what = std::to_string(status) + " to another origin";
        // No parameters are given, so the URL carries nothing of the caller's.
        // "/302/port/pictures/a.png" leads to "/pictures/a.png" on the other server.
        auto request = client->requestWithMethod("GET", std::to_string(status) + "/port/pictures/a.png", {});
        // Without this flag the same redirect fails, as the first test shows for "port".
        request.followsRedirectsToOtherOrigins = true;
        request.headers.set("Accept", std::string("image/*"));
        // Fields the first origin alone may see, had a caller put any on the call.
        request.headers.set("Cookie", std::string("sid=S-secret"));
        request.headers.set("X-DEVICE-ID", std::string("device-1"));
        request.headers.set("Authorization", std::string("Bearer T-secret"));
        auto out = run(std::move(request));
        ASSERT_EQ(out.successes, 1) << what << ": " << describe(out);
        EXPECT_EQ(out.bodyText(), "landed GET") << what;
        EXPECT_EQ(out.operation->response()->url, other.url("/pictures/a.png")) << what;
        auto arrived = take(elsewhere);
        ASSERT_EQ(arrived.size(), 1u) << what;
        // httplib compares header names without regard to case, so a field sent in another
        // spelling would still be found.
        for (const char* secret : { "Cookie", "X-DEVICE-ID", "Authorization" })
            EXPECT_FALSE(arrived[0].headers.count(secret)) << what << ": " << secret << " reached the other origin";
        // Dropping the caller's fields must not drop everything: Accept and User-Agent still go to
        // the second origin.
        EXPECT_EQ(arrived[0].headers.find("Accept")->second, "image/*") << what;
        EXPECT_TRUE(arrived[0].headers.count("User-Agent")) << what;
    }
    EXPECT_EQ(take(landed).size(), 0u);
}

// Every case sets the flag that permits leaving the origin, so each refusal comes from another
// rule: the scheme of the target for the GET, the method of the call for the POSTs. The 303 case
// matters because that hop would be a GET without a body, yet the call is still refused for having
// started as a POST.
TEST_F(CurlRedirectTest, APictureGoesToAnotherOriginOnlyOverHttpsAndOnlyAsAPlainGet)
{
    struct Case {
        const char* method;
        const char* path;
        URLError error;
    };
    const Case cases[] = {
        // Plain http leads nowhere but this machine's loopback.
        { "GET", "302/plain/pictures/a.png", URLError::SecureConnectionRequired },
        // A call with a body carries something of the caller's.
        { "POST", "307/port/pictures/a.png", URLError::BadServerResponse },
        { "POST", "303/port/pictures/a.png", URLError::BadServerResponse },
    };
    for (const auto& c : cases) {
        std::string what = std::string(c.method) + " " + c.path;
        // The token goes into the query of the GET and into the body of the POSTs.
        auto request = client->requestWithMethod(c.method, c.path, { { "token", "T-secret" } });
        request.followsRedirectsToOtherOrigins = true;
        auto out = run(std::move(request));
        ASSERT_EQ(out.failures, 1) << what << ": " << describe(out);
        // The two rules report different codes, so a case refused for the wrong reason fails here.
        EXPECT_EQ(out.error->code, static_cast<long>(c.error)) << what << ": " << describe(out);
    }
    // The plain http target is neither of the two servers, so these two checks speak for the POST
    // cases, whose Location is the other server.
    EXPECT_EQ(take(elsewhere).size(), 0u);
    EXPECT_EQ(other.connections(), 0) << "not even a connection to the other origin";
}

}
