// The stand-in's HTTP front asked for more than it holds: bodies and unsent answers past its budget
// of bytes are refused with 503 and their connections closed, never held; a body holds only what of
// it came, small calls always find room, and the answer of a change made is never refused;
// connections past its limit wait to be taken and are answered, never closed unanswered, even while
// every place is held by a busy kept-alive connection. Real sockets on loopback; every wait is
// bounded.
#include "standin/Server.h"
#include "standin/Services.h"
#include "standin/storage/PictureFiles.h"
#include "tests/standin/DataFolderFixture.h"
#include "tests/standin/SlowClient.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Steady = std::chrono::steady_clock;

constexpr std::size_t Budget = 24 * 1024 * 1024;
// An answer made afresh for each call (its bytes are the call's alone), over half the budget and
// more than the system takes into a connection's buffers for a client that does not read.
constexpr std::size_t FreshBytes = 14 * 1024 * 1024;

std::unique_ptr<standin::Server> boundedServer(std::size_t maximumConnections, double requestDeadline, double writeDeadline = 5.0)
{
    standin::ServerOptions options;
    options.quiet = true;
    options.userCount = 3;
    options.heldBytes = Budget;
    options.maximumConnections = maximumConnections;
    options.requestDeadline = requestDeadline;
    options.writeDeadline = writeDeadline;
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
    auto server = boundedServer(10000, 30, 60);
    const int port = server->start();
    ASSERT_GT(port, 0);
    const std::string form = "Host: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n";

    // A client that asks for a fresh answer and does not read it: its bytes stay held.
    auto holder = std::make_unique<standintest::SlowClient>(port, 4096);
    ASSERT_TRUE(holder->send("GET /v1/fresh HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    ASSERT_TRUE(headOf(*holder, 20).starts_with("HTTP/1.1 200 ")) << holder->received.substr(0, 200);

    struct Case {
        const char* name;
        std::string request;
    };
    const Case cases[] = {
        { "an answer that does not fit", "GET /v1/fresh HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" },
        { "a body that outgrows it as it comes", "POST /v1/echo HTTP/1.1\r\n" + form + "Content-Length: 6291456\r\n\r\n" + std::string(0x600000, 'a') },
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

    // Once the holder goes (a reset: the stand-in's next write fails), its bytes are given back
    // and the same call is answered.
    linger reset { 1, 0 };
    ::setsockopt(holder->fd(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    holder.reset();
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
    // Four connections at most; four clients hold them, each with the first byte of a request that
    // never goes on, until their head's deadline. (A client that sends nothing is not handed to the
    // stand-in before a second has passed: it would not take a place before the fifth came.)
    constexpr double Deadline = 1.0;
    auto server = boundedServer(4, Deadline);
    const int port = server->start();
    ASSERT_GT(port, 0);
    std::vector<std::unique_ptr<standintest::SlowClient>> idle;
    for (int i = 0; i < 4; ++i) {
        idle.push_back(std::make_unique<standintest::SlowClient>(port));
        ASSERT_TRUE(idle.back()->send("G"));
    }
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(20, 0);
    const auto asked = Steady::now();
    auto answer = client.Get("/v1/echo?content=waited");
    const double waited = std::chrono::duration<double>(Steady::now() - asked).count();
    ASSERT_TRUE(answer) << httplib::to_string(answer.error());
    EXPECT_EQ(answer->status, 200);
    EXPECT_NE(answer->body.find("\"content\":\"waited\""), std::string::npos) << answer->body;
    // It waited for a place: the four held every one until their deadline.
    EXPECT_GE(waited, Deadline - 0.1);
    // The idle ones were let go at their deadline, unanswered, as they had asked nothing.
    for (auto& connection : idle) {
        EXPECT_EQ(connection->answer(20), "");
        EXPECT_TRUE(connection->closed);
    }
}

// Clients calling back to back, each on a kept-alive connection of its own: the next request goes as
// soon as the answer before is whole, and a connection the stand-in closes is made anew at once.
// One thread of its own polls them all.
class BusyCrowd {
public:
    BusyCrowd(int port, int count)
        : m_port(port)
        , m_clients(static_cast<std::size_t>(count))
    {
        for (auto& client : m_clients)
            connect(client);
        m_thread = std::thread([this] { run(); });
    }
    ~BusyCrowd()
    {
        m_stop = true;
        m_thread.join();
        for (auto& client : m_clients) {
            if (client.fd >= 0)
                ::close(client.fd);
        }
    }
    BusyCrowd(const BusyCrowd&) = delete;
    BusyCrowd& operator=(const BusyCrowd&) = delete;

    // The clients that have had an answer, and the answers in all.
    int answered() const { return m_answered.load(); }
    long answers() const { return m_answers.load(); }

private:
    struct Client {
        int fd = -1;
        std::string received;
        bool answered = false;
    };
    static constexpr std::string_view Ask = "GET /v1/echo?content=busy HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

    void connect(Client& client)
    {
        if (client.fd >= 0)
            ::close(client.fd);
        client.received.clear();
        client.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(m_port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(client.fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // The request waits in the socket until the connection is made.
        m_pending.push_back(&client);
    }

    void run()
    {
        std::vector<pollfd> watched(m_clients.size());
        char buffer[4096];
        while (!m_stop) {
            // Requests of connections still being made go once they are.
            for (auto it = m_pending.begin(); it != m_pending.end();) {
                if (::send((*it)->fd, Ask.data(), Ask.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(Ask.size()))
                    it = m_pending.erase(it);
                else if (errno == EAGAIN || errno == EINPROGRESS || errno == ENOTCONN)
                    ++it;
                else
                    it = m_pending.erase(it);
            }
            for (std::size_t i = 0; i < m_clients.size(); ++i)
                watched[i] = pollfd { m_clients[i].fd, POLLIN, 0 };
            if (::poll(watched.data(), watched.size(), m_pending.empty() ? 50 : 1) <= 0)
                continue;
            for (std::size_t i = 0; i < m_clients.size(); ++i) {
                if (watched[i].revents == 0)
                    continue;
                Client& client = m_clients[i];
                auto got = ::recv(client.fd, buffer, sizeof buffer, MSG_DONTWAIT);
                if (got <= 0) {
                    if (got == 0 || (errno != EAGAIN && errno != EINTR))
                        connect(client);
                    continue;
                }
                client.received.append(buffer, static_cast<std::size_t>(got));
                auto headEnd = client.received.find("\r\n\r\n");
                if (headEnd == std::string::npos)
                    continue;
                auto length = client.received.find("Content-Length: ");
                std::size_t bodyLength = length < headEnd ? std::strtoul(client.received.c_str() + length + 16, nullptr, 10) : 0;
                if (client.received.size() < headEnd + 4 + bodyLength)
                    continue;
                ++m_answers;
                if (!client.answered)
                    ++m_answered;
                client.answered = true;
                if (client.received.find("Connection: close") < headEnd) {
                    connect(client);
                } else {
                    client.received.clear();
                    ::send(client.fd, Ask.data(), Ask.size(), MSG_NOSIGNAL);
                }
            }
        }
    }

    const int m_port;
    std::vector<Client> m_clients;
    std::vector<Client*> m_pending;
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_answered = 0;
    std::atomic<long> m_answers = 0;
    std::thread m_thread;
};

TEST(HttpBoundsTest, AtTheLimitBusyKeptConnectionsTakeTurnsWithThoseWaiting)
{
    // As many connections as an open-file limit of 1,024 leaves room for (32 threads of 26), all
    // held by a thousand clients calling back to back on kept-alive connections, each request long
    // before its deadline; the rest wait in the listening queue. Sixteen newcomers are each
    // answered within two seconds, as busy connections are let go between their calls, on every
    // thread of the library at its share, as many at once as wait.
    constexpr int Limit = 832;
    constexpr int Busy = 1000;
    constexpr int Newcomers = 16;
    auto server = boundedServer(Limit, 5.0);
    const int port = server->start();
    ASSERT_GT(port, 0);
    BusyCrowd crowd(port, Busy);
    for (auto until = Steady::now() + std::chrono::seconds(30); crowd.answered() < Limit && Steady::now() < until;)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_GE(crowd.answered(), Limit) << crowd.answers() << " answers";

    std::vector<double> waited(Newcomers, -1);
    std::vector<std::thread> newcomers;
    for (int i = 0; i < Newcomers; ++i) {
        newcomers.emplace_back([&, i] {
            httplib::Client client("127.0.0.1", port);
            client.set_connection_timeout(20, 0);
            client.set_read_timeout(20, 0);
            const auto asked = Steady::now();
            auto answer = client.Get("/v1/echo?content=waited");
            if (answer && answer->status == 200 && answer->body.find("\"content\":\"waited\"") != std::string::npos)
                waited[static_cast<std::size_t>(i)] = std::chrono::duration<double>(Steady::now() - asked).count();
        });
    }
    for (auto& thread : newcomers)
        thread.join();
    for (int i = 0; i < Newcomers; ++i) {
        EXPECT_GE(waited[static_cast<std::size_t>(i)], 0) << "newcomer " << i << " was not answered, beside " << crowd.answers() << " busy answers";
        EXPECT_LT(waited[static_cast<std::size_t>(i)], 2.0) << "newcomer " << i;
    }
}

// A stand-in with every service whose front holds at most Budget bytes; a body may take a minute.
std::unique_ptr<standin::Server> servicesServer()
{
    standin::ServerOptions options;
    options.quiet = true;
    options.userCount = 3;
    options.heldBytes = Budget;
    options.requestDeadline = 60;
    auto server = std::make_unique<standin::Server>(options, standin::Clock::stepped(1.8e9));
    standin::Services::addAll(*server);
    return server;
}

// The head of a multipart upload of `length` bytes to `target`, asking for "100 Continue".
std::string uploadHead(const std::string& target, std::size_t length)
{
    return "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; boundary=XYZ-boundary\r\nExpect: 100-continue\r\nContent-Length: "
        + std::to_string(length) + "\r\n\r\n";
}

// Reads what the server writes until it holds a whole head (or closed); that head.
std::string headWritten(standintest::SlowClient& client)
{
    while (client.received.find("\r\n\r\n") == std::string::npos && client.waitForServer(10)) {
    }
    return client.received.substr(0, client.received.find("\r\n\r\n"));
}

TEST(HttpBoundsTest, BodiesHoldWhatCameAndEveryChangeMadeIsAnswered)
{
    // Uploads that stay unfinished hold the budget in the ways a few slow clients can, while
    // others sign in as guests (a change each): every sign-in is made and answered 200. The budget
    // is taken by what of a body came, as it comes, never by what its head declares; a call whose
    // head carries a token no one has is refused before its body is read; and the answer of a
    // change made is never refused for the budget.
    const std::string photo = "--XYZ-boundary\r\nContent-Disposition: form-data; name=\"profile_photo\"; filename=\"p.jpg\"\r\nContent-Type: image/jpeg\r\n\r\n";
    const std::string form = "POST /v1/user/login_by_uuid HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\nExpect: 100-continue\r\n";
    struct Holder {
        std::string head;
        std::size_t sent; // bytes of the body sent after "100 Continue"
        int status = 100; // what the head is answered
    };
    struct Case {
        const char* name;
        std::vector<Holder> holders;
    };
    // A form is held twice (as sent, as decoded): this one declares all of the budget but 200 bytes.
    const std::size_t allButAnAnswer = Budget / 2 - 100;
    const Case cases[] = {
        { "nothing held", {} },
        { "a slow form upload declaring the whole budget", { { form + "Content-Length: " + std::to_string(allButAnAnswer) + "\r\n\r\n", 4 << 20 } } },
        { "two slow uploads and two silent heads declaring it between them",
            {
                { uploadHead("/v1/user/profile_photo", 10 << 20), 256 << 10 },
                { uploadHead("/v1/user/profile_photo", 10 << 20), 256 << 10 },
                { uploadHead("/v1/user/profile_photo", 2 << 20), 0 },
                { uploadHead("/v1/user/profile_photo", 2 << 20), 0 },
            } },
        { "three uploads with a token no one has",
            {
                { uploadHead("/v1/user/profile_photo?token=none", 8 << 20), 0, 401 },
                { uploadHead("/v1/user/profile_photo?token=none", 8 << 20), 0, 401 },
                { uploadHead("/v1/user/profile_photo?token=none", 8 << 20), 0, 401 },
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto server = servicesServer();
        const int port = server->start();
        ASSERT_GT(port, 0);
        std::vector<std::unique_ptr<standintest::SlowClient>> holders;
        for (const auto& holder : c.holders) {
            holders.push_back(std::make_unique<standintest::SlowClient>(port));
            ASSERT_TRUE(holders.back()->send(holder.head));
            std::string head = headWritten(*holders.back());
            ASSERT_TRUE(head.starts_with("HTTP/1.1 " + std::to_string(holder.status) + " ")) << head;
            if (holder.sent > 0) {
                bool multipart = holder.head.find("multipart") != std::string::npos;
                ASSERT_TRUE(holders.back()->send(multipart ? photo + std::string(holder.sent, 'p') : "uuid=" + std::string(holder.sent, 'u')));
            }
        }

        constexpr int Clients = 4;
        constexpr int CallsEach = 8;
        std::mutex mutex;
        std::map<std::string, std::string> answers; // uuid: status and result
        std::vector<std::thread> clients;
        for (int n = 0; n < Clients; ++n) {
            clients.emplace_back([&, n] {
                httplib::Client client("127.0.0.1", port);
                client.set_keep_alive(true);
                client.set_read_timeout(20, 0);
                for (int k = 0; k < CallsEach; ++k) {
                    std::string uuid = "guest-" + std::to_string(n) + "-" + std::to_string(k);
                    auto answer = client.Post("/v1/user/login_by_uuid", "uuid=" + uuid + "&request_time=1800000000", "application/x-www-form-urlencoded");
                    std::string outcome = answer ? std::to_string(answer->status) + (answer->body.find("\"result\":\"ok\"") != std::string::npos ? " ok" : " " + answer->body.substr(0, 100))
                                                 : httplib::to_string(answer.error());
                    std::lock_guard lock(mutex);
                    answers[uuid] = outcome;
                }
            });
        }
        for (auto& client : clients)
            client.join();
        server->withWorld([&] {
            for (const auto& [uuid, outcome] : answers) {
                EXPECT_EQ(outcome, "200 ok") << uuid;
                EXPECT_TRUE(server->users().findByUuid(uuid)) << uuid << " was not made";
            }
        });
        EXPECT_EQ(answers.size(), static_cast<std::size_t>(Clients * CallsEach));
    }
}

class PictureBoundsTest : public standintest::DataFolderFixture { };

TEST_F(PictureBoundsTest, APictureIsSentFromItsFileWhateverTheBudget)
{
    // A 4 MB picture a user uploaded, asked for by more clients than the budget (8 MB) holds copies
    // of, none of them reading: each is answered, as the picture is sent from its file and nothing
    // of it is held. (Read whole for each ask, the second copy did not fit and was refused 503.)
    standin::ServerOptions options;
    options.quiet = true;
    options.userCount = 3;
    options.dataDir = m_dataDir;
    options.heldBytes = 8 * 1024 * 1024;
    auto server = std::make_unique<standin::Server>(options, standin::Clock::stepped(1.8e9));
    standin::Services::addAll(*server);
    ASSERT_GT(server->start(), 0) << server->failure();
    std::string picture = "\x89PNG\r\n\x1a\n" + std::string(4 * 1024 * 1024, 'p');
    const std::string name = standin::PictureFiles::nameOf(picture, "png");
    std::filesystem::create_directories(m_dataDir / "pictures");
    writeBytes(m_dataDir / "pictures" / name, picture);
    std::vector<std::unique_ptr<standintest::SlowClient>> readers;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("reader " + std::to_string(i));
        readers.push_back(std::make_unique<standintest::SlowClient>(server->port(), 4096));
        ASSERT_TRUE(readers.back()->send("GET /images/news/u/" + name + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
        std::string head = headWritten(*readers.back());
        EXPECT_TRUE(head.starts_with("HTTP/1.1 200 ")) << head;
        EXPECT_NE(head.find("Content-Length: " + std::to_string(picture.size())), std::string::npos) << head;
    }
}

} // namespace
