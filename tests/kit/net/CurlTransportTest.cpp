/*
 * Drives the libcurl transport, mostly through HttpClient, against a cpp-httplib server on the
 * loopback interface, and checks both what the server received and what the handlers were given.
 * The fixture registers the routes; their handlers run on the server's threads and share the
 * recorded requests, the uploaded parts and a release flag with the test under one mutex. Answers
 * are delivered on the main thread, so a test starts its calls, waits in runUntil, and reads the
 * outcome only afterwards. Two routes hold back all or part of their answer until release() is
 * called, which TearDown also does so that the server can stop.
 */
#include "kit/net/CurlTransport.h"
#include "kit/base/DispatchQueue.h"
#include "kit/base/Json.h"
#include "kit/base/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "kit/net/HttpResponseDecoder.h"
#include "kit/net/JsonResponseDecoder.h"
#include "kit/net/MultipartForm.h"
#include "tests/support/HttpOutcome.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/RawHttpCapture.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

using namespace kit;

namespace {

using Outcome = testsupport::HttpOutcome;

// What the server saw of one request.
struct Seen {
    std::string method;
    std::string target;
    httplib::Headers headers;
    std::string body;
};

// Holds one server, one transport and two clients over it that differ in their decoder: client
// reads JSON, plain hands back the raw body. Handlers capture the fixture itself, so the server
// must be stopped before the fixture's members go away.
class CurlTransportTest : public testsupport::PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        transport = CurlTransport::create();
        auto& s = loopback.server();
        // Copied into each handler that uses it. It runs on a server thread while the test may be
        // calling requests(), hence the lock.
        auto record = [this](const httplib::Request& req) {
            std::lock_guard lock(mutex);
            seen.push_back({ req.method, req.target, req.headers, req.body });
        };
        s.Get("/echo", [record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            // Only the value of i comes back, so the answer tells which call it belongs to: i=7
            // gives "echo 7".
            res.set_content("echo " + req.get_param_value("i"), "text/plain");
        });
        s.Post("/form", [record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content(R"({"result":"ok"})", "application/json");
        });
        s.Post("/upload", [this](const httplib::Request& req, httplib::Response& res) {
            {
                // The request and its parsed parts are stored under one lock, which the inner
                // scope drops before the answer is written.
                std::lock_guard lock(mutex);
                seen.push_back({ req.method, req.target, req.headers, req.body });
                files = req.files;
            }
            res.set_content("{}", "application/json");
        });
        // The body is valid JSON on purpose: a failure here can come only from the status, not
        // from the decoder.
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content(R"({"result":"failure","status":404})", "application/json");
        });
        s.Get("/big", [](const httplib::Request& req, httplib::Response& res) {
            size_t size = std::stoul(req.get_param_value("size"));
            std::string body(size, '\0');
            // The letters repeat every 26 bytes, which does not divide the 64 KiB chunk size. A
            // lost chunk would shift all that follows by 65536 % 26 = 16 letters, so the test's
            // comparison would notice it.
            for (size_t i = 0; i < size; ++i)
                body[i] = static_cast<char>('a' + i % 26);
            if (req.has_param("chunked")) {
                // The provider is called after this handler has returned, so it must own the body.
                // The shared pointer lets the lambda be copied without copying megabytes.
                auto shared = std::make_shared<std::string>(std::move(body));
                res.set_chunked_content_provider("application/octet-stream", [shared](size_t offset, httplib::DataSink& sink) {
                    // offset counts the bytes already sent. A 4 MiB body takes 64 full chunks: the
                    // last starts at 4128768 and ends exactly at the size, which triggers done()
                    // below. Without done() the chunked answer would never be terminated.
                    size_t n = std::min<size_t>(64 * 1024, shared->size() - offset);
                    sink.write(shared->data() + offset, n);
                    if (offset + n == shared->size())
                        sink.done();
                    return true;
                });
            } else {
                res.set_content(body, "application/octet-stream");
            }
        });
        // Sends part of an announced body, then drops the connection.
        s.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
            // The first call writes 1,000 of the 100,000 announced bytes. The second comes with
            // offset 1000 and returns false, which makes the server give up the connection with
            // 99,000 bytes still owed.
            res.set_content_provider(100'000, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset > 0)
                    return false;
                std::string part(1000, 'x');
                sink.write(part.data(), part.size());
                return true;
            });
        });
        // Answers only when the test lets it (or never, for a time-out).
        s.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            waitForRelease();
            res.set_content("late", "text/plain");
        });
        // A first chunk at once, the rest once released.
        s.Get("/stream", [this](const httplib::Request&, httplib::Response& res) {
            // The provider runs twice: at offset 0 it sends 1,000 bytes at once, at offset 1000 it
            // blocks until release(), sends 1,000 more and ends the body. Between the two calls
            // the client has data but cannot be finished.
            res.set_chunked_content_provider("application/octet-stream", [this](size_t offset, httplib::DataSink& sink) {
                if (offset > 0)
                    waitForRelease();
                std::string part(1000, 's');
                sink.write(part.data(), part.size());
                if (offset > 0)
                    sink.done();
                return true;
            });
        });
        // A JSON answer with a text of the asked size.
        s.Get("/json", [](const httplib::Request& req, httplib::Response& res) {
            // The JSON around the filler adds 27 bytes, so size=100 makes a body of 127 bytes. The
            // size asked for is that of the text, not of the whole answer.
            std::string filler(std::stoul(req.get_param_value("size")), 'x');
            res.set_content(R"({"result":"ok","filler":")" + filler + R"("})", "application/json");
        });
        loopback.start();
        // The base URL holds the server's port, so the client is made after the server has
        // started. Relative paths such as "echo" in the tests are resolved against it.
        client = HttpClient::create(loopback.url("/"), transport);
        plain = client->copy();
        // Set on the copy only; client keeps its JSON decoder, which the form test relies on when
        // it casts the object to Json.
        plain->setResponseDecoder(std::make_shared<HttpResponseDecoder>());
    }
    void TearDown() override
    {
        // Must come first: a handler still blocked in waitForRelease(), as after the time-out
        // case, would keep its server thread busy and stop() could not complete.
        release();
        // Closing the client's connections first lets the server stop without waiting them out.
        client.reset();
        plain.reset();
        transport.reset();
        loopback.stop();
        PlatformTest::TearDown();
    }

    // Blocks the calling server thread. It must not be called on the main thread, where the
    // release would then never be reached.
    void waitForRelease()
    {
        std::unique_lock lock(mutex);
        // The predicate covers a release that came before the wait began as well as spurious
        // wake-ups.
        releasedChanged.wait(lock, [this] { return released; });
    }
    // The flag is never set back, so after the first call the held routes answer at once for the
    // rest of the test. Calling it again, as TearDown does after a test that already released,
    // changes nothing.
    void release()
    {
        {
            std::lock_guard lock(mutex);
            released = true;
        }
        releasedChanged.notify_all();
    }
    // Waits up to 20 seconds and returns false if the operation is still running then. Tests
    // assert on the result, since the outcome means nothing before the operation has finished.
    bool finish(const std::shared_ptr<HttpOperation>& op)
    {
        return runUntil([&] { return op->isFinished(); }, 20);
    }
    // Returns a copy taken under the lock, so the caller can look through it while server threads
    // go on recording.
    std::vector<Seen> requests()
    {
        std::lock_guard lock(mutex);
        return seen;
    }
    // Starts a GET through plain with a time-out of its own. The interval has to be set on the
    // request before it is moved into the operation. The handlers write into out, which must
    // therefore outlive the call.
    std::shared_ptr<HttpOperation> start(const std::string& path, Outcome& out, double timeout = HttpRequest::DefaultTimeoutInterval)
    {
        auto request = plain->requestWithMethod("GET", path, {});
        request.timeoutInterval = timeout;
        auto op = plain->operationWithRequest(std::move(request), out.success(), out.failure());
        op->start();
        return op;
    }

    // Declared first and so destroyed last, after the mutex and the condition variable its
    // handlers use. The order of destruction alone does not protect them; stopping the server in
    // TearDown does.
    testsupport::LoopbackServer loopback;
    std::shared_ptr<CurlTransport> transport;
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<HttpClient> plain;

    std::mutex mutex;
    std::condition_variable releasedChanged;
    bool released = false; // guarded
    std::vector<Seen> seen; // guarded
    httplib::MultipartFormDataMap files; // guarded
};

