// The stand-in's process at its open-file limit: connections past what the limit leaves room for
// wait to be taken, the console says so once however often the limit is reached, the stand-in
// stays idle meanwhile (nothing spins on a connection it cannot take), and a normal call made
// behind them is answered. The real executable under a low limit, on loopback; every wait is
// bounded.
#include "tests/standin/DataFolderFixture.h"
#include "tests/standin/SlowClient.h"
#include "tests/standin/StandinProcess.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using standintest::SlowClient;
using standintest::StandinProcess;
using Steady = std::chrono::steady_clock;

// The stand-in's open-file limit.
constexpr int OpenFiles = 512;
// What the console says once the limit is reached: a line naming it.
constexpr const char* LimitSaid = "open-file limit";

// The lines of `text` that hold `part`.
std::vector<std::string> linesWith(const std::string& text, const std::string& part)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.find(part) != std::string::npos)
            lines.push_back(line);
    }
    return lines;
}

class OpenFileLimitTest : public standintest::DataFolderFixture {
protected:
    void SetUp() override
    {
        DataFolderFixture::SetUp();
        if (!fs::exists(StandinProcess::program()))
            GTEST_SKIP() << "needs the kaxolin-standin executable beside the tests' folder";
        // This process holds the idle connections: twice the stand-in's limit and more.
        rlimit files {};
        ::getrlimit(RLIMIT_NOFILE, &files);
        if (files.rlim_cur < files.rlim_max) {
            files.rlim_cur = files.rlim_max;
            ::setrlimit(RLIMIT_NOFILE, &files);
        }
        ::getrlimit(RLIMIT_NOFILE, &files);
        if (files.rlim_cur != RLIM_INFINITY && files.rlim_cur < 3 * OpenFiles)
            GTEST_SKIP() << "this process may open only " << files.rlim_cur << " files";
        // The connections not taken wait in the stand-in's listening queue, which the system caps.
        int queue = 0;
        std::ifstream("/proc/sys/net/core/somaxconn") >> queue;
        if (queue > 0 && queue < 2 * OpenFiles)
            GTEST_SKIP() << "the system's listening queues hold only " << queue << " connections";
    }
};

TEST_F(OpenFileLimitTest, ConnectionsPastTheLimitWaitWhileTheStandInSaysSoOnceAndStaysIdle)
{
    StandinProcess process(m_dataDir / "limited", m_dataDir / "limited.console", OpenFiles);
    const int port = process.port();
    ASSERT_GT(port, 0) << process.console();

    // Idle connections until the console names the limit; the connections the stand-in then holds
    // are as many as the limit leaves room for.
    std::vector<std::unique_ptr<SlowClient>> idle;
    std::vector<std::string> said;
    for (auto until = Steady::now() + std::chrono::duration<double>(StandinProcess::LimitSeconds); said.empty() && Steady::now() < until;) {
        if (idle.size() < static_cast<std::size_t>(OpenFiles)) {
            idle.push_back(std::make_unique<SlowClient>(port));
            ASSERT_TRUE(idle.back()->connected()) << idle.size();
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        said = linesWith(process.console(), LimitSaid);
    }
    ASSERT_EQ(said.size(), 1u) << process.console();
    // Less its listening socket.
    const std::size_t limit = process.openSockets() - 1;
    ASSERT_GT(limit, 0u);
    // Enough more that, once the first ones are let go at their deadline, those after them reach
    // the limit again before the normal call's turn.
    while (idle.size() < 2 * limit + 8) {
        idle.push_back(std::make_unique<SlowClient>(port));
        ASSERT_TRUE(idle.back()->connected()) << idle.size();
    }

    // At the limit with connections waiting, over two seconds: the stand-in's processor time is
    // that of an idle process, not of one retrying what it cannot take.
    const auto before = process.processorSeconds();
    const auto start = Steady::now();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const auto after = process.processorSeconds();
    const double seconds = std::chrono::duration<double>(Steady::now() - start).count();
    ASSERT_TRUE(before && after);
    EXPECT_LT((*after - *before) / seconds, 0.05) << "of a processor at the open-file limit";

    // A normal call behind them waits its turn and is answered (or refused as too busy); in the
    // meantime the limit has been reached again, and nothing more was said.
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(static_cast<time_t>(StandinProcess::LimitSeconds), 0);
    client.set_read_timeout(static_cast<time_t>(StandinProcess::LimitSeconds), 0);
    auto answer = client.Get("/v3/score?mt=0&request_time=1797126000.25");
    ASSERT_TRUE(answer) << httplib::to_string(answer.error());
    EXPECT_TRUE(answer->status == 200 || answer->status == 503) << answer->status;
    EXPECT_EQ(linesWith(process.console(), LimitSaid).size(), 1u) << process.console();
}

} // namespace
