// The data folder as the stand-in's process leaves it: killed (kill -9) while clients make
// changes, then damaged in the ways a folder is damaged by hand or by a disk (its log deleted, its
// log's header zeroed, the database emptied with the log kept, the log cut to half, bytes flipped
// in the middle of the log). Each damaged folder either refuses to start with a message naming the
// database and its log and is left byte for byte as it was, or starts with every change the
// stand-in acknowledged; never a fresh world over the old data. Stopped by SIGTERM, the stand-in
// answers what it was asked and leaves a database whose copy alone holds every acknowledged change,
// at once though clients send a body a byte at a time or never read their answers.
// A folder the stand-in may not write in stops the start with a message that says so.
#include "standin/Server.h"
#include "standin/ServerProbe.h"
#include "standin/Services.h"
#include "tests/standin/DataFolderFixture.h"
#include "tests/standin/SlowClient.h"
#include "tests/standin/StandinProcess.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double Now = 1797040800;
using standintest::StandinProcess;

// Clients making changes (a guest's first sign-in makes an account) on loopback until stopped,
// noting each one the stand-in acknowledged.
class Changers {
public:
    Changers(int port, int clients)
    {
        for (int c = 0; c < clients; ++c) {
            m_threads.emplace_back([this, port, c] {
                httplib::Client client("127.0.0.1", port);
                client.set_connection_timeout(5, 0);
                client.set_read_timeout(30, 0);
                for (int n = 0; !m_stop; ++n) {
                    std::string uuid = "guest-" + std::to_string(c) + "-" + std::to_string(n);
                    auto answer = client.Post("/v1/user/login_by_uuid", "uuid=" + uuid + "&request_time=1797040800", "application/x-www-form-urlencoded");
                    if (!answer)
                        break; // the stand-in is gone
                    if (answer->status == 200 && answer->body.find("\"result\":\"ok\"") != std::string::npos) {
                        std::lock_guard lock(m_mutex);
                        m_acknowledged.push_back(uuid);
                    }
                }
            });
        }
    }
    ~Changers() { stop(); }

    std::size_t acknowledged()
    {
        std::lock_guard lock(m_mutex);
        return m_acknowledged.size();
    }
    // Waits (bounded) until `count` changes are acknowledged.
    bool waitFor(std::size_t count)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(StandinProcess::LimitSeconds);
        while (acknowledged() < count && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return acknowledged() >= count;
    }
    // Waits for the clients to end (the stand-in gone, or stopped), and what was acknowledged.
    std::vector<std::string> stop()
    {
        m_stop = true;
        for (auto& thread : m_threads) {
            if (thread.joinable())
                thread.join();
        }
        std::lock_guard lock(m_mutex);
        return m_acknowledged;
    }

private:
    std::atomic<bool> m_stop = false;
    std::mutex m_mutex;
    std::vector<std::string> m_acknowledged;
    std::vector<std::thread> m_threads;
};

class StoppedFolderTest : public standintest::DataFolderFixture {
protected:
    void SetUp() override
    {
        DataFolderFixture::SetUp();
        if (!fs::exists(StandinProcess::program()))
            GTEST_SKIP() << "needs the kaxolin-standin executable beside the tests' folder";
    }

    fs::path folder(const std::string& name) const { return m_dataDir / name; }

    // A stand-in process on `dataDir` with clients making changes; once `changes` are acknowledged
    // it is sent `signal` while they go on. What it acknowledged, and its exit status and seconds.
    std::vector<std::string> changeThenSignal(const fs::path& dataDir, std::size_t changes, int signal, std::optional<int>& status, double& seconds)
    {
        StandinProcess process(dataDir, m_dataDir / (dataDir.filename().string() + ".console"));
        int port = process.port();
        EXPECT_GT(port, 0) << process.console();
        if (port <= 0)
            return {};
        Changers changers(port, 4);
        EXPECT_TRUE(changers.waitFor(changes));
        process.signal(signal);
        status = process.waitForEnd(seconds);
        auto acknowledged = changers.stop();
        EXPECT_GE(acknowledged.size(), changes);
        return acknowledged;
    }

