// The stand-in's HTTP front asked for more than it holds: bodies and unsent answers past its budget
// of bytes are refused with 503 and their connections closed, never held; connections past its limit
// wait to be taken and are answered, never closed unanswered, even while every place is held by a
// busy kept-alive connection. Real sockets on loopback; every wait is bounded.
#include "standin/Server.h"
#include "tests/standin/SlowClient.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <vector>

namespace {

using Steady = std::chrono::steady_clock;

constexpr std::size_t Budget = 24 * 1024 * 1024;
// An answer made afresh for each call (its bytes are the call's alone), over half the budget and
// more than the system takes into a connection's buffers for a client that does not read.
constexpr std::size_t FreshBytes = 14 * 1024 * 1024;

std::unique_ptr<standin::Server> boundedServer(std::size_t maximumConnections, double requestDeadline)
{
    standin::ServerOptions options;
    options.quiet = true;
    options.userCount = 3;
    options.heldBytes = Budget;
    options.maximumConnections = maximumConnections;
    options.requestDeadline = requestDeadline;
    auto server = std::make_unique<standin::Server>(options, standin::Clock::stepped(1.8e9));
    server->operations().add(
        "v1", "echo", [](const standin::Call& c) { return standin::Answer::ok({ { "content", c.param("content").value_or("") } }); },
        standin::Access::Reads);
    server->operations().add(
        "v1", "fresh", [](const standin::Call&) { return standin::Answer::raw("text/plain", std::string(FreshBytes, 'x')); },
        standin::Access::Reads);
    return server;
}

// Reads until the answer's head has come, or the connection closed, or `seconds` passed.
std::string headOf(standintest::SlowClient& client, double seconds)
{
    auto until = Steady::now() + std::chrono::duration<double>(seconds);
    while (client.received.find("\r\n\r\n") == std::string::npos && !client.closed && Steady::now() < until)
        client.waitForServer(std::chrono::duration<double>(until - Steady::now()).count());
    return client.received.substr(0, client.received.find("\r\n\r\n"));
}

TEST(HttpBoundsTest, BytesPastTheBudgetAreRefusedAndTheirConnectionsClosed)
{
    auto server = boundedServer(10000, 30);
    const int port = server->start();
    ASSERT_GT(port, 0);
    const std::string form = "Host: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n";

    // A client that asks for a fresh answer and does not read it: its bytes stay held.
    standintest::SlowClient holder(port, 4096);
    ASSERT_TRUE(holder.send("GET /v1/fresh HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    ASSERT_TRUE(headOf(holder, 20).starts_with("HTTP/1.1 200 ")) << holder.received.substr(0, 200);

    struct Case {
        const char* name;
        std::string request;
    };
    const Case cases[] = {
        { "an answer that does not fit", "GET /v1/fresh HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" },
        { "a declared body that does not fit, refused before it is asked for",
            "POST /v1/echo HTTP/1.1\r\n" + form + "Content-Length: 6000000\r\nExpect: 100-continue\r\n\r\n" },
        { "a body in chunks that outgrows it", "POST /v1/echo HTTP/1.1\r\n" + form + "Transfer-Encoding: chunked\r\n\r\n600000\r\n" + std::string(0x600000, 'a') + "\r\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        standintest::SlowClient client(port);
        ASSERT_TRUE(client.connected());
        client.send(c.request);
        std::string answer = client.answer(20);
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 503 ")) << answer.substr(0, 300);
        EXPECT_NE(answer.find("Connection: close"), std::string::npos) << answer.substr(0, 300);
        EXPECT_TRUE(client.closed);
    }

    // Once the holder goes, its bytes are given back and the same call is answered.
    holder.endWriting();
    ::shutdown(holder.fd(), SHUT_RDWR);
    bool answered = false;
    for (auto until = Steady::now() + std::chrono::seconds(20); !answered && Steady::now() < until;) {
        httplib::Client client("127.0.0.1", port);
        auto answer = client.Get("/v1/fresh");
        answered = answer && answer->status == 200 && answer->body.size() == FreshBytes;
    }
    EXPECT_TRUE(answered);
}

TEST(HttpBoundsTest, AConnectionPastTheLimitWaitsAndIsAnswered)
{
    // Four connections at most; four clients hold them saying nothing until their deadline.
    auto server = boundedServer(4, 1.0);
    const int port = server->start();
    ASSERT_GT(port, 0);
    std::vector<std::unique_ptr<standintest::SlowClient>> idle;
    for (int i = 0; i < 4; ++i) {
        idle.push_back(std::make_unique<standintest::SlowClient>(port));
        ASSERT_TRUE(idle.back()->connected());
    }
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(20, 0);
    auto answer = client.Get("/v1/echo?content=waited");
    ASSERT_TRUE(answer) << httplib::to_string(answer.error());
    EXPECT_EQ(answer->status, 200);
    EXPECT_NE(answer->body.find("\"content\":\"waited\""), std::string::npos) << answer->body;
    // The idle ones were let go at their deadline, unanswered, as they had asked nothing.
    for (auto& connection : idle) {
        EXPECT_EQ(connection->answer(20), "");
        EXPECT_TRUE(connection->closed);
    }
}

TEST(HttpBoundsTest, AtTheLimitBusyKeptConnectionsTakeTurnsWithOneWaiting)
{
    // Eight connections at most, all held by clients calling back to back on kept-alive
    // connections, each of whose requests comes long before its deadline: a ninth client is
    // answered all the same, as busy connections are let go between their calls.
    constexpr int Limit = 8;
    auto server = boundedServer(Limit, 5.0);
    const int port = server->start();
    ASSERT_GT(port, 0);
    std::atomic<bool> stop = false;
    std::atomic<int> ready = 0;
    std::atomic<long> calls = 0;
    std::vector<std::thread> busy;
    for (int i = 0; i < Limit; ++i) {
        busy.emplace_back([&] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_read_timeout(20, 0);
            bool counted = false;
            while (!stop) {
                auto answer = client.Get("/v1/echo?content=busy");
                if (answer && answer->status == 200) {
                    ++calls;
                    if (!counted)
                        ++ready;
                    counted = true;
                }
            }
        });
    }
    for (auto until = Steady::now() + std::chrono::seconds(20); ready < Limit && Steady::now() < until;)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(ready, Limit);

    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(20, 0);
    client.set_read_timeout(20, 0);
    auto answer = client.Get("/v1/echo?content=waited");
    stop = true;
    for (auto& thread : busy)
        thread.join();
    ASSERT_TRUE(answer) << httplib::to_string(answer.error()) << " after " << calls << " busy calls";
    EXPECT_EQ(answer->status, 200);
    EXPECT_NE(answer->body.find("\"content\":\"waited\""), std::string::npos) << answer->body;
}

} // namespace
