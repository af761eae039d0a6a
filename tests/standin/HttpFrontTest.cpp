// The stand-in's HTTP front end against clients that misbehave: slow heads, bodies that are cut
// short or longer than the stand-in takes, heads whose framing is not HTTP's, methods it does not
// serve. Real sockets on loopback; every wait is bounded.
#include "standin/Server.h"
#include "tests/standin/SlowClient.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <regex>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using Steady = std::chrono::steady_clock;

using RawClient = standintest::SlowClient;

// The value of the answer head's field `name` (the first one), or none.
std::optional<std::string> fieldOf(const std::string& answer, const std::string& name)
{
    std::string head = answer.substr(0, answer.find("\r\n\r\n"));
    std::size_t at = 0;
    while ((at = head.find("\r\n", at)) != std::string::npos) {
        at += 2;
        if (head.compare(at, name.size() + 1, name + ":") == 0) {
            auto end = head.find("\r\n", at);
            std::string value = head.substr(at + name.size() + 1, end == std::string::npos ? std::string::npos : end - at - name.size() - 1);
            return value.substr(value.find_first_not_of(' '));
        }
    }
    return std::nullopt;
}

// How many final answers (not "100 Continue") `received` holds.
int finalAnswers(const std::string& received)
{
    int count = 0;
    for (std::size_t at = received.find("HTTP/1.1 "); at != std::string::npos; at = received.find("HTTP/1.1 ", at + 1)) {
        if (received.compare(at + 9, 1, "1") != 0)
            ++count;
    }
    return count;
}

// `count` short fields ("X-1: a"), each on its line.
std::string manyFields(int count)
{
    std::string fields;
    for (int i = 0; i < count; ++i)
        fields += "X-" + std::to_string(i) + ": a\r\n";
    return fields;
}

bool isHttpDate(const std::string& text)
{
    static const std::regex form("(Mon|Tue|Wed|Thu|Fri|Sat|Sun), [0-3][0-9] (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [0-9]{4} [0-2][0-9]:[0-5][0-9]:[0-6][0-9] GMT");
    return std::regex_match(text, form);
}

class HttpFrontTest : public ::testing::Test {
protected:
    void start(double headDeadline = 5.0, bool keepAlive = false)
    {
        standin::ServerOptions options;
        options.quiet = true;
        options.userCount = 3;
        options.keepAlive = keepAlive;
        options.requestDeadline = headDeadline;
        m_server = std::make_unique<standin::Server>(options, standin::Clock::stepped(1.8e9));
        m_server->operations().add(
            "v1", "echo", [](const standin::Call& c) {
                return standin::Answer::ok({ { "content", c.param("content").value_or("") }, { "count", c.params.size() } });
            },
            standin::Access::Reads);
        ASSERT_GT(m_server->start(), 0);
    }
    void TearDown() override
    {
        if (m_server)
            m_server->stop();
    }
    int port() const { return m_server->port(); }

    std::unique_ptr<standin::Server> m_server;
};

TEST_F(HttpFrontTest, SlowClientsHoldUpNoOtherCall)
{
    start();
    // More clients than the stand-in has workers, each stuck in the middle of its head.
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 64; ++i) {
        auto client = std::make_unique<RawClient>(port());
        ASSERT_TRUE(client->connected());
        ASSERT_TRUE(client->send("GET /v1/echo?content=slow HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: "));
        slow.push_back(std::move(client));
    }
    httplib::Client client("127.0.0.1", port());
    client.set_read_timeout(15, 0);
    for (int call = 0; call < 3; ++call) {
        auto began = Steady::now();
        auto answer = client.Get("/v1/echo?content=quick");
        double seconds = std::chrono::duration<double>(Steady::now() - began).count();
        ASSERT_TRUE(answer);
        EXPECT_EQ(nlohmann::json::parse(answer->body)["content"], "quick");
        EXPECT_LT(seconds, 2.0) << "call " << call;
    }
}