    // A server in this process on `dataDir`: started (true) or refused (false, the problem in `failure`).
    // When started, the uuids of `acknowledged` missing from its accounts.
    // A server with every module on `dataDir`, not started. Making it reads the world's data files
    // beside the sources.
    // `beforeCommit` runs before each commit (ServerOptions::beforeCommit).
    static std::unique_ptr<standin::Server> serverOn(const fs::path& dataDir, std::function<void()> beforeCommit = {})
    {
        standin::ServerOptions options;
        options.quiet = true;
        options.dataDir = dataDir;
        options.beforeCommit = std::move(beforeCommit);
        auto server = std::make_unique<standin::Server>(options, standin::Clock::stepped(Now));
        standin::Services::addAll(*server);
        return server;
    }

    bool startOn(const fs::path& dataDir, const std::vector<std::string>& acknowledged, std::string& failure, std::vector<std::string>& missing)
    {
        auto server = serverOn(dataDir);
        if (server->start() == 0) {
            failure = server->failure();
            return false;
        }
        server->withWorld([&] {
            for (const auto& uuid : acknowledged) {
                if (!server->users().findByUuid(uuid))
                    missing.push_back(uuid);
            }
        });
        return true;
    }
};

// Acts as another user (the effective user id) from its making until its end, whatever ends its
// scope; does nothing where the process may not change its user.
class ActingAs {
public:
    explicit ActingAs(uid_t user)
        : m_before(::geteuid())
        , m_acting(::seteuid(user) == 0)
    {
    }
    ~ActingAs()
    {
        if (m_acting && ::seteuid(m_before) != 0)
            std::abort(); // a test process left acting as another user would fail every test after it
    }
    ActingAs(const ActingAs&) = delete;
    ActingAs& operator=(const ActingAs&) = delete;

    bool acting() const { return m_acting; }

private:
    uid_t m_before;
    bool m_acting;
};

TEST_F(StoppedFolderTest, AKilledFolderThatIsDamagedIsRefusedUntouchedOrStartsWithEveryAcknowledgedChange)
{
    const fs::path killed = folder("killed");
    std::optional<int> status;
    double seconds = 0;
    const auto acknowledged = changeThenSignal(killed, 120, SIGKILL, status, seconds);
    ASSERT_EQ(status, 128 + SIGKILL);
    ASSERT_GE(acknowledged.size(), 120u);
    const std::string wholeLog = contentsOf(killed / "standin.db-wal");

    struct Case {
        const char* name;
        std::function<void(const fs::path& database, const fs::path& log)> damage;
    };
    const Case cases[] = {
        { "as killed", [](const fs::path&, const fs::path&) {} },
        { "log deleted", [](const fs::path&, const fs::path& log) { fs::remove(log); } },
        { "log header zeroed", [](const fs::path&, const fs::path& log) {
             std::string bytes = contentsOf(log);
             bytes.resize(std::max<std::size_t>(bytes.size(), 32));
             std::fill(bytes.begin(), bytes.begin() + 32, '\0');
             writeBytes(log, bytes);
         } },
        { "database emptied, log kept", [](const fs::path& database, const fs::path&) { writeBytes(database, ""); } },
        { "log cut to half", [](const fs::path&, const fs::path& log) { fs::resize_file(log, fs::file_size(log) / 2); } },
        { "64 log bytes flipped mid-log", [](const fs::path&, const fs::path& log) {
             std::string bytes = contentsOf(log);
             std::size_t middle = bytes.size() / 2;
             for (std::size_t i = middle; i < middle + 64 && i < bytes.size(); ++i)
                 bytes[i] = static_cast<char>(~bytes[i]);
             writeBytes(log, bytes);
         } },
    };
    int refused = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path copy = folder(std::string("copy-") + std::to_string(&c - cases));
        fs::copy(killed, copy, fs::copy_options::recursive);
        const fs::path database = copy / "standin.db";
        const fs::path log = copy / "standin.db-wal";
        c.damage(database, log);
        const bool logThere = fs::exists(log);
        const std::string databaseBefore = contentsOf(database);
        const std::string logBefore = contentsOf(log);

        std::string failure;
        std::vector<std::string> missing;
        if (startOn(copy, acknowledged, failure, missing)) {
            EXPECT_TRUE(missing.empty()) << missing.size() << " of " << acknowledged.size() << " acknowledged changes missing, the first "
                                         << missing.front();
        } else {
            ++refused;
            EXPECT_NE(failure.find(database.string()), std::string::npos) << failure;
            EXPECT_NE(failure.find(log.string()), std::string::npos) << failure;
            EXPECT_EQ(contentsOf(database), databaseBefore) << "the database is left as it was";
            EXPECT_EQ(fs::exists(log), logThere);
            EXPECT_EQ(contentsOf(log), logBefore) << "the log is left as it was";
        }
    }
    // The log deleted or its header zeroed, and the database emptied, are refused whether the log
    // held pages or not.
    EXPECT_GE(refused, 3) << "the log holds " << wholeLog.size() << " bytes";
}

