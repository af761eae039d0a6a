/*
 * Drives an HttpClient over a scripted transport, so the test decides what each request gets back
 * and when. A test scripts an answer for a path, starts a call, and spins the main run loop
 * through finish() until the operation ends. It then compares two records: the Outcome, which
 * counts handler calls and keeps the object or error, and the transport's last call, which shows
 * what would have gone out. Delayed answers run on virtual time moved by advance(). Some tests
 * work on a copy of the client, so a decoder can be replaced without touching the shared one.
 */
#include "kit/net/HttpClient.h"
#include "kit/base/DispatchQueue.h"
#include "kit/base/RunLoop.h"
#include "kit/net/JsonResponseDecoder.h"
#include "kit/net/URLErrors.h"
#include "tests/support/HttpOutcome.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/ScriptedTransport.h"

#include <nlohmann/json.hpp>

using namespace kit;

namespace {

using Outcome = testsupport::HttpOutcome;

// A decoder that posts work to the main thread while decoding, as requests that change the session do.
class RecordingDecoder : public JsonResponseDecoder {
public:
    // Notes the thread it runs on, posts a step to the main run loop, then leaves the real
    // decoding to the base class. The post comes before the result is returned, so the log can
    // show whether the handler waits behind it.
    Result<std::any> responseObjectForResponse(const HttpResponse& response, const Bytes& data) override
    {
        onMainThread = RunLoop::isMainThread();
        // The posted block holds a bare pointer to the decoder, so the decoder has to outlive it.
        // The test keeps its own shared pointer until the operation has finished.
        RunLoop::main().post([this] { log->push_back("decoder's main-thread step"); });
        return JsonResponseDecoder::responseObjectForResponse(response, data);
    }
    // Shared, so a success handler can write to the same log without holding the decoder itself.
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    // Atomic because decoding may happen on another thread while the test reads the flag on the
    // main one.
    std::atomic<bool> onMainThread = true;
};

class HttpClientTest : public testsupport::PlatformTest {
protected:
    void SetUp() override
    {
        // The platform fixture is set up first, before the transport and client are created on top
        // of it.
        PlatformTest::SetUp();
        transport = ScriptedTransport::create();
        client = HttpClient::create("https://api.kaxolin.test/", transport);
    }
    // Passes on what runUntil reports, so callers wrap it in ASSERT_TRUE and stop before reading
    // results of a call that did not end.
    bool finish(const std::shared_ptr<HttpOperation>& op)
    {
        return runUntil([&] { return op->isFinished(); });
    }

