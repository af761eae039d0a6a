// The stand-in's HTTP front end while many clients send their bodies a byte at a time and many
// others never read their answers: more of each than there are workers. Every other call is
// answered, and the slow ones are let go at their deadlines; clients slow but steady are served,
// and so are those that the stand-in itself kept waiting. Real sockets on loopback; every wait is
// bounded.
#include "standin/Server.h"
#include "tests/standin/DataFolderFixture.h"
#include "tests/standin/SlowClient.h"
#include "tests/standin/StandinProcess.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <vector>

namespace {

using Steady = std::chrono::steady_clock;

constexpr int SlowSenders = 40;
constexpr int NonReaders = 40;
constexpr int Callers = 50;
constexpr int CallsEach = 10;
constexpr std::size_t LongerBytes = 1536 * 1024;

std::unique_ptr<standin::Server> echoServer(double requestDeadline, double writeDeadline, double rateWindow = 5.0)
{
    standin::ServerOptions options;
    options.quiet = true;
    options.userCount = 3;
    options.requestDeadline = requestDeadline;
    options.writeDeadline = writeDeadline;
    options.rateWindow = rateWindow;
    auto server = std::make_unique<standin::Server>(options, standin::Clock::stepped(1.8e9));
    server->operations().add(
        "v1", "echo", [](const standin::Call& c) { return standin::Answer::ok({ { "content", c.param("content").value_or("") } }); },
        standin::Access::Reads);
    // An answer longer than what a socket holds for a client that does not read (kept bytes, as
    // the live feed's: made once).
    auto bytes = std::make_shared<const std::string>(1 << 20, 'x');
    server->operations().add(
        "v1", "long", [bytes](const standin::Call&) { return standin::Answer::raw("text/plain", bytes); }, standin::Access::Reads);
    // One longer than a system with a large receive buffer takes at once.
    auto longer = std::make_shared<const std::string>(LongerBytes, 'y');
    server->operations().add(
        "v1", "longer", [longer](const standin::Call&) { return standin::Answer::raw("text/plain", longer); }, standin::Access::Reads);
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
    // A byte at a time, faster than any one read would time out: past the body's grace (the
    // request deadline), its rate is far below the least one.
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

// Paces a transfer at `bytesPerSecond`: how many bytes are due by now of one begun at `start`.
std::size_t dueBy(Steady::time_point start, double bytesPerSecond)
{
    return static_cast<std::size_t>(std::chrono::duration<double>(Steady::now() - start).count() * bytesPerSecond);
}

// The TCP state of the client's socket (TCP_ESTABLISHED while the server has not reset it).
int stateOf(int fd)
{
    tcp_info info {};
    socklen_t length = sizeof info;
    return ::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) == 0 ? info.tcpi_state : -1;
}

// Reads what the server writes at `rate` bytes a second from `start`, at most `most` bytes, until
// it closes or resets the connection or `seconds` pass; what was read.
std::string readAtRate(standintest::SlowClient& reader, Steady::time_point start, double rate, std::size_t most, double seconds)
{
    std::string taken;
    char buffer[4096];
    while (Steady::now() < start + std::chrono::duration<double>(seconds) && stateOf(reader.fd()) == TCP_ESTABLISHED) {
        if (taken.size() < std::min(most, dueBy(start, rate))) {
            auto got = ::recv(reader.fd(), buffer, sizeof buffer, MSG_DONTWAIT);
            if (got > 0)
                taken.append(buffer, static_cast<std::size_t>(got));
            else if (got == 0)
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return taken;
}

TEST(SlowClientsTest, ABodyOrAnAnswerIsHeldToAMinimumRate)
{
    // Deadlines (the graces) of a second, earned time of up to two seconds, the least rate the
    // default's (32 KB/s): each steady client below takes several times the deadline.
    auto server = echoServer(1.0, 1.0, 2.0);
    const int port = server->start();
    ASSERT_GT(port, 0);
    enum class Client {
        Sends, // sends a body of `bytes` at `rate` bytes a second, then reads the answer
        SendsThenStops, // sends `bytes` at `rate`, then nothing
        Takes, // asks for the 1 MB answer and reads it at `rate`
    };
    struct Case {
        const char* name;
        Client client;
        std::size_t bytes;
        double rate;
        int status; // of the answer; 0: the connection is reset without one
    };
    const Case cases[] = {
        { "a body sent slowly but steadily", Client::Sends, 512 * 1024, 200 * 1024, 200 },
        { "a body sent at twenty bytes a second", Client::Sends, 512 * 1024, 20, 408 },
        { "a body sent fast, then not ended", Client::SendsThenStops, 64 * 1024, 1024 * 1024, 408 },
        { "an answer taken slowly but steadily", Client::Takes, 1 << 20, 256 * 1024, 200 },
        { "an answer not taken", Client::Takes, 1 << 20, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto start = Steady::now();
        if (c.client == Client::Takes) {
            standintest::SlowClient reader(port, 4096);
            ASSERT_TRUE(reader.send("GET /v1/long HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"));
            std::string taken = readAtRate(reader, start, c.rate, c.bytes * 2, 20);
            if (c.status == 200) {
                // The rest, at once.
                reader.received = taken;
                taken = reader.answer(20);
                EXPECT_TRUE(taken.starts_with("HTTP/1.1 200 ")) << taken.substr(0, 200);
                EXPECT_EQ(taken.size() - taken.find("\r\n\r\n") - 4, c.bytes);
            } else {
                // Cut off with a reset: nothing stays queued for it at the server.
                EXPECT_EQ(stateOf(reader.fd()), TCP_CLOSE) << "not reset within 20 s";
            }
            continue;
        }
        standintest::SlowClient sender(port);
        ASSERT_TRUE(sender.send("POST /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                                "Connection: close\r\nContent-Length: "
            + std::to_string(c.bytes) + "\r\n\r\ncontent="));
        std::size_t sent = 8;
        const std::size_t sending = c.client == Client::Sends ? c.bytes : c.bytes / 2;
        while (sent < sending && !sender.closed && Steady::now() < start + std::chrono::seconds(20)) {
            std::size_t due = std::min(sending, dueBy(start, c.rate));
            if (due > sent)
                sent += sender.sendSome(std::string(due - sent, 'a'));
            sender.waitForServer(0.005);
        }
        std::string answer = sender.answer(20);
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 " + std::to_string(c.status) + " ")) << answer.substr(0, 300);
        if (c.status == 200) {
            EXPECT_EQ(sent, c.bytes);
        }
    }
}

TEST(SlowClientsTest, AnAnswerTakenAboveTheLeastRateIsNeverCut)
{
    // Readers that take a long answer at 40 KB/s, above the least rate (32 KB/s), through a fixed
    // receive buffer: their systems take a large part at once and then acknowledge in steps far
    // apart, each after a silence longer than rateWindow (a second here), while the average rate
    // holds. Each gets the whole answer; one that stops reading is still cut. The readers run side
    // by side (about 40 s).
    auto server = echoServer(1.0, 1.0, 1.0);
    const int port = server->start();
    ASSERT_GT(port, 0);
    struct Case {
        const char* name;
        int receiveBuffer;
        std::size_t stopAfter; // bytes read before the reader stops
        bool whole; // false: reset
    };
    const Case cases[] = {
        { "40 KB/s through a 128 KB buffer", 128 * 1024, LongerBytes * 2, true },
        { "40 KB/s through a 1 MB buffer", 1024 * 1024, LongerBytes * 2, true },
        { "40 KB/s through a 128 KB buffer, stopping after 256 KB", 128 * 1024, 256 * 1024, false },
    };
    constexpr double Rate = 40 * 1024;
    std::vector<std::string> outcomes(std::size(cases));
    std::vector<std::thread> readers;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        readers.emplace_back([&, i] {
            const Case& c = cases[i];
            standintest::SlowClient reader(port, c.receiveBuffer);
            if (!reader.send("GET /v1/longer HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")) {
                outcomes[i] = "not sent";
                return;
            }
            const auto start = Steady::now();
            std::string taken = readAtRate(reader, start, Rate, c.stopAfter, 90);
            if (!c.whole) {
                outcomes[i] = stateOf(reader.fd()) == TCP_CLOSE ? "reset" : "not reset within 90 s";
                return;
            }
            reader.received = taken;
            std::string answer = reader.answer(5);
            auto headEnd = answer.find("\r\n\r\n");
            outcomes[i] = answer.starts_with("HTTP/1.1 200 ") && headEnd != std::string::npos && answer.size() - headEnd - 4 == LongerBytes
                ? "whole"
                : "cut after " + std::to_string(answer.size()) + " bytes: " + answer.substr(0, 40);
        });
    }
    for (auto& reader : readers)
        reader.join();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(outcomes[i], cases[i].whole ? "whole" : "reset") << cases[i].name;
}

TEST(SlowClientsTest, RefusedSendersThatNeverStopHoldUpNoOtherCall)
{
    // Three hundred clients each send a body the stand-in refuses at its head (over the limit), and
    // go on sending as fast as their connections take it; one cut off connects again and sends
    // again. The stand-in reads and drops what they send for a while after its refusal, with no
    // lock the library's threads need: fifty clients calling meanwhile, each call on a new
    // connection, are answered with a p99 under a second.
    auto server = echoServer(5.0, 5.0);
    const int port = server->start();
    ASSERT_GT(port, 0);
    constexpr int Senders = 300;
    const std::string head = "POST /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: 100000000\r\n\r\n";
    const std::string filler(64 * 1024, 'f');
    std::atomic<bool> stop = false;
    std::atomic<long> refused = 0;
    // Several threads, so that what they send keeps coming faster than one reader takes it.
    constexpr int SendingThreads = 6;
    std::vector<std::thread> senders;
    for (int t = 0; t < SendingThreads; ++t) {
        senders.emplace_back([&] {
            std::vector<std::unique_ptr<standintest::SlowClient>> connections(Senders / SendingThreads);
            while (!stop) {
                for (auto& connection : connections) {
                    if (!connection || !connection->connected()) {
                        connection = std::make_unique<standintest::SlowClient>(port);
                        connection->sendSome(head);
                    }
                    if (connection->sendSome(filler) == 0 && connection->waitForServer(0) && connection->closed) {
                        connection.reset();
                        ++refused;
                    }
                }
            }
        });
    }
    // The senders are at it: each has been refused and cut off at least once.
    for (auto until = Steady::now() + std::chrono::seconds(60); refused < Senders && Steady::now() < until;)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(refused, Senders);
    constexpr double Calling = 3.0; // seconds each caller calls
    std::mutex mutex;
    std::vector<double> seconds;
    std::vector<std::string> failures;
    std::vector<std::thread> callers;
    for (int c = 0; c < Callers; ++c) {
        callers.emplace_back([&, c] {
            const auto until = Steady::now() + std::chrono::duration<double>(Calling);
            for (int n = 0; Steady::now() < until; ++n) {
                httplib::Client client("127.0.0.1", port);
                client.set_keep_alive(false);
                client.set_read_timeout(20, 0);
                std::string content = std::to_string(c) + "-" + std::to_string(n);
                const auto asked = Steady::now();
                auto answer = client.Get("/v1/echo?content=" + content);
                const double took = std::chrono::duration<double>(Steady::now() - asked).count();
                std::lock_guard lock(mutex);
                if (answer && answer->status == 200 && answer->body.find(content) != std::string::npos)
                    seconds.push_back(took);
                else
                    failures.push_back(content + ": " + (answer ? std::to_string(answer->status) : httplib::to_string(answer.error())));
            }
        });
    }
    for (auto& caller : callers)
        caller.join();
    stop = true;
    for (auto& sender : senders)
        sender.join();
    EXPECT_TRUE(failures.empty()) << failures.size() << " calls failed, the first " << failures.front();
    ASSERT_FALSE(seconds.empty());
    std::sort(seconds.begin(), seconds.end());
    EXPECT_LT(seconds[seconds.size() * 99 / 100], 1.0) << "the slowest " << seconds.back() << " s";
}

class StoppedStandInTest : public standintest::DataFolderFixture {
protected:
    void SetUp() override
    {
        DataFolderFixture::SetUp();
        if (!std::filesystem::exists(standintest::StandinProcess::program()))
            GTEST_SKIP() << "needs the kaxolin-standin executable beside the tests' folder";
    }
};

TEST_F(StoppedStandInTest, AStoppedStandInAnswersWhatCameMeanwhile)
{
    // The executable with its default deadlines (5 s), stopped for longer than them: the requests
    // sent meanwhile are whole in the sockets when it goes on, and each is answered.
    constexpr int Clients = 20;
    constexpr double Stopped = 6.0;
    standintest::StandinProcess process(m_dataDir / "stopped", m_dataDir / "stopped.console");
    const int port = process.port();
    ASSERT_GT(port, 0) << process.console();
    const std::string call = "GET /v3/score?mt=0&request_time=1797126000.25 HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    std::vector<std::unique_ptr<standintest::SlowClient>> clients;
    for (int i = 0; i < Clients; ++i) {
        clients.push_back(std::make_unique<standintest::SlowClient>(port));
        ASSERT_TRUE(clients.back()->send(call + "\r\n"));
        std::string first = clients.back()->nextAnswer(standintest::StandinProcess::LimitSeconds);
        ASSERT_TRUE(first.starts_with("HTTP/1.1 200 ")) << first.substr(0, 300);
    }
    // Idle kept-alive connections, each with its head's time running.
    process.signal(SIGSTOP);
    for (auto& client : clients)
        ASSERT_TRUE(client->send(call + "Connection: close\r\n\r\n"));
    std::this_thread::sleep_for(std::chrono::duration<double>(Stopped));
    process.signal(SIGCONT);
    int answered = 0;
    for (auto& client : clients) {
        std::string answer = client->answer(standintest::StandinProcess::LimitSeconds);
        if (answer.starts_with("HTTP/1.1 200 "))
            ++answered;
        else
            ADD_FAILURE() << "answered: " << answer.substr(0, 300);
    }
    EXPECT_EQ(answered, Clients);
}

} // namespace