TEST_F(StoppedFolderTest, ACleanStopAnswersWhatItWasAskedAndLeavesADatabaseThatIsAWholeBackup)
{
    const fs::path stopped = folder("stopped");
    std::optional<int> status;
    double seconds = 0;
    const auto acknowledged = changeThenSignal(stopped, 120, SIGTERM, status, seconds);
    ASSERT_EQ(status, 0);
    // Ends within a second on a quiet machine; a sanitizer's build on a busy one gets more.
    EXPECT_LT(seconds, 10.0);
    EXPECT_FALSE(fs::exists(stopped / "standin.db-wal")) << "the log is in the file";

    // The database alone, as a backup copies it.
    const fs::path backup = folder("backup");
    fs::create_directories(backup);
    fs::copy_file(stopped / "standin.db", backup / "standin.db");
    std::string failure;
    std::vector<std::string> missing;
    ASSERT_TRUE(startOn(backup, acknowledged, failure, missing)) << failure;
    EXPECT_TRUE(missing.empty()) << missing.size() << " of " << acknowledged.size() << " acknowledged changes missing";
}

TEST_F(StoppedFolderTest, ACleanStopEndsAtOnceThoughClientsSendSlowlyOrReadNothing)
{
    const fs::path stopped = folder("slow");
    StandinProcess process(stopped, m_dataDir / "slow.console");
    const int port = process.port();
    ASSERT_GT(port, 0) << process.console();
    Changers changers(port, 4);
    ASSERT_TRUE(changers.waitFor(10));
    // A body longer than any the stand-in reads in one go, a byte at a time for as long as the
    // connection stays open.
    standintest::SlowClient sender(port);
    ASSERT_TRUE(sender.send("POST /v1/user/feedback HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                            "Content-Length: 100000\r\n\r\ncontent="));
    bool senderLetGo = false;
    std::thread trickle([&] { senderLetGo = sender.trickle("", 'a', 0.2, 30); });
    // Long answers asked for back to back and never read.
    standintest::SlowClient reader(port, 4096);
    std::string asks;
    for (int i = 0; i < 20; ++i)
        asks += "GET /v3/diary?request_time=1&per_page=1000&page=1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    EXPECT_GT(reader.sendSome(asks), 0u);
    // Other calls are answered meanwhile.
    ASSERT_TRUE(changers.waitFor(changers.acknowledged() + 20));

    process.signal(SIGTERM);
    const auto signalled = std::chrono::steady_clock::now();
    // What is timed is the stop letting both go, not the process's exit after it (the log's
    // checkpoint, a sanitizer's leak check), which is only bounded.
    reader.answer(StandinProcess::LimitSeconds);
    trickle.join();
    const double letGo = std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count();
    double seconds = 0;
    const auto status = process.waitForEnd(seconds);
    changers.stop();
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(reader.closed) << "the client that reads nothing was not let go";
    // Within a second on a quiet machine; a sanitizer's build on a busy one gets more.
    EXPECT_LT(letGo, 5.0);
    EXPECT_TRUE(senderLetGo) << "the slow sender was not let go";
    EXPECT_FALSE(fs::exists(stopped / "standin.db-wal")) << "the log is in the file";
}

// Sends a change (a guest's first sign-in, its uuid "NAME-i") on each of `clients`.
void sendChanges(std::vector<std::unique_ptr<standintest::SlowClient>>& clients, int port, int count, const std::string& name)
{
    for (int i = 0; i < count; ++i) {
        clients.push_back(std::make_unique<standintest::SlowClient>(port));
        std::string body = "uuid=" + name + "-" + std::to_string(i) + "&request_time=1797040800";
        EXPECT_TRUE(clients.back()->send("POST /v1/user/login_by_uuid HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                                         "Content-Length: "
            + std::to_string(body.size()) + "\r\n\r\n" + body));
    }
}

// What each client was answered, read until the server closed it (at most 10 s each).
std::vector<std::string> answersOf(std::vector<std::unique_ptr<standintest::SlowClient>>& clients)
{
    std::vector<std::string> answers;
    for (auto& client : clients)
        answers.push_back(client->answer(10));
    return answers;
}

// Whether the port refuses connections (its listening socket closed), waiting a bounded time.
bool refusesConnections(int port)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(StandinProcess::LimitSeconds);
    while (std::chrono::steady_clock::now() < end) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool refused = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno == ECONNREFUSED;
        ::close(fd);
        if (refused)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

TEST_F(StoppedFolderTest, AStopAnswersEveryChangeMadeHoweverLongItsCommitTakes)
{
    // Commits are held, as by a slow disk, until a while after the stop has begun: within the
    // second the stop gives the calls begun, past it, and long past it. Before the stop waited for
    // every commit, the changes of the last row were made with no status line (4 of 4 runs).
    for (double heldFor : { 0.2, 1.2, 2.5 }) {
        SCOPED_TRACE("commits held until " + std::to_string(heldFor) + " s after the stop began");
        const fs::path dataDir = folder("held-" + std::to_string(static_cast<int>(heldFor * 10)));
        std::mutex mutex;
        std::condition_variable changed;
        bool holding = false;
        bool held = false;
        std::optional<std::chrono::steady_clock::time_point> stopBegan;
        auto server = serverOn(dataDir, [&] {
            std::unique_lock lock(mutex);
            if (!holding)
                return;
            held = true;
            changed.notify_all();
            // The commit ends `heldFor` after the stop began (bounded, should the stop not come).
            changed.wait_for(lock, std::chrono::duration<double>(StandinProcess::LimitSeconds), [&] { return stopBegan.has_value(); });
            if (stopBegan)
                changed.wait_until(lock, *stopBegan + std::chrono::duration<double>(heldFor), [] { return false; });
            holding = false;
        });
        const int port = server->start();
        ASSERT_GT(port, 0) << server->failure();
        {
            std::lock_guard lock(mutex);
            holding = true;
        }
        constexpr int Changes = 8;
        std::vector<std::unique_ptr<standintest::SlowClient>> clients;
        sendChanges(clients, port, Changes, "held");
        {
            std::unique_lock lock(mutex);
            ASSERT_TRUE(changed.wait_for(lock, std::chrono::duration<double>(StandinProcess::LimitSeconds), [&] { return held; }));
        }
        std::thread stopper([&] {
            {
                std::lock_guard lock(mutex);
                stopBegan = std::chrono::steady_clock::now();
            }
            changed.notify_all();
            server->stop();
        });
        EXPECT_TRUE(refusesConnections(port)) << "the stop takes no connection";
        stopper.join();
        const auto answers = answersOf(clients);
        server.reset();

        auto reopened = serverOn(dataDir);
        ASSERT_GT(reopened->start(), 0) << reopened->failure();
        int made = 0;
        reopened->withWorld([&] {
            for (int i = 0; i < Changes; ++i) {
                if (reopened->users().findByUuid("held-" + std::to_string(i))) {
                    ++made;
                    EXPECT_TRUE(answers[i].starts_with("HTTP/1.1 200 ") && answers[i].find("\"result\":\"ok\"") != std::string::npos)
                        << "change " << i << " was made but answered: " << answers[i];
                } else {
                    EXPECT_TRUE(answers[i].starts_with("HTTP/1.1 503 ")) << "change " << i << " was not made but answered: " << answers[i];
                }
            }
        });
        EXPECT_GE(made, 1) << "a change waited for its commit at the stop";
    }
}

TEST_F(StoppedFolderTest, AStopAnswersTheRequestsItHasBegunToRead)
{
    // Requests on kept connections whose heads or bodies are still coming when the stop closes
    // every connection: each is told the stand-in stops, not met with a closed connection.
    auto server = serverOn(folder("begun"));
    const int port = server->start();
    ASSERT_GT(port, 0) << server->failure();
    const std::string form = "POST /v1/user/login_by_uuid HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n";
    struct Case {
        const char* name;
        std::string head;
        std::string body; // sent once the head is answered "100 Continue"
    };
    const Case cases[] = {
        { "half a head", form, "" },
        { "a head and part of its body", form + "Content-Length: 1000\r\nExpect: 100-continue\r\n\r\n", "uuid=begun" },
    };
    std::vector<std::unique_ptr<standintest::SlowClient>> clients;
    for (const auto& c : cases) {
        clients.push_back(std::make_unique<standintest::SlowClient>(port));
        ASSERT_TRUE(clients.back()->send(c.head));
        if (!c.body.empty()) {
            // The head is read (and the half head before it, sent first).
            while (clients.back()->received.find("\r\n\r\n") == std::string::npos && clients.back()->waitForServer(10)) {
            }
            ASSERT_TRUE(clients.back()->received.starts_with("HTTP/1.1 100 ")) << clients.back()->received;
            clients.back()->received.clear();
            ASSERT_TRUE(clients.back()->send(c.body));
        }
    }
    server->stop();
    for (std::size_t i = 0; i < clients.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        std::string answer = clients[i]->answer(10);
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 503 ")) << answer;
        EXPECT_NE(answer.find("Connection: close"), std::string::npos) << answer;
        EXPECT_TRUE(clients[i]->closed);
    }
}

TEST_F(StoppedFolderTest, AStopRefusesTheChangesThatCannotBeMadeInTime)
{
    const fs::path dataDir = folder("refused");
    auto server = serverOn(dataDir);
    const int port = server->start();
    ASSERT_GT(port, 0) << server->failure();
    // The world is held, as by a long change, until the stop refuses changes: the calls that wait
    // for it cannot end in time.
    std::promise<void> holds;
    std::thread holder([&] {
        server->withWorld([&] {
            holds.set_value();
            auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(StandinProcess::LimitSeconds);
            while (!standin::ServerProbe(*server).refusesChanges() && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
    });
    holds.get_future().wait();
    constexpr int Changes = 8;
    std::vector<std::unique_ptr<standintest::SlowClient>> clients;
    sendChanges(clients, port, Changes, "refused");
    // A call has begun (it waits for the world) before the stop. Others may not have: a call that
    // waits holds its pool thread and the connections that thread reads, and their requests become
    // calls only once it ends, when the stop refuses them.
    auto waitUntil = std::chrono::steady_clock::now() + std::chrono::duration<double>(StandinProcess::LimitSeconds);
    while (standin::ServerProbe(*server).callsBeingMade() < 1 && std::chrono::steady_clock::now() < waitUntil)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_GE(standin::ServerProbe(*server).callsBeingMade(), 1);
    auto began = std::chrono::steady_clock::now();
    server->stop();
    const double stopSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    holder.join();
    EXPECT_LT(stopSeconds, 5.0);
    const auto answers = answersOf(clients);
    server.reset();

    auto reopened = serverOn(dataDir);
    ASSERT_GT(reopened->start(), 0) << reopened->failure();
    int refused = 0;
    reopened->withWorld([&] {
        for (int i = 0; i < Changes; ++i) {
            EXPECT_EQ(reopened->users().findByUuid("refused-" + std::to_string(i)), nullptr) << "change " << i << " was made";
            bool isRefusal = answers[i].starts_with("HTTP/1.1 503 ");
            refused += isRefusal ? 1 : 0;
            EXPECT_TRUE(isRefusal || answers[i].empty()) << "change " << i << ": " << answers[i];
        }
    });
    EXPECT_GE(refused, 1) << "the call begun before the stop is refused";
}

TEST_F(StoppedFolderTest, AFolderTheStandInMayNotWriteInStopsTheStartSayingSo)
{
    const fs::path readOnly = folder("read-only");
    fs::create_directories(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // The superuser writes anywhere: the start is made as nobody. Only the start: the server is
    // made (it reads the world's data beside the sources, which nobody may not reach where the clone
    // sits in a private home folder) and ended as this user.
    auto server = serverOn(readOnly);
    bool started = false;
    {
        std::optional<ActingAs> nobody;
        if (::geteuid() == 0) {
            nobody.emplace(65534);
            if (!nobody->acting()) {
                fs::permissions(readOnly, fs::perms::owner_all);
                GTEST_SKIP() << "cannot act as another user";
            }
        }
        started = server->start() != 0;
    }
    const std::string failure = server->failure();
    server.reset();
    fs::permissions(readOnly, fs::perms::owner_all);
    EXPECT_FALSE(started);
    EXPECT_NE(failure.find(readOnly.string()), std::string::npos) << failure;
    EXPECT_NE(failure.find("read-only"), std::string::npos) << failure;
    EXPECT_TRUE(fs::is_empty(readOnly)) << "nothing is written";
}

} // namespace
