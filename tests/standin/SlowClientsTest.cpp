// The stand-in's HTTP front end while many clients send their bodies a byte at a time and many
// others never read their answers: more of each than there are workers. Every other call is
// answered, and the slow ones are let go at their deadlines. Real sockets on loopback; every wait
// is bounded.
#include "standin/Server.h"
#include "tests/standin/SlowClient.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Steady = std::chrono::steady_clock;

constexpr int SlowSenders = 40;
constexpr int NonReaders = 40;
constexpr int Callers = 50;
constexpr int CallsEach = 10;

std::unique_ptr<standin::Server> echoServer(double requestDeadline, double writeDeadline)
{
    standin::ServerOptions options;
    options.quiet = true;
    options.userCount = 3;
    options.requestDeadline = requestDeadline;
    options.writeDeadline = writeDeadline;
    auto server = std::make_unique<standin::Server>(options, standin::Clock::stepped(1.8e9));
    server->operations().add(
        "v1", "echo", [](const standin::Call& c) { return standin::Answer::ok({ { "content", c.param("content").value_or("") } }); },
        standin::Access::Reads);
    // An answer longer than what a socket holds for a client that does not read (kept bytes, as
    // the live feed's: made once).
    auto bytes = std::make_shared<const std::string>(1 << 20, 'x');
    server->operations().add(
        "v1", "long", [bytes](const standin::Call&) { return standin::Answer::raw("text/plain", bytes); }, standin::Access::Reads);
    return server;
}

// Sends a byte to each sender every 0.2 s until told to stop.
class Trickle {
public:
    explicit Trickle(std::vector<std::unique_ptr<standintest::SlowClient>>& senders)
        : m_thread([this, &senders] {
            std::unique_lock lock(m_mutex);
            while (!m_stop) {
                m_stopped.wait_for(lock, std::chrono::milliseconds(200), [this] { return m_stop; });
                for (auto& sender : senders)
                    sender->sendSome("a");
            }
        })
    {
    }
    ~Trickle()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_stopped.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stop = false;
    std::thread m_thread;
};

TEST(SlowClientsTest, SlowBodiesAndUnreadAnswersHoldUpNoOtherCall)
{
    // Deadlines longer than the test: the slow clients are still within them while the others call.
    auto server = echoServer(60, 60);
    const int port = server->start();
    ASSERT_GT(port, 0);

    const std::string form = "POST /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n";
    std::vector<std::unique_ptr<standintest::SlowClient>> senders;
    for (int i = 0; i < SlowSenders; ++i) {
        // Bodies small and large: the room gathers both.
        auto length = i % 2 ? 100000 : 1000;
        senders.push_back(std::make_unique<standintest::SlowClient>(port));
        ASSERT_TRUE(senders.back()->send(form + "Content-Length: " + std::to_string(length) + "\r\n\r\ncontent="));
    }
    Trickle trickle(senders);
    std::vector<std::unique_ptr<standintest::SlowClient>> nonReaders;
    std::string asks;
    for (int i = 0; i < 8; ++i)
        asks += "GET /v1/long HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    for (int i = 0; i < NonReaders; ++i) {
        nonReaders.push_back(std::make_unique<standintest::SlowClient>(port, 4096));
        ASSERT_GT(nonReaders.back()->sendSome(asks), 0u);
    }

    std::atomic<int> answered = 0;
    std::mutex mutex;
    std::vector<std::string> failures;
    std::vector<std::thread> callers;
    for (int c = 0; c < Callers; ++c) {
        callers.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            // A call the slow clients hold up is one not answered in this time.
            client.set_read_timeout(3, 0);
            for (int n = 0; n < CallsEach; ++n) {
                std::string content = std::to_string(c) + "-" + std::to_string(n);
                auto answer = n % 2 ? client.Get("/v1/echo?content=" + content)
                                    : client.Post("/v1/echo", "content=" + content, "application/x-www-form-urlencoded");
                if (answer && answer->status == 200 && answer->body.find("\"content\":\"" + content + "\"") != std::string::npos) {
                    ++answered;
                    continue;
                }
                std::lock_guard lock(mutex);
                failures.push_back(content + ": " + (answer ? std::to_string(answer->status) : httplib::to_string(answer.error())));
            }
        });
    }
    for (auto& caller : callers)
        caller.join();
    EXPECT_EQ(answered, Callers * CallsEach);
    EXPECT_TRUE(failures.empty()) << failures.size() << " calls failed, the first " << failures.front();
}

TEST(SlowClientsTest, ALargeBodyThatTakesTooLongIsCutOff)
{
    auto server = echoServer(0.5, 0.5);
    const int port = server->start();
    ASSERT_GT(port, 0);
    // A byte at a time, faster than any one read would time out: the whole request has to arrive
    // within its deadline.
    standintest::SlowClient sender(port);
    ASSERT_TRUE(sender.send("POST /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                            "Content-Length: 100000\r\n\r\ncontent="));
    EXPECT_TRUE(sender.trickle("", 'a', 0.05, 20));
    auto until = Steady::now() + std::chrono::seconds(20);
    while (!sender.closed && Steady::now() < until)
        sender.waitForServer(1);
    EXPECT_TRUE(sender.closed);
    EXPECT_TRUE(sender.received.starts_with("HTTP/1.1 408 ")) << sender.received;
}

} // namespace