TEST_F(CurlTransportTest, GetAndFormPostArriveAsBuiltWithTheHeaders)
{
    Outcome get;
    // The name holds non-ASCII letters, a space and an ampersand. In the target below they become
    // UTF-8 escapes, %20 rather than a plus sign, and %26, so the ampersand cannot start a new
    // parameter.
    auto op = plain->GET("echo", { { "i", "7" }, { "name", "张 三&" } }, get.success(), get.failure());
    ASSERT_TRUE(finish(op));
    ASSERT_EQ(get.successes, 1) << (get.error ? toString(*get.error) : "");
    EXPECT_EQ(get.bodyText(), "echo 7");

    // Building the request by hand, instead of calling POST, gives the test the chance to add
    // headers before the operation takes it over.
    auto request = client->requestWithMethod("POST", "form", { { "token", "T=1" }, { "page", "2" } });
    request.headers.set("X-APP-TYPE", std::string("1"));
    request.headers.set("X-DEVICE-ID", std::string("abc123"));
    Outcome post;
    op = client->operationWithRequest(std::move(request), post.success(), post.failure());
    op->start();
    ASSERT_TRUE(finish(op));
    ASSERT_EQ(post.successes, 1) << (post.error ? toString(*post.error) : "");
    EXPECT_EQ(std::any_cast<Json>(post.object)["result"], "ok");

    auto arrived = requests();
    ASSERT_EQ(arrived.size(), 2u);
    EXPECT_EQ(arrived[0].method, "GET");
    EXPECT_EQ(arrived[0].target, "/echo?i=7&name=%E5%BC%A0%20%E4%B8%89%26");
    EXPECT_EQ(arrived[1].method, "POST");
    // The body has its keys in ascending order, page before token although token was given first,
    // and the equals sign inside the value is escaped: T=1 becomes T%3D1.
    EXPECT_EQ(arrived[1].body, "page=2&token=T%3D1");
    // Header names in httplib compare without regard to case. A missing header yields a marker
    // text, so it cannot be confused with one that arrived empty.
    auto header = [&](const std::string& name) {
        auto it = arrived[1].headers.find(name);
        return it == arrived[1].headers.end() ? std::string("<missing>") : it->second;
    };
    EXPECT_EQ(header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(header("X-APP-TYPE"), "1");
    EXPECT_EQ(header("X-DEVICE-ID"), "abc123");
    EXPECT_EQ(header("Accept-Language"), "zh-Hans;q=1");
    EXPECT_TRUE(header("User-Agent").find("; iOS ") != std::string::npos) << header("User-Agent");
    // libcurl can add Expect: 100-continue to a POST by itself and then hold the body back while
    // it waits for the server's go-ahead. The request has to arrive without that header.
    EXPECT_EQ(header("Expect"), "<missing>");
}

// libcurl reads a header line with nothing after the colon as an order to leave that header out;
// an empty one has to be handed over in its semicolon form. This test fails if an empty value goes
// through the ordinary form.
TEST_F(CurlTransportTest, EmptyHeaderValuesAreSentAsEmptyFields)
{
    testsupport::RawHttpCapture capture;
    // An absolute URL in place of a path sends the call to the capture server instead of the
    // fixture's own.
    auto request = client->requestWithMethod("GET", capture.url("/v1/score"), {});
    request.headers.set("X-DEVICE-ID", std::string(""));
    Outcome out;
    auto op = client->operationWithRequest(std::move(request), out.success(), out.failure());
    op->start();
    ASSERT_TRUE(finish(op));
    auto raw = capture.request();
    // The line break in front pins the match to the start of a header line, and the one behind the
    // colon shows that not even a space follows.
    EXPECT_NE(raw.find("\r\nX-DEVICE-ID:\r\n"), std::string::npos) << raw;
}

TEST_F(CurlTransportTest, MultipartBodyArrivesByteForByteAndParses)
{
    Bytes photo(300 * 1024);
    // The shifted term keeps the pattern from repeating every 256 bytes. The data also holds zero
    // bytes, for example at index 342, where 342 * 131 ends in 2 and 342 >> 7 is 2, so code that
    // treats the body as a C string would cut it short.
    for (size_t i = 0; i < photo.size(); ++i)
        photo[i] = static_cast<uint8_t>((i * 131) ^ (i >> 7));
    // FF D8 is how a JPEG file starts, and 0xFF never occurs in UTF-8, so handling the photo as
    // text would damage it from the first byte.
    photo[0] = 0xFF;
    photo[1] = 0xD8;
    HttpParameters parameters = { { "token", "T" }, { "request_time", "1700000000.5" } };
    MultipartFile file { "profile_photo", "profile_photo.jpg", "image/jpeg", photo };

    testsupport::RawHttpCapture capture;
    Outcome raw;
    auto op = client->POST(capture.url("/v1/user/profile_photo"), parameters, file, raw.success(), raw.failure());
    ASSERT_TRUE(finish(op));
    EXPECT_EQ(raw.successes, 1);
    auto bytes = capture.request();
    auto headEnd = bytes.find("\r\n\r\n");
    ASSERT_NE(headEnd, std::string::npos);
    auto head = bytes.substr(0, headEnd);
    auto typeStart = head.find("Content-Type: multipart/form-data; boundary=");
    ASSERT_NE(typeStart, std::string::npos) << head;
    auto boundaryStart = typeStart + std::string("Content-Type: multipart/form-data; boundary=").size();
    // The expected body can match only if it uses the same boundary as the request, so that is
    // read from the Content-Type header, up to the end of its line.
    MultipartForm expected(head.substr(boundaryStart, head.find("\r\n", boundaryStart) - boundaryStart));
    // request_time goes before token, although the parameters list token first: text fields are
    // written in ascending order of key, and the file comes after them.
    expected.addText("request_time", "1700000000.5");
    expected.addText("token", "T");
    expected.addFile("profile_photo", "profile_photo.jpg", "image/jpeg", photo);
    // The 4 skips the blank line that ends the head. Comparing inside EXPECT_TRUE keeps 300 KB of
    // binary out of the message when the bodies differ.
    EXPECT_TRUE(bytes.substr(headEnd + 4) == toString(expected.body()));

    // A real form-data parser reads the same parts back.
    Outcome parsed;
    op = client->POST("upload", parameters, file, parsed.success(), parsed.failure());
    ASSERT_TRUE(finish(op));
    ASSERT_EQ(parsed.successes, 1) << (parsed.error ? toString(*parsed.error) : "");
    // Held to the end of the test body, because part refers into the shared map. It is released
    // before TearDown, whose release() locks the same mutex.
    std::lock_guard lock(mutex);
    ASSERT_EQ(files.count("profile_photo"), 1u);
    auto& part = files.find("profile_photo")->second;
    EXPECT_EQ(part.filename, "profile_photo.jpg");
    EXPECT_EQ(part.content_type, "image/jpeg");
    EXPECT_TRUE(part.content == toString(photo));
    EXPECT_EQ(files.find("token")->second.content, "T");
    EXPECT_EQ(files.find("request_time")->second.content, "1700000000.5");
}

TEST_F(CurlTransportTest, CancelBeforeAndDuringTheTransferReportsMinus999Only)
{
    Outcome before;
    auto op = start("echo?i=1", before);
    // Follows start() with no run of the main loop in between, so no answer can have been
    // delivered yet. The call must still end through its failure handler, exactly once.
    op->cancel();
    ASSERT_TRUE(finish(op));
    EXPECT_EQ(before.successes, 0);
    ASSERT_EQ(before.failures, 1);
    EXPECT_TRUE(before.error->isCancelled());

    Outcome during;
    int64_t received = 0;
    // The operation is made without the start() helper because the progress handler has to be in
    // place before the transfer begins.
    op = plain->operationWithRequest(plain->requestWithMethod("GET", "stream", {}), during.success(), during.failure());
    op->setDownloadProgress([&](int64_t r, int64_t) { received = r; });
    op->start();
    // Once the first 1,000 bytes are in, the transfer is known to be under way, and it cannot
    // complete because the server is waiting for release().
    ASSERT_TRUE(runUntil([&] { return received > 0; }, 20));
    op->cancel();
    ASSERT_TRUE(finish(op));
    // Comes only after the operation has finished; earlier, the rest of the body could arrive and
    // compete with the cancellation.
    release();
    EXPECT_EQ(during.successes, 0);
    ASSERT_EQ(during.failures, 1);
    EXPECT_TRUE(during.error->isCancelled());
}

TEST_F(CurlTransportTest, TransportFailuresBecomeUrlErrors)
{
    struct Case {
        std::string url;
        double timeout;
        URLError expected;
    };
    // The time-out of 0.3 seconds runs out because nothing releases the held route before
    // TearDown. The third address names a port nobody listens on, so the connection is refused.
    // The last is plain http to a host that is not loopback, and it must fail by that rule, not by
    // a failed name lookup.
    const Case cases[] = {
        { "cut", 60, URLError::NetworkConnectionLost },
        { "held", 0.3, URLError::TimedOut },
        { "http://127.0.0.1:" + std::to_string(testsupport::unusedLoopbackPort()) + "/", 60, URLError::CannotConnectToHost },
        { "http://www.kaxolin.test/page", 60, URLError::SecureConnectionRequired },
    };
    for (auto& c : cases) {
        Outcome out;
        auto op = start(c.url, out, c.timeout);
        ASSERT_TRUE(finish(op)) << c.url;
        EXPECT_EQ(out.successes, 0) << c.url;
        ASSERT_EQ(out.failures, 1) << c.url;
        EXPECT_EQ(out.error->domain, URLErrorDomain) << c.url;
        // The code is compared within the URL error domain checked just before; the same number in
        // another domain would mean something else.
        EXPECT_EQ(out.error->code, static_cast<long>(c.expected)) << c.url;
        EXPECT_TRUE(out.error->message.has_value());
    }
}

TEST_F(CurlTransportTest, LargeAnswersArriveWholeWithProgressForKnownAndUnknownLength)
{
    // 4 MiB takes many reads, so progress is reported along the way. It must stay within the
    // client's default cap on body length, or the call would fail.
    const size_t size = 4 * 1024 * 1024;
    for (bool chunked : { false, true }) {
        std::vector<std::pair<int64_t, int64_t>> progress;
        Outcome out;
        std::string path = "big?size=" + std::to_string(size) + (chunked ? "&chunked=1" : "");
        auto op = plain->operationWithRequest(plain->requestWithMethod("GET", path, {}), out.success(), out.failure());
        op->setDownloadProgress([&](int64_t r, int64_t e) { progress.emplace_back(r, e); });
        op->start();
        ASSERT_TRUE(finish(op));
        ASSERT_EQ(out.successes, 1) << (out.error ? toString(*out.error) : "");
        // The cast throws if the object is anything but Bytes, which is what the plain client's
        // decoder produces.
        auto body = std::any_cast<Bytes>(out.object);
        ASSERT_EQ(body.size(), size);
        bool intact = true;
        for (size_t i = 0; i < size && intact; ++i)
            intact = body[i] == static_cast<uint8_t>('a' + i % 26);
        EXPECT_TRUE(intact);

        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.back().first, static_cast<int64_t>(size));
        for (size_t i = 0; i < progress.size(); ++i) {
            // A chunked answer announces no length, so the expected total is -1 in each report;
            // otherwise it is the full size from the first report on.
            EXPECT_EQ(progress[i].second, chunked ? -1 : static_cast<int64_t>(size));
            if (i > 0) {
                // Strictly greater: a report that repeats the previous count fails the test just
                // as one that goes back does.
                EXPECT_GT(progress[i].first, progress[i - 1].first);
            }
        }
    }
}