TEST_F(HttpFrontTest, AHeadThatTakesTooLongIsCutOff)
{
    start(0.5);
    // One byte of a never-ending header line at a time, faster than any one read would time out.
    RawClient trickle(port());
    ASSERT_TRUE(trickle.connected());
    ASSERT_TRUE(trickle.send("GET /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: "));
    auto until = Steady::now() + std::chrono::seconds(10);
    while (!trickle.closed && Steady::now() < until) {
        if (!trickle.waitForServer(0.05) && !trickle.send("a"))
            break;
    }
    EXPECT_TRUE(trickle.closed);
    EXPECT_TRUE(trickle.received.starts_with("HTTP/1.1 408 ")) << trickle.received;
    EXPECT_TRUE(isHttpDate(fieldOf(trickle.received, "Date").value_or(""))) << trickle.received;

    // A client that says nothing at all is let go too.
    RawClient silent(port());
    ASSERT_TRUE(silent.connected());
    EXPECT_EQ(silent.answer(10), "");
    EXPECT_TRUE(silent.closed);
}

TEST_F(HttpFrontTest, ABodyNotReadInFullIsRefused)
{
    start();
    struct Case {
        const char* name;
        std::string head; // after the request line
        std::string body;
        bool endWriting; // the client stops sending after the body
        int status;
        // Refused by the HTTP library itself, which parses the length, with a page of its own
        // rather than the service's failure envelope; libmicrohttpd 0.9.75 writes that answer's
        // head twice (as a bare server on it does, whatever MHD_OPTION_STRICT_FOR_CLIENT says).
        // These rows fail the day the library writes it once: HttpFront's comment then goes.
        bool libraryRefuses = false;
    };
    const Case cases[] = {
        { "a length that is no number", "Content-Length: 12abc\r\n", "content=a", false, 400, true },
        { "a length with a sign", "Content-Length: +5\r\n", "content=a", false, 400, true },
        { "a negative length", "Content-Length: -1\r\n", "content=a", false, 400, true },
        { "a length in hexadecimal", "Content-Length: 0xb\r\n", "content=a", false, 400, true },
        { "two lengths", "Content-Length: 9\r\nContent-Length: 9\r\n", "content=a", false, 400 },
        { "a body cut short", "Content-Length: 100\r\n", "content=a", true, 400 },
        { "a body in chunks cut short", "Transfer-Encoding: chunked\r\n", "9\r\ncontent=a\r\n", true, 400 },
        { "a form larger than the stand-in takes", "Content-Length: 73400320\r\n", "content=a", false, 413 },
        { "a multipart form larger than the stand-in takes", "Content-Length: 73400320\r\nContent-Type: multipart/form-data; boundary=XyZ\r\n",
            "--XyZ\r\nContent-Disposition: form-data; name=\"content\"\r\n\r\na\r\n", false, 413 },
        { "a whole form", "Content-Length: 9\r\n", "content=a", false, 200 },
        { "a whole form in chunks", "Transfer-Encoding: chunked\r\n", "4\r\ncont\r\n5\r\nent=a\r\n0\r\n\r\n", false, 200 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawClient client(port());
        ASSERT_TRUE(client.connected());
        std::string head = "POST /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\n" + c.head;
        if (c.head.find("Content-Type") == std::string::npos)
            head += "Content-Type: application/x-www-form-urlencoded\r\n";
        ASSERT_TRUE(client.send(head + "\r\n" + c.body));
        if (c.endWriting)
            client.endWriting();
        std::string answer = client.answer(20);
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 " + std::to_string(c.status) + " ")) << answer;
        if (c.status == 200) {
            EXPECT_NE(answer.find("\"content\":\"a\""), std::string::npos) << answer;
        } else if (!c.libraryRefuses) {
            EXPECT_NE(answer.find("\"result\":\"failure\""), std::string::npos) << answer;
        }
        EXPECT_EQ(finalAnswers(answer), c.libraryRefuses ? 2 : 1) << answer;
    }
}

TEST_F(HttpFrontTest, ARefusedRequestClosesItsConnection)
{
    // Connections are kept between calls here, and each request is followed on its connection by
    // another one that must not be answered: after a refusal, what comes next on the connection
    // may be the rest of the refused request (a body, or a request smuggled inside it).
    start(5.0, true);
    const std::string next = "GET /v1/echo?content=smuggled HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const std::string form = "Content-Type: application/x-www-form-urlencoded\r\n";
    struct Case {
        const char* name;
        std::string head; // the whole head
        std::string body; // sent after the head, once a "100 Continue" came when it was expected
        int status;
    };
    const Case cases[] = {
        { "a body over the limit announced with 100-continue",
            "POST /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\n" + form + "Content-Length: 73400320\r\nExpect: 100-continue\r\n\r\n", next, 413 },
        { "a body not in the form it claims, sent after 100 Continue",
            "POST /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; boundary=XyZ\r\nContent-Length: 9\r\nExpect: 100-continue\r\n\r\n",
            "not-parts" + next, 400 },
        { "both Content-Length and Transfer-Encoding",
            "POST /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\n" + form + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n", "0\r\n\r\n" + next, 400 },
        { "a transfer coding that does not end in chunked",
            "POST /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\n" + form + "Transfer-Encoding: gzip\r\n\r\n", next, 400 },
        { "an unknown method", "BREW /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", next, 501 },
        { "a method in the wrong case", "get /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", next, 501 },
        { "no Host", "GET /v1/echo HTTP/1.1\r\nAccept: */*\r\n\r\n", next, 400 },
        { "a space before a field's colon", "GET /v1/echo HTTP/1.1\r\nHost : 127.0.0.1\r\n\r\n", next, 400 },
        { "two Host fields", "GET /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\nHost: example.com\r\n\r\n", next, 400 },
        { "a Host that is no host", "GET /v1/echo HTTP/1.1\r\nHost: 127.0.0.1/v1\r\n\r\n", next, 400 },
        // A chunk's size is plain hexadecimal and its data ends with CRLF: otherwise where the body
        // ends is not known, and what follows could be a request hidden in it.
        { "a chunk whose data does not end with CRLF",
            "POST /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\n" + form + "Transfer-Encoding: chunked\r\n\r\n", "3\r\nabcX\r\n" + next, 400 },
        { "a chunk size written 0x5",
            "POST /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\n" + form + "Transfer-Encoding: chunked\r\n\r\n", "0x5\r\nabcde\r\n0\r\n\r\n" + next, 400 },
        { "a chunk size written +5",
            "POST /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\n" + form + "Transfer-Encoding: chunked\r\n\r\n", "+5\r\nabcde\r\n0\r\n\r\n" + next, 400 },
        { "a chunk size after a blank",
            "POST /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\n" + form + "Transfer-Encoding: chunked\r\n\r\n", " 5\r\nabcde\r\n0\r\n\r\n" + next, 400 },
        { "a field value holding NUL", "GET /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Note: a" + std::string(1, '\0') + "b\r\n\r\n", next, 400 },
        { "a field value holding a bare CR", "GET /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Note: a\rb\r\n\r\n", next, 400 },
        { "a request line too long", "GET /v1/echo?content=" + std::string(64 * 1024, 'a') + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", next, 414 },
        // The request line (RFC 9112 3): a method that is a token, one space, a target of visible
        // ASCII, one space, the version. A NUL must not cut the method or the target short, as a
        // proxy in front would read another target than the stand-in serves.
        { "a NUL after the method", "GET" + std::string(1, '\0') + " /v1/echo?content=a HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", next, 400 },
        { "a NUL inside the target", "GET /v1/echo?content=a" + std::string(1, '\0') + "/../x HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", next, 400 },
        { "a space inside the target", "GET /v1/echo?content=a x HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", next, 400 },
        { "a path and a word after it", "GET /v1/echo x HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", next, 400 },
        { "a control byte inside the target", "GET /v1/echo?content=a\x01 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", next, 400 },
        { "DEL inside the target", "GET /v1/echo?content=a\x7f HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", next, 400 },
        { "two spaces before the target", "GET  /v1/echo?content=a HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", next, 400 },
        // Bytes that cannot begin a request: no line end ever comes, or the line has no space.
        { "four bytes of a TLS record", std::string("\x16\x03\x01\x02", 4), "", 400 },
        { "a request line split by tabs", "GET\t/v1/echo?content=a\tHTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", next, 400 },
        // Heads around every limit get one answer: the stand-in's (24 KB, 100 fields), written by the
        // front itself as the library's memory (32 KB) may have no room left for it, and the
        // library's own past its memory. Each row past the stand-in's limits was closed without a
        // byte once, with the library's memory at 32 KB or at 128 KB.
        { "a head of 101 short fields", "GET /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\n" + manyFields(100) + "\r\n", next, 431 },
        { "a head of 430 short fields", "GET /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\n" + manyFields(430) + "\r\n", next, 431 },
        { "a head of 1,736 short fields", "GET /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\n" + manyFields(1736) + "\r\n", next, 431 },
        { "a head just over 24 KB", "GET /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Long: " + std::string(24 * 1024, 'a') + "\r\n\r\n", next, 431 },
        { "a head of 100 fields just over 24 KB",
            "GET /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\n" + manyFields(98) + "X-Long: " + std::string(24 * 1024 - 900, 'a') + "\r\n\r\n", next, 431 },
        { "a head that fills the library's memory", "GET /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Long: " + std::string(32400, 'a') + "\r\n\r\n", next, 431 },
        { "a head longer than the library's memory", "GET /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Long: " + std::string(40 * 1024, 'a') + "\r\n\r\n", next, 431 },
        { "a head of 130,800 bytes", "GET /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Long: " + std::string(130800, 'a') + "\r\n\r\n", next, 431 },
        { "a request line just over 24 KB", "GET /v1/echo?content=" + std::string(24 * 1024, 'a') + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", next, 414 },
        { "a request line that fills the library's memory", "GET /v1/echo?content=" + std::string(32600, 'a') + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", next, 414 },
        // A chunk's line longer than the library holds: refused, never the library's 500.
        { "a chunk extension of 200 KB",
            "POST /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\n" + form + "Transfer-Encoding: chunked\r\n\r\n",
            "5;" + std::string(200 * 1024, 'e') + "\r\nabcde\r\n0\r\n\r\n" + next, 400 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawClient client(port());
        ASSERT_TRUE(client.connected());
        if (c.head.find("Expect:") != std::string::npos) {
            ASSERT_TRUE(client.send(c.head));
            client.waitForServer(10);
            client.send(c.body);
        } else {
            ASSERT_TRUE(client.send(c.head + c.body));
        }
        std::string answer = client.answer(20);
        std::string final = answer.substr(std::min(answer.size(), answer.starts_with("HTTP/1.1 100 ") ? answer.find("\r\n\r\n") + 4 : 0));
        EXPECT_TRUE(final.starts_with("HTTP/1.1 " + std::to_string(c.status) + " ")) << answer;
        if (c.status == 413) {
            EXPECT_FALSE(answer.starts_with("HTTP/1.1 100 ")) << "a body that will be refused is not asked for";
        }
        EXPECT_EQ(finalAnswers(answer), 1) << answer;
        EXPECT_TRUE(client.closed);
        EXPECT_EQ(fieldOf(final, "Connection"), "close") << answer;
        EXPECT_EQ(fieldOf(final, "Keep-Alive"), std::nullopt) << answer;
        EXPECT_TRUE(isHttpDate(fieldOf(final, "Date").value_or(""))) << answer;
    }
}

TEST_F(HttpFrontTest, AMethodTheStandInDoesNotServeIsNotAllowed)
{
    start();
    struct Case {
        const char* request;
        int status;
        const char* allow;
    };
    const Case cases[] = {
        { "OPTIONS /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 405, "GET, HEAD, POST" },
        { "PUT /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 9\r\n\r\ncontent=a", 405, "GET, HEAD, POST" },
        { "DELETE /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 405, "GET, HEAD, POST" },
        { "PATCH /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 9\r\n\r\ncontent=a", 405, "GET, HEAD, POST" },
        { "TRACE /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 405, "GET, HEAD, POST" },
        { "PUT /v1/nothing HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 9\r\n\r\ncontent=a", 404, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        RawClient client(port());
        ASSERT_TRUE(client.connected());
        ASSERT_TRUE(client.send(c.request));
        std::string answer = client.answer(20);
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 " + std::to_string(c.status) + " ")) << answer;
        EXPECT_EQ(fieldOf(answer, "Allow"), c.allow ? std::optional<std::string>(c.allow) : std::nullopt) << answer;
        EXPECT_NE(answer.find("\"result\":\"failure\""), std::string::npos) << answer;
    }
}

TEST_F(HttpFrontTest, AnAnswerTellsItsDateAndWhetherTheConnectionStays)
{
    start(5.0, true);
    struct Case {
        const char* name;
        std::string request;
        bool closes;
    };
    const Case cases[] = {
        { "a call on a kept connection", "GET /v1/echo?content=a HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", false },
        { "a client that closes", "GET /v1/echo?content=a HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: Close\r\n\r\n", true },
        { "HTTP/1.0, which has no Host", "GET /v1/echo?content=a HTTP/1.0\r\n\r\n", true },
        { "HTTP/1.0 asking to keep the connection", "GET /v1/echo?content=a HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", false },
        { "a Host with a port", "GET /v1/echo?content=a HTTP/1.1\r\nHost: localhost:8080\r\n\r\n", false },
        { "an IPv6 Host", "GET /v1/echo?content=a HTTP/1.1\r\nHost: [::1]:8080\r\n\r\n", false },
        { "a POST that declares no body, so has none", "POST /v1/echo?content=a HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", false },
        // The stand-in reads no body of a GET: what the head declares would be taken for the next request.
        { "a GET with a body", "GET /v1/echo?content=a HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 59\r\n\r\nGET /v1/echo?content=smuggled HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", true },
        // RFC 9112 3.2.2: a server accepts a target in absolute form.
        { "a target in absolute form", "GET http://127.0.0.1/v1/echo?content=a HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", false },
        { "a body in chunks with a trailer",
            "POST /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n\r\n"
            "9\r\ncontent=a\r\n0\r\nX-Checksum: 1\r\n\r\n",
            false },
        // A range is not honoured (RFC 9110 14.2 lets a server ignore it): the whole answer comes.
        { "a range", "GET /v1/echo?content=a HTTP/1.1\r\nHost: 127.0.0.1\r\nRange: bytes=0-9\r\n\r\n", false },
        { "two ranges", "GET /v1/echo?content=a HTTP/1.1\r\nHost: 127.0.0.1\r\nRange: bytes=0-1,5-9\r\n\r\n", false },
        // Heads within what the stand-in reads leave the library room for the answer.
        { "a head just under 24 KB", "GET /v1/echo?content=a HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Long: " + std::string(24 * 1024 - 200, 'a') + "\r\n\r\n", false },
        { "a head of 100 fields just under 24 KB",
            "GET /v1/echo?content=a HTTP/1.1\r\nHost: 127.0.0.1\r\n" + manyFields(98) + "X-Long: " + std::string(24 * 1024 - 1300, 'a') + "\r\n\r\n", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawClient client(port());
        ASSERT_TRUE(client.connected());
        ASSERT_TRUE(client.send(c.request));
        auto until = Steady::now() + std::chrono::seconds(20);
        while (client.received.find("\"content\":\"a\"") == std::string::npos && !client.closed && Steady::now() < until)
            client.waitForServer(std::chrono::duration<double>(until - Steady::now()).count());
        const std::string& answer = client.received;
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 ")) << answer;
        EXPECT_TRUE(isHttpDate(fieldOf(answer, "Date").value_or(""))) << answer;
        EXPECT_EQ(fieldOf(answer, "Connection") == "close", c.closes) << answer;
        EXPECT_EQ(fieldOf(answer, "Keep-Alive").has_value(), !c.closes) << answer;
        EXPECT_EQ(fieldOf(answer, "Content-Range"), std::nullopt) << answer;
        if (c.closes) {
            EXPECT_EQ(client.answer(20).find("smuggled"), std::string::npos) << client.received;
            EXPECT_TRUE(client.closed);
        } else {
            // The connection serves the next call.
            client.received.clear();
            ASSERT_TRUE(client.send("GET /v1/echo?content=b HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"));
            EXPECT_NE(client.answer(20).find("\"content\":\"b\""), std::string::npos) << client.received;
        }
    }
}

TEST_F(HttpFrontTest, ARefusalReachesAClientStillSending)
{
    start(5.0, true);
    // Ten megabytes that the stand-in refuses after their first kilobytes; the client sends them
    // all before it reads. Or a client that goes on sending once the stand-in has answered and
    // ended its side, its earlier bytes all read: its answer must not be lost to a reset.
    const std::string tenMegabytes(10 * 1024 * 1024, 'a');
    const std::string overLimit = "POST /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 73400320\r\n\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        std::string afterTheEnd; // sent once the stand-in has ended its side
        int status;
    };
    const Case cases[] = {
        { "a head too long", "GET /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Long: " + tenMegabytes, "", 431 },
        { "a body over the limit", overLimit + tenMegabytes, "", 413 },
        { "a body over the limit, sent on after the answer", overLimit + std::string(1024, 'a'), std::string(1024 * 1024, 'a'), 413 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawClient client(port());
        ASSERT_TRUE(client.connected());
        timeval bound { 20, 0 };
        ::setsockopt(client.fd(), SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
        EXPECT_TRUE(client.send(c.bytes)) << "the stand-in reset the connection: " << std::strerror(errno);
        if (!c.afterTheEnd.empty()) {
            // The stand-in's end of sending, seen without reading what came before it.
            pollfd watched { client.fd(), POLLRDHUP, 0 };
            ASSERT_EQ(::poll(&watched, 1, 20000), 1);
            EXPECT_TRUE(client.send(c.afterTheEnd)) << "the stand-in reset the connection: " << std::strerror(errno);
        }
        std::string answer = client.answer(20);
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 " + std::to_string(c.status) + " ")) << answer.substr(0, 200);
        EXPECT_TRUE(isHttpDate(fieldOf(answer, "Date").value_or(""))) << answer.substr(0, 200);
        EXPECT_TRUE(client.closed);
    }
}

TEST_F(HttpFrontTest, AClientThatSendsWithoutEndIsCutOff)
{
    start(5.0, true);
    // Refused at once, the client goes on sending: the stand-in reads what comes for a while, then
    // closes the connection.
    RawClient client(port());
    ASSERT_TRUE(client.connected());
    timeval bound { 5, 0 };
    ::setsockopt(client.fd(), SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
    ASSERT_TRUE(client.send("POST /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 73400320\r\n\r\n"));
    const std::string chunk(64 * 1024, 'a');
    auto until = Steady::now() + std::chrono::seconds(30);
    bool cutOff = false;
    while (!cutOff && Steady::now() < until)
        cutOff = !client.send(chunk);
    EXPECT_TRUE(cutOff);
}

}
