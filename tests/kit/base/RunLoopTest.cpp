#include "kit/base/RunLoop.h"
#include "tests/support/PlatformTest.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

using kit::RunLoop;

namespace {

class RunLoopTest : public testsupport::PlatformTest {
protected:
    std::vector<std::string> log;
    RunLoop& loop = RunLoop::main();
};

TEST_F(RunLoopTest, TasksAndDueTimersRunInOrderIncludingWorkTheyQueue)
{
    loop.afterDelay(2.0, [&] { log.push_back("t2"); });
    loop.afterDelay(1.0, [&] {
        log.push_back("t1");
        loop.post([&] { log.push_back("t1-task"); });
        loop.afterDelay(0.5, [&] { log.push_back("t1.5"); });
    });
    loop.afterDelay(1.0, [&] { log.push_back("t1-second"); });
    loop.post([&] { log.push_back("task"); });

    advance(0.99);
    EXPECT_EQ(log, std::vector<std::string>({ "task" }));
    advance(2.0);
    EXPECT_EQ(log, std::vector<std::string>({ "task", "t1", "t1-task", "t1-second", "t1.5", "t2" }));
    EXPECT_DOUBLE_EQ(now(), 1'700'000'002.99);
}

TEST_F(RunLoopTest, RepeatingTimerFiresOnItsCadenceUntilInvalidated)
{
    std::vector<double> fires;
    auto timer = loop.scheduleTimer(15.0, true, [&](kit::Timer&) { fires.push_back(now() - 1'700'000'000.0); });
    advance(60.0);
    EXPECT_EQ(fires, std::vector<double>({ 15, 30, 45, 60 }));
    timer->invalidate();
    advance(60.0);
    EXPECT_EQ(fires.size(), 4u);
    EXPECT_FALSE(timer->isValid());
}

TEST_F(RunLoopTest, TimerKeepsItsTargetAliveUntilInvalidated)
{
    auto target = std::make_shared<int>(7);
    std::weak_ptr<int> weak = target;
    auto timer = loop.scheduleTimer(1.0, true, [target](kit::Timer&) { (void)target; });
    target.reset();
    advance(5);
    EXPECT_FALSE(weak.expired());
    timer->invalidate();
    EXPECT_TRUE(weak.expired());

    // A one-shot timer lets go of its target once it has fired.
    auto once = std::make_shared<int>(1);
    std::weak_ptr<int> weakOnce = once;
    loop.afterDelay(1.0, [once] { (void)once; });
    once.reset();
    EXPECT_FALSE(weakOnce.expired());
    advance(1.0);
    EXPECT_TRUE(weakOnce.expired());
}

TEST_F(RunLoopTest, PerformAfterDelayIsCancelledByTargetAndName)
{
    int a = 0, b = 0;
    loop.performAfterDelay(&a, "refresh", 1.0, [&] { log.push_back("a.refresh"); });
    loop.performAfterDelay(&a, "load", 1.0, [&] { log.push_back("a.load"); });
    loop.performAfterDelay(&b, "refresh", 1.0, [&] { log.push_back("b.refresh"); });
    loop.cancelPreviousPerformRequests(&a, "refresh");
    advance(1.0);
    EXPECT_EQ(log, std::vector<std::string>({ "a.load", "b.refresh" }));

    log.clear();
    loop.performAfterDelay(&a, "x", 1.0, [&] { log.push_back("a.x"); });
    loop.performAfterDelay(&a, "y", 1.0, [&] { log.push_back("a.y"); });
    loop.cancelPreviousPerformRequests(&a);
    advance(2.0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(loop.scheduledTimerCount(), 0u);
}

TEST_F(RunLoopTest, TimerInvalidatedByAnEarlierTimerOfTheSameInstantDoesNotFire)
{
    std::shared_ptr<kit::Timer> second;
    loop.afterDelay(1.0, [&] { second->invalidate(); });
    second = loop.afterDelay(1.0, [&] { log.push_back("second"); });
    advance(1.0);
    EXPECT_TRUE(log.empty());
}

TEST_F(RunLoopTest, WorkPostedFromAnotherThreadRunsOnTheMainThread)
{
    bool onMain = false;
    bool done = false;
    std::thread worker([&] { loop.post([&] { onMain = RunLoop::isMainThread(); done = true; }); });
    EXPECT_TRUE(runUntil([&] { return done; }));
    worker.join();
    EXPECT_TRUE(onMain);
}

TEST_F(RunLoopTest, PostsAndNewTimersWakeTheHostAndSayWhenWorkIsDue)
{
    std::atomic<int> wakes = 0;
    loop.setWakeHandler([&] { ++wakes; });
    EXPECT_EQ(loop.secondsUntilNextWork(), std::nullopt);

    auto timer = loop.afterDelay(2.5, [] {});
    EXPECT_EQ(wakes, 1);
    EXPECT_DOUBLE_EQ(loop.secondsUntilNextWork().value_or(-1), 2.5);
    advance(1);
    EXPECT_DOUBLE_EQ(loop.secondsUntilNextWork().value_or(-1), 1.5);
    // An invalidated timer is no reason to wake.
    timer->invalidate();
    EXPECT_EQ(loop.secondsUntilNextWork(), std::nullopt);

    std::thread worker([&] { loop.post([] {}); });
    worker.join();
    EXPECT_EQ(wakes, 2);
    EXPECT_EQ(loop.secondsUntilNextWork(), 0.0);
    loop.runPending();

    loop.setWakeHandler(nullptr);
    loop.post([] {});
    EXPECT_EQ(wakes, 2);
    loop.runPending();
}

// The wait of a host without an event wait of its own has no limit of its own: work posted from
// another thread ends it.
TEST_F(RunLoopTest, AWaitWithoutLimitEndsWhenWorkArrives)
{
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        loop.post([] {});
    });
    loop.waitForWork(std::numeric_limits<double>::infinity());
    worker.join();
    EXPECT_EQ(loop.queuedTaskCount(), 1u);
    loop.runPending();
}

// A source with a pipe: it watches the reading end and reads what comes, on the thread that
// dispatches it; it may also name an instant.
class PipeSource : public kit::RunLoopSource {
public:
    PipeSource() { EXPECT_EQ(pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0); }
    ~PipeSource() override
    {
        close(fds[0]);
        close(fds[1]);
    }
    void write() const { EXPECT_EQ(::write(fds[1], "x", 1), 1); }

    std::optional<Instant> prepare(std::vector<Descriptor>& descriptors) override
    {
        descriptors.push_back({ fds[0], POLLIN, 0 });
        return due;
    }
    void dispatch(std::span<const Descriptor> descriptors) override
    {
        ++dispatches;
        onMain = onMain && RunLoop::isMainThread();
        if (due && std::chrono::steady_clock::now() >= *due) {
            due.reset();
            ++instants;
        }
        char byte;
        if (descriptors.size() == 1 && (descriptors[0].ready & POLLIN) && read(fds[0], &byte, 1) == 1)
            ++reads;
    }

    int fds[2] = { -1, -1 };
    std::optional<Instant> due;
    int dispatches = 0;
    int reads = 0;
    int instants = 0;
    bool onMain = true;
};

// The main thread's waits watch a source's descriptors and its instant with everything else and let
// it work after them, on the main thread: a descriptor made ready by another thread ends a wait
// without limit, so does the instant, and a wait with work queued already does not sleep but still
// lets the source see what is ready. A removed source is no longer asked.
TEST_F(RunLoopTest, SourcesAreWatchedByTheWaitsAndWorkOnTheMainThread)
{
    auto source = std::make_shared<PipeSource>();
    loop.addSource(source);

    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        source->write();
    });
    loop.waitForWork(std::numeric_limits<double>::infinity());
    writer.join();
    EXPECT_EQ(source->reads, 1);

    source->due = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
    loop.waitForWork(std::numeric_limits<double>::infinity());
    EXPECT_EQ(source->instants, 1);
    EXPECT_EQ(source->reads, 1);

    source->write();
    loop.post([] {});
    loop.waitForWork(60);
    EXPECT_EQ(source->reads, 2);
    EXPECT_EQ(loop.queuedTaskCount(), 1u);
    loop.runPending();
    source->write();
    EXPECT_TRUE(runUntil([&] { return source->reads == 3; }));
    EXPECT_TRUE(source->onMain);

    loop.removeSource(source.get());
    int dispatches = source->dispatches;
    source->write();
    loop.waitForWork(0.001);
    EXPECT_EQ(source->dispatches, dispatches);
}

}
