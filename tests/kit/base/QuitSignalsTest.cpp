#include "kit/base/QuitSignals.h"
#include "kit/base/RunLoop.h"
#include "tests/support/PlatformTest.h"

#include <signal.h>
#include <unistd.h>

#include <thread>

using kit::QuitSignals;
using kit::RunLoop;

namespace {

class QuitSignalsTest : public testsupport::PlatformTest {
protected:
    RunLoop& loop = RunLoop::main();

    static void (*handlerOf(int signal))(int)
    {
        struct sigaction action { };
        sigaction(signal, nullptr, &action);
        return action.sa_handler;
    }
};

// A signal from any thread wakes a wait of the run loop that has no limit (no timer is due: a form
// screen, or the service down), and the quit runs on the main thread.
TEST_F(QuitSignalsTest, EachQuitSignalWakesTheRunLoopsWaitAndRunsTheQuitThere)
{
    for (int signal : { SIGTERM, SIGINT }) {
        SCOPED_TRACE(signal);
        auto before = handlerOf(signal);
        int quits = 0;
        std::thread::id ranOn;
        {
            auto signals = QuitSignals::install([&] { ++quits, ranOn = std::this_thread::get_id(); });
            ASSERT_TRUE(signals);
            EXPECT_FALSE(QuitSignals::install([] {})) << "one at a time";
            std::thread sender([signal] { kill(getpid(), signal); });
            // 60 s is the limit should nothing wake it; the signal ends the wait at once.
            loop.waitForWork(60);
            sender.join();
            EXPECT_EQ(signals->requestCount(), 1);
            loop.runPending();
            EXPECT_EQ(quits, 1);
            EXPECT_EQ(ranOn, std::this_thread::get_id());
        }
        // Ended: the handler from before is back.
        EXPECT_EQ(handlerOf(signal), before);
    }
}

}
