// The libcurl transport against servers that answer badly or without end: what the call reports,
// and that memory stays bounded.
#include "kit/net/CurlTransport.h"
#include "kit/net/HttpClient.h"
#include "kit/net/HttpResponseDecoder.h"
#include "tests/support/HttpOutcome.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/RawHttpCapture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

using namespace kit;

namespace {

using Outcome = testsupport::HttpOutcome;

// Answers every connection on 127.0.0.1 with the same bytes, whatever was asked, then closes. For
// answers no HTTP library would send. Stops by itself when destroyed.
class RawAnswerServer {
public:
    // Listens before the thread starts, so a client can connect as soon as the constructor
    // returns; early connections wait in the backlog.
    explicit RawAnswerServer(std::string answer)
        : m_answer(std::move(answer))
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port stays zero, which lets the system pick a free one on bind. getsockname below
        // reads back which one it was.
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        ::listen(m_listener, 8);
        m_thread = std::thread([this] { serve(); });
    }
    ~RawAnswerServer()
    {
        m_stop = true;
        // The thread must be gone before the listener is closed, as it still polls that
        // descriptor. An idle server notices the flag within about 50 ms.
        m_thread.join();
        ::close(m_listener);
    }
    std::string url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

private:
    // Handles one connection at a time: reads a request head, sends the fixed answer and closes.
    void serve()
    {
        while (!m_stop) {
            pollfd p { m_listener, POLLIN, 0 };
            // The short time-out is what lets the loop look at m_stop when nobody connects; a
            // plain accept would block and the destructor would hang in join.
            if (::poll(&p, 1, 50) <= 0)
                continue;
            int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            std::string request;
            char buffer[4096];
            // The blank line may arrive split over several reads, so the search covers all that
            // has been collected. A silent client is given up on after 5 seconds without data, and
            // the answer is sent all the same.
            while (request.find("\r\n\r\n") == std::string::npos) {
                pollfd r { fd, POLLIN, 0 };
                if (::poll(&r, 1, 5000) <= 0)
                    break;
                ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, static_cast<size_t>(n));
            }
            size_t sent = 0;
            while (sent < m_answer.size() && !m_stop) {
                // send may take only part of the answer, so the loop goes on from what was
                // accepted. MSG_NOSIGNAL turns a client that hung up early into an error return
                // instead of a SIGPIPE that would end the test process.
                ssize_t n = ::send(fd, m_answer.data() + sent, m_answer.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += static_cast<size_t>(n);
            }
            ::shutdown(fd, SHUT_WR);
            ::close(fd);
        }
    }

    std::string m_answer;
    int m_listener = -1;
    int m_port = 0;
    // Written by the destructor's thread and read by the serving one, hence atomic.
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

// Uses the raw-body decoder throughout, so a failure comes from the transport or the client's own
// rules and never from parsing the content.
class HostileServerTest : public testsupport::PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        transport = CurlTransport::create();
        auto& s = loopback.server();
        // Sends until the client stops reading (bounded, so the server always ends by itself).
        s.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [this](size_t offset, httplib::DataSink& sink) {
                std::string part(64 * 1024, 'e');
                // Gives up after 512 MiB even if the client never stops. Normally the failed write
                // below ends it much sooner, when the client has closed the connection.
                if (offset > 512u * 1024 * 1024)
                    return false;
                if (!sink.write(part.data(), part.size()))
                    return false;
                // Updated only after a successful write, so it holds the number of body bytes the
                // server could hand over. The test reads it from another thread.
                endlessSent = offset + part.size();
                return true;
            });
        });
        // A compressible body that the server gzips when asked (a small answer on the wire).
        s.Get("/inflating", [](const httplib::Request& req, httplib::Response& res) {
            size_t size = std::stoul(req.get_param_value("size"));
            // A run of one repeated character compresses extremely well, so the decoded size can
            // be far larger than what travels over the wire.
            res.set_content(std::string(size, ' '), "application/json");
        });
        s.Get("/sized", [](const httplib::Request& req, httplib::Response& res) {
            size_t size = std::stoul(req.get_param_value("size"));
            res.set_content(std::string(size, '1'), "application/json");
        });
        s.Get("/echo", [](const httplib::Request&, httplib::Response& res) { res.set_content("echo", "text/plain"); });
        s.Get("/redirect", [](const httplib::Request& req, httplib::Response& res) { res.set_redirect(req.get_param_value("to"), 302); });
        loopback.start();
        client = HttpClient::create(loopback.url("/"), transport);
        client->setResponseDecoder(std::make_shared<HttpResponseDecoder>());
    }
    void TearDown() override
    {
        // Both go before stop(), since their connections could otherwise keep server threads
        // occupied.
        client.reset();
        transport.reset();
        loopback.stop();
        PlatformTest::TearDown();
    }
    // Runs a GET to the end and gives what reached its handlers.
    Outcome get(const std::string& url, const std::shared_ptr<HttpClient>& through = nullptr)
    {
        Outcome out;
        // Without a second argument the fixture's client is used. An absolute URL goes to whatever
        // server it names, a relative one to the loopback server.
        auto& c = through ? through : client;
        auto op = c->operationWithRequest(c->requestWithMethod("GET", url, {}), out.success(), out.failure());
        op->start();
        // Waits for a handler call as well as for the finished state, so the outcome is complete
        // when it is returned. After 30 seconds the expectation fails, but the outcome is still
        // returned and the caller's own checks run.
        EXPECT_TRUE(runUntil([&] { return op->isFinished() && out.calls() > 0; }, 30)) << url;
        return out;
    }
    static std::string describe(const Outcome& out)
    {
        if (out.error)
            return out.error->domain + " " + std::to_string(out.error->code);
        return "success " + std::to_string(out.successes);
    }

    testsupport::LoopbackServer loopback;
    std::shared_ptr<CurlTransport> transport;
    std::shared_ptr<HttpClient> client;
    std::atomic<size_t> endlessSent = 0;
};