    std::shared_ptr<ScriptedTransport> transport;
    std::shared_ptr<HttpClient> client;
};

TEST_F(HttpClientTest, GetSendsSortedQueryAndDefaultHeadersAndDecodesJson)
{
    transport->on("/v1/score", ScriptedTransport::Answer::json(R"({"result":"ok","n":3})"));
    Outcome out;
    // The parameters are given out of order on purpose: mt, request_time, b must come out as b,
    // mt, request_time, and the space in "x y" as %20. The relative path is joined to the base
    // URL, whose trailing slash must not be doubled.
    auto op = client->GET("v1/score", { { "mt", "0" }, { "request_time", "1.5" }, { "b", "x y" } }, out.success(), out.failure());
    ASSERT_TRUE(finish(op));

    auto call = transport->lastCall();
    EXPECT_EQ(call.method(), "GET");
    EXPECT_EQ(call.url(), "https://api.kaxolin.test/v1/score?b=x%20y&mt=0&request_time=1.5");
    EXPECT_TRUE(call.header("User-Agent").has_value());
    EXPECT_EQ(call.header("Accept-Language"), "zh-Hans;q=1");
    EXPECT_TRUE(call.request.body.empty());
    ASSERT_EQ(out.successes, 1);
    EXPECT_EQ(out.failures, 0);
    EXPECT_EQ(out.operation, op);
    EXPECT_EQ(std::any_cast<Json>(out.object)["n"], 3);
    EXPECT_EQ(op->response()->statusCode, 200);
}

TEST_F(HttpClientTest, PostSendsFormBodyAndMultipartSendsTextPartsThenTheFile)
{
    transport->setDefaultAnswer(ScriptedTransport::Answer::json("{}"));
    Outcome form;
    // A full URL is accepted in place of a relative path. In the body the keys are sorted, so
    // password precedes user. The + and = inside the value become %2B and %3D, otherwise they
    // would read as a space and a separator, and each Chinese character becomes three escaped
    // UTF-8 bytes.
    auto op = client->POST("https://api.kaxolin.test/v1/user/login", { { "user", "张三" }, { "password", "a+b=c" } }, form.success(), form.failure());
    ASSERT_TRUE(finish(op));
    auto call = transport->lastCall();
    EXPECT_EQ(call.method(), "POST");
    EXPECT_EQ(call.header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(call.bodyText(), "password=a%2Bb%3Dc&user=%E5%BC%A0%E4%B8%89");

    Outcome upload;
    // The zero byte in the middle shows that the file is copied by length and not cut off as a C
    // string would be.
    MultipartFile file { "profile_photo", "profile_photo.jpg", "image/jpeg", Bytes { 0xFF, 0xD8, 0x00, 0xFF, 0xD9 } };
    op = client->POST("v1/user/profile_photo", { { "token", "T" }, { "request_time", "2" } }, file, upload.success(), upload.failure());
    ASSERT_TRUE(finish(op));
    call = transport->lastCall();
    auto type = call.header("Content-Type").value_or("");
    ASSERT_TRUE(type.starts_with("multipart/form-data; boundary="));
    // The boundary is the client's choice, so it is read back from the header. The first equals
    // sign is the one right after "boundary", as the prefix checked above holds no other.
    std::string boundary = type.substr(type.find('=') + 1);
    // Text parts come in key order, request_time before token although they were passed the other
    // way round, and the file follows them. The explicit length 5 keeps the bytes after \x00;
    // without it the string would end after two bytes.
    std::string expected = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"request_time\"\r\n\r\n2\r\n"
        + "--" + boundary + "\r\nContent-Disposition: form-data; name=\"token\"\r\n\r\nT\r\n"
        + "--" + boundary + "\r\nContent-Disposition: form-data; name=\"profile_photo\"; filename=\"profile_photo.jpg\"\r\n"
        + "Content-Type: image/jpeg\r\n\r\n" + std::string("\xFF\xD8\x00\xFF\xD9", 5) + "\r\n"
        + "--" + boundary + "--\r\n";
    EXPECT_EQ(call.bodyText(), expected);
}

// An answer within the decoder's inline limit is decoded where it arrived (the scripted transport
// answers on the main thread, as the libcurl transport does), a larger one on the decoding queue;
// either way the decoder's main-thread work runs before the handler.
TEST_F(HttpClientTest, SmallAnswersAreDecodedWhereTheyArriveLargeOnesOffTheMainThread)
{
    // The JSON around the filler takes 27 bytes. A filler of 10 makes a body of 37 bytes, while a
    // filler as long as the limit makes one 27 bytes over it.
    const struct {
        size_t filler;
        bool onMain;
    } cases[] = { { 10, true }, { JsonResponseDecoder::InlineDecodingLimit, false } };
    for (const auto& c : cases) {
        auto decoder = std::make_shared<RecordingDecoder>();
        auto copy = client->copy();
        copy->setResponseDecoder(decoder);
        transport->on("score", ScriptedTransport::Answer::json(R"({"result":"ok","filler":")" + std::string(c.filler, 'x') + R"("})"));
        auto log = decoder->log;
        // Captures the log alone, so the handler does not extend the decoder's life.
        auto op = copy->GET(
            "v1/score", {}, [log](auto&, auto&) { log->push_back("success handler"); }, nullptr);
        ASSERT_TRUE(finish(op)) << c.filler;
        // The flag starts out true, so false can only come from a decoder that really ran
        // elsewhere. For the small body it is the log entry that proves the decoder ran.
        EXPECT_EQ(decoder->onMainThread, c.onMain) << c.filler;
        EXPECT_EQ(*log, (std::vector<std::string> { "decoder's main-thread step", "success handler" })) << c.filler;
        // The copy has its own decoder; the base client keeps the JSON decoder and shares the
        // transport.
        EXPECT_NE(client->responseDecoder(), copy->responseDecoder());
        EXPECT_EQ(client->transport(), copy->transport());
    }
}

TEST_F(HttpClientTest, FailuresReachTheFailureHandler)
{
    struct Case {
        ScriptedTransport::Answer answer;
        std::string domain;
        long code;
    };
    // Two failures come from the transport and three from the decoder: a bad status gives -1011
    // even with valid JSON, an unaccepted content type -1016, and a body that does not parse
    // -1017.
    const Case cases[] = {
        { ScriptedTransport::Answer::failure(URLError::NotConnectedToInternet), URLErrorDomain, -1009 },
        { ScriptedTransport::Answer::failure(URLError::TimedOut), URLErrorDomain, -1001 },
        { ScriptedTransport::Answer::json(R"({"result":"failure"})", 500), HttpResponseErrorDomain, -1011 },
        { ScriptedTransport::Answer::text("<html/>", "text/html"), HttpResponseErrorDomain, -1016 },
        { ScriptedTransport::Answer::json("{oops"), HttpResponseErrorDomain, -1017 },
    };
    for (auto& c : cases) {
        // The same path is scripted again in each round, so the newest answer has to replace the
        // one before.
        transport->on("case", c.answer);
        Outcome out;
        auto op = client->GET("case", {}, out.success(), out.failure());
        ASSERT_TRUE(finish(op));
        EXPECT_EQ(out.successes, 0);
        // Stops here unless a failure was reported, because the lines below dereference the error.
        ASSERT_EQ(out.failures, 1);
        EXPECT_EQ(out.error->domain, c.domain);
        EXPECT_EQ(out.error->code, c.code);
        EXPECT_TRUE(out.error->message.has_value());
    }
}

TEST_F(HttpClientTest, CancelReportsMinus999OnceWhetherTheAnswerCameOrNot)
{
    // One path gets no answer at all, the other gets one after 5 virtual seconds, which is still
    // outstanding when the call is cancelled.
    transport->on("never", ScriptedTransport::Answer::silence());
    transport->on("late", ScriptedTransport::Answer::json("{}").after(5));
    for (std::string path : { "never", "late" }) {
        Outcome out;
        auto op = client->GET(path, {}, out.success(), out.failure());
        op->cancel();
        // The second cancel must not bring a second failure report.
        op->cancel();
        ASSERT_TRUE(finish(op));
        // Moves past the 5 seconds of the late answer before counting, so an answer delivered in
        // spite of the cancel would show up.
        advance(10);
        EXPECT_EQ(out.successes, 0) << path;
        ASSERT_EQ(out.failures, 1) << path;
        EXPECT_TRUE(out.error->isCancelled());
        EXPECT_TRUE(op->isCancelled());
        EXPECT_TRUE(transport->lastCall().cancelled);
    }

    // Cancelled while the answer is being decoded (off the main thread: it is longer than what is
    // decoded where it arrives): still only -999.
    struct HeldDecoder : JsonResponseDecoder {
        // Tells the test that decoding has begun, then blocks until the test lets it go on. This
        // holds the operation between the arrival of the answer and its handler.
        Result<std::any> responseObjectForResponse(const HttpResponse& response, const Bytes& data) override
        {
            entered.signal();
            leave.wait();
            return JsonResponseDecoder::responseObjectForResponse(response, data);
        }
        Semaphore entered, leave;
    };
    auto decoder = std::make_shared<HeldDecoder>();
    auto copy = client->copy();
    copy->setResponseDecoder(decoder);
    // The filler makes the body 13 bytes longer than the limit, which sends it to the decoding
    // queue. Decoded inline, it would block the main thread in leave.wait(), and the signal that
    // frees it comes from that same thread.
    transport->on("fast", ScriptedTransport::Answer::json(R"({"filler":")" + std::string(JsonResponseDecoder::InlineDecodingLimit, 'x') + R"("})"));
    Outcome out;
    auto op = copy->GET("fast", {}, out.success(), out.failure());
    // Lets the transport deliver its answer on the main thread. The wait on the next line blocks
    // that thread, so the delivery has to happen first.
    kit::RunLoop::main().runPending();
    ASSERT_TRUE(decoder->entered.wait(10));
    op->cancel();
    // Released after the cancel, so decoding ends normally and its good result has to be dropped.
    decoder->leave.signal();
    ASSERT_TRUE(finish(op));
    EXPECT_EQ(out.successes, 0);
    EXPECT_EQ(out.failures, 1);
}

TEST_F(HttpClientTest, LateAnswerArrivesWithVirtualTime)
{
    transport->on("late", ScriptedTransport::Answer::json("{}").after(3));
    Outcome out;
    auto op = client->GET("late", {}, out.success(), out.failure());
    // The answer is due at 3 seconds: at 2.9 the operation must still be open, and the further 0.1
    // reaches the due time.
    advance(2.9);
    EXPECT_FALSE(op->isFinished());
    advance(0.1);
    ASSERT_TRUE(finish(op));
    EXPECT_EQ(out.successes, 1);
}

TEST_F(HttpClientTest, PlainHttpIsRefusedExceptForLoopback)
{
    struct Case {
        std::string url;
        long code; // 0: sent
    };
    // Plain http to an ordinary host gives -1022 and a scheme that is not supported gives -1002.
    // Loopback hosts may use http, by number with a port or by name.
    const Case cases[] = {
        { "http://api.kaxolin.test/v1/score", -1022 },
        { "ftp://api.kaxolin.test/file", -1002 },
        { "http://127.0.0.1:8080/v1/score", 0 },
        { "http://localhost/v1/score", 0 },
        { "https://api.kaxolin.test/v1/score", 0 },
    };
    transport->setDefaultAnswer(ScriptedTransport::Answer::json("{}"));
    for (auto& c : cases) {
        // Counted before the call, so a refused URL can be shown not to have reached the transport
        // and an allowed one to have reached it once.
        size_t before = transport->callCount();
        Outcome out;
        auto op = client->GET(c.url, {}, out.success(), out.failure());
        ASSERT_TRUE(finish(op));
        if (c.code) {
            EXPECT_EQ(transport->callCount(), before) << c.url;
            ASSERT_EQ(out.failures, 1) << c.url;
            EXPECT_TRUE(out.error->isURL(static_cast<URLError>(c.code))) << c.url;
        } else {
            EXPECT_EQ(transport->callCount(), before + 1) << c.url;
            EXPECT_EQ(out.successes, 1) << c.url;
        }
    }
}

TEST_F(HttpClientTest, HandlersAndDecoderAreReleasedWhenTheCallEnds)
{
    // A request object holds its client copy, and the copy holds the request as its decoder: the
    // cycle lasts while the call runs and is broken by the owner at completion.
    struct Request : JsonResponseDecoder {
        std::shared_ptr<HttpClient> http;
    };
    auto request = std::make_shared<Request>();
    std::weak_ptr<Request> weakRequest = request;
    request->http = client->copy();
    // Closes the cycle: the request owns the client copy, and the copy owns the request as its
    // decoder.
    request->http->setResponseDecoder(request);
    transport->on("x", ScriptedTransport::Answer::json("{}"));
    // A probe captured by the handler alone, which tells whether the handler itself was destroyed.
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> weakCaptured = captured;
    // Clearing http when the handler runs breaks the cycle. The handler's own capture of the
    // request remains, and goes when the operation lets go of its handlers.
    auto op = request->http->GET(
        "x", {}, [request, captured](auto&, auto&) { request->http = nullptr; }, nullptr);
    request.reset();
    captured.reset();
    // With the local pointer gone, the request must live on through the running call; otherwise
    // the checks after completion would prove nothing.
    EXPECT_FALSE(weakRequest.expired());
    ASSERT_TRUE(finish(op));
    // The test still holds op here, so a finished operation must have released its handlers and
    // decoder and not wait for its own destruction.
    EXPECT_TRUE(weakRequest.expired());
    EXPECT_TRUE(weakCaptured.expired());
}

TEST_F(HttpClientTest, PlainDownloadReportsProgressThenTheBody)
{
    auto copy = client->copy();
    // The plain decoder hands the body over as Bytes and accepts text/html, which the JSON decoder
    // would refuse with -1016.
    copy->setResponseDecoder(std::make_shared<HttpResponseDecoder>());
    auto answer = ScriptedTransport::Answer::text("<html>page</html>", "text/html");
    transport->on("page", answer);
    std::vector<std::pair<int64_t, int64_t>> progress;
    Outcome out;
    // Unlike GET and POST, this only builds the operation. Progress can therefore be attached
    // before start(), and the call count stays 0 until then.
    auto op = copy->operationWithRequest(HttpRequest { "GET", "https://www.kaxolin.test/page" }, out.success(), out.failure());
    op->setDownloadProgress([&](int64_t received, int64_t expected) { progress.emplace_back(received, expected); });
    EXPECT_EQ(transport->callCount(), 0u);
    op->start();
    ASSERT_TRUE(finish(op));
    // The page is 6 + 4 + 7 = 17 bytes and arrives in one piece, so there is a single report with
    // received equal to expected.
    EXPECT_EQ(progress, (std::vector<std::pair<int64_t, int64_t>> { { 17, 17 } }));
    ASSERT_EQ(out.successes, 1);
    EXPECT_EQ(toString(std::any_cast<Bytes>(out.object)), "<html>page</html>");
}

TEST_F(HttpClientTest, OperationsHaveDistinctIdentities)
{
    transport->setDefaultAnswer(ScriptedTransport::Answer::silence());
    // Both calls use the same path, so an identifier derived from the request would clash.
    auto a = client->GET("a", {}, nullptr, nullptr);
    auto b = client->GET("a", {}, nullptr, nullptr);
    EXPECT_NE(a->identifier(), b->identifier());
    EXPECT_TRUE(a->isExecuting());
    // The transport stays silent, so cancelling is what brings these operations to an end.
    a->cancel();
    b->cancel();
    ASSERT_TRUE(finish(a));
    ASSERT_TRUE(finish(b));
}

}
