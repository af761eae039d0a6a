#include "kit/base/DispatchQueue.h"
#include "kit/base/RunLoop.h"
#include "tests/support/PlatformTest.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

using kit::DispatchQueue;

namespace {

class DispatchQueueTest : public testsupport::PlatformTest { };

TEST_F(DispatchQueueTest, SerialQueueRunsOneTaskAtATimeInOrder)
{
    auto queue = DispatchQueue::create("test.serial", DispatchQueue::Kind::Serial);
    std::vector<int> order;
    std::atomic<int> inside { 0 };
    std::atomic<bool> overlapped { false };
    for (int i = 0; i < 200; ++i) {
        queue->async([&, i] {
            if (inside.fetch_add(1) != 0)
                overlapped = true;
            order.push_back(i);
            inside.fetch_sub(1);
        });
    }
    queue->waitUntilIdle();
    EXPECT_FALSE(overlapped);
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(order[i], i);
}

TEST_F(DispatchQueueTest, ConcurrentQueueRunsTasksAtTheSameTimeAndHandsResultsToMain)
{
    auto queue = DispatchQueue::create("test.concurrent", DispatchQueue::Kind::Concurrent, 4);
    // Four tasks that each wait for all four to have started: only possible when they overlap.
    kit::Semaphore started;
    kit::Semaphore release;
    std::atomic<int> results { 0 };
    for (int i = 0; i < 4; ++i) {
        queue->async([&] {
            started.signal();
            release.wait();
            DispatchQueue::asyncMain([&] { ++results; });
        });
    }
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(started.wait(10.0));
    for (int i = 0; i < 4; ++i)
        release.signal();
    EXPECT_TRUE(runUntil([&] { return results == 4; }));
}

TEST_F(DispatchQueueTest, SerialWorkerWaitsForTheMainThreadThroughASemaphore)
{
    auto queue = DispatchQueue::create("test.notices", DispatchQueue::Kind::Serial);
    kit::Semaphore shown;
    std::vector<std::string> log;
    std::mutex logMutex;
    auto note = [&](std::string s) {
        std::lock_guard lock(logMutex);
        log.push_back(std::move(s));
    };
    for (int i = 0; i < 2; ++i) {
        queue->async([&, i] {
            note("queue " + std::to_string(i));
            DispatchQueue::asyncMain([&, i] {
                note("main " + std::to_string(i));
                kit::RunLoop::main().afterDelay(7.0, [&] { shown.signal(); });
            });
            shown.wait();
        });
    }
    EXPECT_TRUE(runUntil([&] { std::lock_guard l(logMutex); return log.size() == 2; }));
    advance(7.0);
    EXPECT_TRUE(runUntil([&] { std::lock_guard l(logMutex); return log.size() == 4; }));
    advance(7.0);
    queue->waitUntilIdle();
    EXPECT_EQ(log, std::vector<std::string>({ "queue 0", "main 0", "queue 1", "main 1" }));
}

// A queue freed by one of its own tasks: the task held the queue's last reference (dropped as the
// worker lets go of the finished task), or the task dropped it itself. The worker goes on after the
// task; under AddressSanitizer any touch of the freed queue fails the run. Many rounds, so that the
// workers of earlier rounds have gone on while later ones run.
TEST_F(DispatchQueueTest, AQueueFreedByItsOwnTaskLetsItsWorkerEndSafely)
{
    enum class Drop { WithTheTask,
        InsideTheTask };
    struct Case {
        const char* name;
        DispatchQueue::Kind kind;
        Drop drop;
    };
    const Case cases[] = {
        { "serial, last reference in the task", DispatchQueue::Kind::Serial, Drop::WithTheTask },
        { "serial, task drops it", DispatchQueue::Kind::Serial, Drop::InsideTheTask },
        { "concurrent, last reference in the task", DispatchQueue::Kind::Concurrent, Drop::WithTheTask },
        { "concurrent, task drops it", DispatchQueue::Kind::Concurrent, Drop::InsideTheTask },
    };
    // Signals as the task lets go of what it holds.
    struct Goodbye {
        explicit Goodbye(kit::Semaphore& gone)
            : m_gone(gone)
        {
        }
        ~Goodbye() { m_gone.signal(); }
        kit::Semaphore& m_gone;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int round = 0; round < 50; ++round) {
            kit::Semaphore go;
            kit::Semaphore gone;
            auto queue = DispatchQueue::create("test.self", c.kind, 2);
            if (c.drop == Drop::WithTheTask) {
                queue->async([&go, self = queue, farewell = std::make_shared<Goodbye>(gone)] { go.wait(); });
                queue = nullptr;
                go.signal();
            } else {
                auto holder = std::make_shared<std::shared_ptr<DispatchQueue>>(queue);
                queue->async([&go, &gone, holder] {
                    go.wait();
                    *holder = nullptr;
                    gone.signal();
                });
                queue = nullptr;
                go.signal();
            }
            ASSERT_TRUE(gone.wait(10.0));
        }
    }
}

TEST_F(DispatchQueueTest, SemaphoreWaitTimesOut)
{
    kit::Semaphore s;
    EXPECT_FALSE(s.wait(0.01));
    s.signal();
    EXPECT_TRUE(s.wait(0.01));
}

}