TEST_F(HostileServerTest, AnswersThatAreNotHttpAreBadServerResponses)
{
    std::string manyLines;
    // The lines add up to about 369 KB, yet none is longer than 19 bytes. This case therefore
    // tests the amount of headers, where the first one tests the length of a single line.
    for (int i = 0; i < 20'000; ++i)
        manyLines += "X-Header-" + std::to_string(i) + ": v\r\n";
    // Apart from the garbage line, each answer is well formed except for one thing and ends in a
    // proper two-byte body. The numeric cases have more than the three digits HTTP allows for a
    // status.
    const std::pair<const char*, std::string> cases[] = {
        { "a 1 MB header line", "HTTP/1.1 200 OK\r\nX-Long: " + std::string(1024 * 1024, 'a') + "\r\nContent-Length: 2\r\n\r\nok" },
        { "20,000 header lines", "HTTP/1.1 200 OK\r\n" + manyLines + "Content-Length: 2\r\n\r\nok" },
        { "a garbage status line", "GARBAGE\r\n\r\nok" },
        { "status 999999", "HTTP/1.1 999999 OK\r\nContent-Length: 2\r\n\r\nok" },
        { "status 1000", "HTTP/1.1 1000 Odd\r\nContent-Length: 2\r\n\r\nok" },
    };
    for (auto& [what, answer] : cases) {
        // A new server for each case, on its own port, so no connection from the previous case can
        // be reused.
        RawAnswerServer server(answer);
        auto out = get(server.url("/v1/score"));
        ASSERT_EQ(out.failures, 1) << what << ": " << describe(out);
        EXPECT_EQ(out.error->domain, URLErrorDomain) << what;
        EXPECT_EQ(out.error->code, static_cast<long>(URLError::BadServerResponse)) << what << ": " << describe(out);
    }
}

TEST_F(HostileServerTest, BodiesPastTheCapFailWith1103AndStopTheDownload)
{
    // The cap is set before the copy is made, because the point is that the copy takes it over;
    // the calls below go through the copy.
    client->setMaximumBodyLength(1024 * 1024);
    auto copy = client->copy();
    EXPECT_EQ(copy->maximumBodyLength(), 1024 * 1024) << "a copy keeps the cap";
    struct Case {
        const char* what;
        std::string path;
    };
    // The three go past the cap in different ways: by bytes received with no length announced, by
    // a Content-Length one byte too large, and by bytes after decompression, where the wire size
    // alone would look harmless.
    const Case cases[] = {
        { "an endless body", "endless" },
        { "an announced length past the cap", "sized?size=" + std::to_string(1024 * 1024 + 1) },
        { "a gzip answer inflating past the cap", "inflating?size=" + std::to_string(32 * 1024 * 1024) },
    };
    for (auto& c : cases) {
        auto out = get(c.path, copy);
        ASSERT_EQ(out.failures, 1) << c.what << ": " << describe(out);
        EXPECT_EQ(out.error->domain, URLErrorDomain);
        EXPECT_EQ(out.error->code, static_cast<long>(URLError::DataLengthExceedsMaximum)) << c.what << ": " << describe(out);
        ASSERT_TRUE(out.error->message.has_value());
        // Getting the key itself back would mean that the lookup in the strings table found
        // nothing.
        EXPECT_NE(*out.error->message, "url_error_data_length_exceeds_maximum") << "a message from the strings table";
    }
    // The limit is 64 times the cap because the server also counts bytes that are still in socket
    // buffers and were never read by the client.
    EXPECT_LT(endlessSent.load(), 64u * 1024 * 1024) << "the endless body was read far past the cap";

    // The cap is inclusive: 1048576 bytes pass here, while 1048577 failed above.
    auto exact = get("sized?size=" + std::to_string(1024 * 1024), copy);
    EXPECT_EQ(exact.successes, 1) << "an answer of exactly the cap: " << describe(exact);
    // Shows that the refusal above was about size and not about gzip: 512 KiB of decoded spaces
    // stay under the cap and arrive intact.
    auto inflated = get("inflating?size=" + std::to_string(512 * 1024), copy);
    ASSERT_EQ(inflated.successes, 1) << describe(inflated);
    EXPECT_EQ(inflated.bodyText(), std::string(512 * 1024, ' '));

    // API answers have a cap of a few MB by default.
    auto api = HttpClient::create(loopback.url("/"), transport);
    api->setResponseDecoder(std::make_shared<HttpResponseDecoder>());
    EXPECT_EQ(api->maximumBodyLength(), HttpRequest::DefaultMaximumBodyLength);
    // One byte past the default is enough to fail, which shows that the default is enforced and
    // not merely reported.
    auto big = get("sized?size=" + std::to_string(HttpRequest::DefaultMaximumBodyLength + 1), api);
    ASSERT_EQ(big.failures, 1) << describe(big);
    EXPECT_EQ(big.error->code, static_cast<long>(URLError::DataLengthExceedsMaximum));
}

TEST_F(HostileServerTest, OnlyTheEncodingsTheClientDecodesAreOffered)
{
    testsupport::RawHttpCapture capture;
    auto out = get(capture.url("/v1/score"));
    auto raw = capture.request();
    // The whole line is matched, from break to break, so one more encoding in the list would fail
    // the test. A server may answer in any encoding it was offered.
    EXPECT_NE(raw.find("\r\nAccept-Encoding: gzip, deflate\r\n"), std::string::npos) << raw;
}

TEST_F(HostileServerTest, RedirectsFollowTheClientsRuleForPlainHttp)
{
    std::string self = loopback.url("/echo");
    std::string localhost = "http://localhost:" + std::to_string(loopback.port()) + "/echo";
    struct Case {
        std::string to;
        long expected; // 0: followed to the echo
    };
    // Only the call's own origin is followed: the same server under another host name is another one.
    const Case cases[] = {
        { "/echo", 0 },
        { self, 0 },
        { localhost, static_cast<long>(URLError::BadServerResponse) },
        { "http://www.kaxolin.test/echo", static_cast<long>(URLError::BadServerResponse) },
        { "https://127.0.0.1:" + std::to_string(loopback.port()) + "/echo", static_cast<long>(URLError::BadServerResponse) },
        { "ftp://127.0.0.1/echo", static_cast<long>(URLError::UnsupportedURL) },
        { "file:///etc/passwd", static_cast<long>(URLError::UnsupportedURL) },
    };
    for (auto& c : cases) {
        // The target goes into the query unescaped, which works because none of them contains an
        // ampersand, a percent sign or a hash.
        auto out = get("redirect?to=" + c.to);
        if (c.expected == 0) {
            ASSERT_EQ(out.successes, 1) << c.to << ": " << describe(out);
            // The echo text proves that the redirect was followed to its end, and not that the 302
            // itself was taken as a success.
            EXPECT_EQ(out.bodyText(), "echo") << c.to;
        } else {
            ASSERT_EQ(out.failures, 1) << c.to;
            EXPECT_EQ(out.error->domain, URLErrorDomain) << c.to;
            EXPECT_EQ(out.error->code, c.expected) << c.to << ": " << describe(out);
        }
    }
}

}
