/*
 * Checks the server's dispatching with small handlers registered by each test, first by calling
 * dispatch directly and then through a real HTTP client on the loopback address. The direct tests
 * cover routing, exceptions and the answer cache, on a stepped clock so that time moves only when
 * told to. The HTTP tests cover decoding of parameters, large bodies, uploads, compression and
 * connection reuse. Those start the server first, take its port for the client and stop it at the
 * end.
 */
#include "standin/Server.h"

#include <gtest/gtest.h>
#include <httplib.h>

namespace {

// The common base for the tests here. Two of them switch the answer cache on in their own copy,
// which leaves the others unaffected.
standin::ServerOptions quietOptions()
{
    standin::ServerOptions options;
    options.quiet = true;
    options.userCount = 5;
    return options;
}

// Builds a GET call for direct dispatch. It adds no request_time, so a test that wants one passes
// it among the parameters.
standin::Call call(std::string version, std::string path, std::map<std::string, std::string> params = {})
{
    standin::Call c;
    c.version = std::move(version);
    c.path = std::move(path);
    c.httpMethod = "GET";
    c.params = std::move(params);
    return c;
}

TEST(StandinServer, RoutesRegisteredOperationsByVersionAndPath)
{
    standin::Server server(quietOptions(), standin::Clock::stepped(1.8e9));
    // Registered under v2 alone, so that the same path under v1 can serve as the unknown operation
    // further down.
    server.operations().add("v2", "echo", [](const standin::Call& c) {
        return standin::Answer::ok({ { "said", c.param("word").value_or("") }, { "now", c.now } });
    });
    auto answer = server.dispatch(call("v2", "echo", { { "word", "hi" } }));
    ASSERT_EQ(answer.kind, standin::Answer::Kind::Success);
    auto json = nlohmann::json::parse(answer.serialise());
    EXPECT_EQ(json["result"], "ok");
    EXPECT_EQ(json["said"], "hi");
    // An exact comparison works because 1.8e9 is a whole number that a double holds exactly, and
    // the stepped clock hasn't moved.
    EXPECT_EQ(json["now"], 1.8e9);

    // The path exists but the version doesn't match, which shows that the version is part of the
    // key and that there is no fallback to another one.
    auto unknown = nlohmann::json::parse(server.dispatch(call("v1", "echo")).serialise());
    EXPECT_EQ(unknown["result"], "failure");
    EXPECT_EQ(unknown["status"], 404);
    EXPECT_EQ(unknown["error"], "未知操作：v1/echo");
}

// An exception from a handler has to come back as an answer, not out of dispatch, for operations
// and for resources alike.
TEST(StandinServer, AHandlerThatThrowsAnswers500)
{
    standin::Server server(quietOptions(), standin::Clock::stepped(1.8e9));
    // The return type must be spelled out: a body that only throws would be deduced as void and
    // wouldn't fit a handler that returns an Answer.
    auto failing = [](const standin::Call&) -> standin::Answer { throw std::out_of_range("stoll"); };
    server.operations().add("v1", "boom", failing);
    server.operations().addResource("/boom/", failing);
    auto operation = server.dispatch(call("v1", "boom"));
    // The HTTP status and the status in the envelope are separate fields, and both have to say
    // 500.
    EXPECT_EQ(operation.httpStatus, 500);
    EXPECT_EQ(operation.status, 500);
    // Pictures and pages outside the API are handled the same way.
    standin::Call resource;
    resource.httpMethod = "GET";
    // A resource is addressed by its full path with the leading slash and no version.
    // "/boom/1.png" reaches the handler through the registered prefix "/boom/".
    resource.path = "/boom/1.png";
    auto picture = server.dispatch(resource);
    EXPECT_EQ(picture.httpStatus, 500);
    EXPECT_EQ(picture.status, 500);
}

TEST(StandinServer, AnswersOverLoopbackInTheEnvelope)
{
    standin::Server server(quietOptions());
    // One registration with a list of versions serves them all; the GET below goes to v3 and the
    // POST to v1.
    server.operations().add({ "v1", "v3" }, "user/hello", [](const standin::Call& c) {
        return standin::Answer::ok({ { "name", c.param("name").value_or("") }, { "method", c.httpMethod } });
    });
    int port = server.start();
    ASSERT_GT(port, 0);
    httplib::Client client("127.0.0.1", port);

    // In the query, %20 is a space and %2B a literal plus, so "A%20b%2Bc" must arrive as "A b+c".
    auto get = client.Get("/v3/user/hello?name=A%20b%2Bc&request_time=1.5");
    ASSERT_TRUE(get);
    EXPECT_EQ(get->status, 200);
    EXPECT_EQ(get->get_header_value("Content-Type"), "application/json; charset=utf-8");
    auto json = nlohmann::json::parse(get->body);
    EXPECT_EQ(json["name"], "A b+c");

    // In a form body a bare plus stands for a space, so "x+y" must arrive as "x y".
    auto post = client.Post("/v1/user/hello", "name=x+y&request_time=2", "application/x-www-form-urlencoded");
    ASSERT_TRUE(post);
    json = nlohmann::json::parse(post->body);
    EXPECT_EQ(json["name"], "x y");
    EXPECT_EQ(json["method"], "POST");

    auto unknown = client.Get("/v1/nothing/here");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
    EXPECT_EQ(nlohmann::json::parse(unknown->body)["result"], "failure");
    server.stop();
}

TEST(StandinServer, TakesLargeFormBodiesAndMultipartUploads)
{
    standin::Server server(quietOptions());
    server.operations().add("v1", "echo", [](const standin::Call& c) {
        // The pointer is null when the call carries no such file, as with the url-encoded form
        // below, and the answer then holds an empty string.
        const auto* file = c.file("photo");
        return standin::Answer::ok({ { "size", c.param("big").value_or("").size() },
            { "name", c.param("name").value_or("") },
            { "file", file ? file->filename + ":" + file->contentType + ":" + std::to_string(file->content.size()) : "" } });
    });
    ASSERT_GT(server.start(), 0);
    httplib::Client client("127.0.0.1", server.port());

    // Far above the 8192 bytes that cpp-httplib accepts by default in a url-encoded body.
    std::string big(300000, 'A');
    auto form = client.Post("/v1/echo", "request_time=1&big=" + big, "application/x-www-form-urlencoded");
    ASSERT_TRUE(form);
    ASSERT_EQ(form->status, 200);
    EXPECT_EQ(nlohmann::json::parse(form->body)["size"], big.size());

    // The item without a filename must arrive as a parameter, the one with a filename as a file.
    // Bytes of 0xFF aren't valid UTF-8 and couldn't be put in the JSON, so the handler reports the
    // content's length instead.
    httplib::MultipartFormDataItems items = {
        { "name", "T1", "", "" },
        { "photo", std::string(70000, '\xFF'), "photo.jpg", "image/jpeg" },
    };
    auto upload = client.Post("/v1/echo", items);
    ASSERT_TRUE(upload);
    auto json = nlohmann::json::parse(upload->body);
    EXPECT_EQ(json["name"], "T1");
    EXPECT_EQ(json["file"], "photo.jpg:image/jpeg:70000");
    server.stop();
}

TEST(StandinServer, KeepsReadingAnswersUntilTheWorldOrTheSecondChanges)
{
    auto options = quietOptions();
    options.answerCache = true;
    standin::Server server(options, standin::Clock::stepped(1.8e9));
    // Counts how often the handler really runs, which tells a kept answer from a fresh one with
    // the same value.
    int computed = 0;
    int value = 1;
    server.operations().add(
        "v1", "read",
        [&](const standin::Call& c) {
            ++computed;
            return standin::Answer::ok({ { "value", value }, { "q", c.param("q").value_or("") } });
        },
        standin::Access::Reads);
    // Registered without Access::Reads, so calling it counts as a change and drops what was kept.
    server.operations().add("v1", "write", [&](const standin::Call&) {
        ++value;
        return standin::Answer::ok();
    });
    // Each call sends a different request_time, so a hit is possible only if that parameter is
    // left out of the comparison of calls.
    auto read = [&](std::string q, std::string time) {
        auto answer = server.dispatch(call("v1", "read", { { "q", q }, { "request_time", time } }));
        return nlohmann::json::parse(answer.serialise());
    };
    EXPECT_EQ(read("a", "1")["value"], 1);
    EXPECT_EQ(read("a", "2")["value"], 1);
    EXPECT_EQ(computed, 1) << "the same call within the second is answered from the cache";
    EXPECT_EQ(read("b", "3")["q"], "b");
    EXPECT_EQ(computed, 2) << "other parameters are another call";
    server.dispatch(call("v1", "write"));
    EXPECT_EQ(read("a", "4")["value"], 2) << "a changing call ends the cached answers";
    // The value stays 2 here, so only the counter can show the recomputation: runs one and two
    // were for a and b, the third followed the write, and this is the fourth.
    server.clock().step(1);
    read("a", "5");
    EXPECT_EQ(computed, 4) << "so does the next second";
    server.withWorld([&] { value = 10; });
    EXPECT_EQ(read("a", "6")["value"], 10) << "and a change made under the world lock";
}

TEST(StandinServer, KeptAnswersGoOutWholeOverHttp)
{
    auto options = quietOptions();
    options.answerCache = true;
    standin::Server server(options, standin::Clock::stepped(1.8e9));
    // Larger than a socket's buffer, so that it goes out in several writes.
    std::string filler(700000, 'x');
    // Puts varying letters into the run of x: 'a' at 0, 't' at 97 (97 % 26 = 19), 'm' at 194. A
    // piece lost, repeated or sent out of order then changes the text, not just its length.
    for (std::size_t i = 0; i < filler.size(); i += 97)
        filler[i] = static_cast<char>('a' + i % 26);
    server.operations().add(
        "v1", "big", [&](const standin::Call&) { return standin::Answer::ok({ { "filler", filler } }); }, standin::Access::Reads);
    ASSERT_GT(server.start(), 0);
    // Taken by direct dispatch, so the HTTP replies are compared with bytes that never passed
    // through a socket or compression.
    const std::string expected = server.dispatch(call("v1", "big", { { "request_time", "1" } })).serialise();

    struct Case {
        const char* name;
        bool gzip;
    };
    for (const Case& c : { Case { "as it is", false }, Case { "compressed", true } }) {
        SCOPED_TRACE(c.name);
        httplib::Client client("127.0.0.1", server.port());
        // With one connection kept open, a reply with a wrong length would also spoil the reply
        // after it.
        client.set_keep_alive(true);
        // The client unpacks gzip itself, so both cases compare against the same plain text.
        client.set_decompress(true);
        httplib::Headers headers;
        if (c.gzip)
            headers.emplace("Accept-Encoding", "gzip");
        // The first call keeps its answer, the next two are sent the kept bytes, on one connection.
        for (int round = 0; round < 3; ++round) {
            auto reply = client.Get("/v1/big?request_time=1", headers);
            ASSERT_TRUE(reply) << "round " << round;
            EXPECT_EQ(reply->status, 200);
            EXPECT_EQ(reply->body.size(), expected.size());
            // Comparing inside EXPECT_TRUE keeps a failure from printing two bodies of some
            // 700,000 characters.
            EXPECT_TRUE(reply->body == expected) << "round " << round;
            EXPECT_EQ(reply->get_header_value("Content-Encoding"), c.gzip ? "gzip" : "");
        }
        // A head alone (its length is given, no body follows) is not held back for a body.
        client.set_read_timeout(2, 0);
        auto head = client.Head("/v1/big?request_time=1", headers);
        ASSERT_TRUE(head) << "the head of an answer without its body came";
        EXPECT_EQ(head->status, 200);
        EXPECT_TRUE(head->body.empty());
        // Any body bytes sent after the head would be read here as the start of this reply.
        auto again = client.Get("/v1/big?request_time=1", headers);
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->body == expected) << "the connection goes on after a head alone";
    }
    server.stop();
}

} // namespace