TEST_F(CurlTransportTest, TwentyConcurrentCallsEachGetTheirOwnAnswer)
{
    // The handlers write into these elements, so the vector gets its full size up front; growing
    // it during the loop would move the outcomes away from under them.
    std::vector<Outcome> outs(20);
    std::vector<std::shared_ptr<HttpOperation>> ops;
    for (int i = 0; i < 20; ++i)
        ops.push_back(plain->GET("echo", { { "i", std::to_string(i) } }, outs[i].success(), outs[i].failure()));
    // One limit of 20 seconds covers all the calls together. The loop keeps running until the
    // slowest is finished, whatever order they end in.
    ASSERT_TRUE(runUntil([&] { return std::all_of(ops.begin(), ops.end(), [](auto& op) { return op->isFinished(); }); }, 20));
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(outs[i].successes, 1) << i;
        EXPECT_EQ(outs[i].bodyText(), "echo " + std::to_string(i));
    }
}

TEST_F(CurlTransportTest, StatusOutsideTheAcceptedRangeFailsWithTheBodyKept)
{
    // The error replaces the decoded object, but the operation still gives the status, the media
    // type and the raw body, so a caller can read the server's explanation.
    Outcome out;
    auto op = client->GET("missing", {}, out.success(), out.failure());
    ASSERT_TRUE(finish(op));
    ASSERT_EQ(out.failures, 1);
    EXPECT_EQ(out.error->code, static_cast<long>(URLError::BadServerResponse));
    EXPECT_EQ(op->response()->statusCode, 404);
    EXPECT_EQ(op->response()->mimeType(), "application/json");
    EXPECT_EQ(toString(op->responseData()), R"({"result":"failure","status":404})");
}

// The transport has no thread of its own: a small JSON answer is read where it arrives, on the main
// thread, in the wait that saw it come, and a large one on the decoding queue; either way the
// handler runs on the main thread after what the decoder posted there. Calls one after another
// reuse the transport's easy handles and connection and each gets its own answer.
TEST_F(CurlTransportTest, SmallAnswersAreReadOnTheMainThreadLargeOnesOnTheDecodingQueue)
{
    struct Where {
        bool main = false;
        bool queue = false;
    };
    // Notes where decoding happens, then lets the real decoder do the work. The flags and the log
    // are shared pointers, so the posted step does not depend on the decoder still being alive.
    class Recording : public JsonResponseDecoder {
    public:
        Result<std::any> responseObjectForResponse(const HttpResponse& response, const Bytes& data) override
        {
            where->main = RunLoop::isMainThread();
            where->queue = HttpClient::processingQueue()->isCurrent();
            // Posted before the decoder returns, so it stands in the main queue ahead of the
            // success handler even when decoding ran on another thread. The log is touched only on
            // the main thread and needs no lock.
            RunLoop::main().post([log = log] { log->push_back("decoder's main-thread step"); });
            return JsonResponseDecoder::responseObjectForResponse(response, data);
        }
        std::shared_ptr<Where> where = std::make_shared<Where>();
        std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    };
    // The middle case passes the inline limit by its filler alone. The small case after it shows
    // that a large answer does not change how the next one is read.
    const struct {
        size_t size;
        bool onQueue;
    } cases[] = { { 100, false }, { JsonResponseDecoder::InlineDecodingLimit + 1000, true }, { 2000, false } };
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            // A copy and a decoder for each call keep the flags and the log of one case from
            // showing up in the next.
            auto copy = client->copy();
            auto decoder = std::make_shared<Recording>();
            copy->setResponseDecoder(decoder);
            auto log = decoder->log;
            size_t length = 0;
            auto op = copy->GET(
                "json", { { "size", std::to_string(c.size) } },
                [log, &length](auto&, const std::any& object) {
                    length = std::any_cast<const Json&>(object)["filler"].get<std::string>().size();
                    log->push_back("success handler");
                },
                nullptr);
            ASSERT_TRUE(finish(op)) << c.size;
            EXPECT_EQ(decoder->where->main, !c.onQueue) << c.size;
            EXPECT_EQ(decoder->where->queue, c.onQueue) << c.size;
            EXPECT_EQ(length, c.size);
            EXPECT_EQ(*log, (std::vector<std::string> { "decoder's main-thread step", "success handler" })) << c.size;
        }
    }
}

// The transport works on the main thread whichever thread a call comes from: a call started on
// another thread is answered there, and one cancelled from another thread ends with -999 only.
TEST_F(CurlTransportTest, CallsStartedOrCancelledOnOtherThreadsAreAnsweredOnTheMainThread)
{
    // The counters are atomic so that a completion on a wrong thread is recorded without a data
    // race; the result relies on the main thread.
    struct Completion {
        std::atomic<int> completions = 0;
        std::atomic<bool> onMain = true;
        std::optional<Result<HttpAnswer>> result; // main thread
    };
    // Goes to the transport directly, without HttpClient. The callback shares ownership of the
    // completion, so it stays valid however late it is called.
    auto call = [&](const std::string& path, const std::shared_ptr<Completion>& completion) {
        auto request = plain->requestWithMethod("GET", path, {});
        HttpTransport::Callbacks callbacks;
        callbacks.completion = [completion](Result<HttpAnswer> result) {
            // Once false it stays false, so a later completion on the main thread cannot hide an
            // earlier one elsewhere.
            completion->onMain = completion->onMain && RunLoop::isMainThread();
            completion->result = std::move(result);
            // Counted last: whoever sees a count above zero can rely on the result being stored.
            ++completion->completions;
        };
        return transport->start(std::move(request), std::move(callbacks));
    };

    auto answered = std::make_shared<Completion>();
    // The thread is joined before the wait, so the answer cannot depend on it still existing. The
    // returned task is dropped as well, and the call must go on without it.
    std::thread([&] { call("echo?i=5", answered); }).join();
    ASSERT_TRUE(runUntil([&] { return answered->completions > 0; }, 20));
    EXPECT_TRUE(answered->onMain);
    ASSERT_TRUE(answered->result->ok());
    EXPECT_EQ(toString(answered->result->value().body), "echo 5");

    auto cancelled = std::make_shared<Completion>();
    // The held route sends nothing until release(), so cancelling is the only way this call can
    // end before the check.
    auto task = call("held", cancelled);
    std::thread([&] { task->cancel(); }).join();
    ASSERT_TRUE(runUntil([&] { return cancelled->completions > 0; }, 20));
    release();
    EXPECT_EQ(cancelled->completions, 1);
    EXPECT_TRUE(cancelled->onMain);
    ASSERT_FALSE(cancelled->result->ok());
    EXPECT_TRUE(cancelled->result->error().isCancelled());
}

}
