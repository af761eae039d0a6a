/*
 * Checks that ReachabilityMonitor turns probe results into change notifications. One test swaps in
 * a probe whose answer it controls, the other uses the system's own. Both start monitoring from a
 * background queue and spin the main run loop until the first status is in.
 */
#include "kit/net/ReachabilityMonitor.h"
#include "kit/base/DispatchQueue.h"
#include "kit/base/NotificationCenter.h"
#include "kit/base/RunLoop.h"
#include "tests/support/PlatformTest.h"

#include <atomic>

using kit::ReachabilityMonitor;
using Status = ReachabilityMonitor::Status;

namespace {

class ReachabilityMonitorTest : public testsupport::PlatformTest { };

TEST_F(ReachabilityMonitorTest, TellsObserversOnTheMainThreadOnlyWhenTheStatusChanges)
{
    // Atomic and shared, because the probe may read it on another thread while the test changes
    // it.
    auto probed = std::make_shared<std::atomic<Status>>(Status::Reachable);
    auto monitor = ReachabilityMonitor::create([probed] { return probed->load(); });
    EXPECT_EQ(monitor->status(), Status::Unknown);

    std::vector<Status> seen;
    auto token = kit::NotificationCenter::defaultCenter().addObserver(this, ReachabilityMonitor::DidChangeNotification, monitor.get(),
        [&](const kit::Notification& n) {
            EXPECT_TRUE(kit::RunLoop::isMainThread());
            seen.push_back(std::any_cast<Status>(n.userInfo));
        });

    kit::DispatchQueue::global().async([monitor] { monitor->startMonitoring(); });
    ASSERT_TRUE(runUntil([&] { return seen.size() == 1; }));
    EXPECT_TRUE(monitor->isReachable());

    // Four refreshes see Reachable, NotReachable, NotReachable, Reachable. The first and third
    // change nothing, so with the initial report three notifications are expected.
    monitor->refresh();
    *probed = Status::NotReachable;
    monitor->refresh();
    monitor->refresh();
    *probed = Status::Reachable;
    monitor->refresh();
    kit::RunLoop::main().runPending();
    EXPECT_EQ(seen, (std::vector<Status> { Status::Reachable, Status::NotReachable, Status::Reachable }));
}

TEST_F(ReachabilityMonitorTest, SystemMonitorAnswersAndStops)
{
    auto monitor = ReachabilityMonitor::create();
    kit::DispatchQueue::global().async([monitor] { monitor->startMonitoring(); });
    ASSERT_TRUE(runUntil([&] { return monitor->status() != Status::Unknown; }));
    EXPECT_EQ(monitor->status(), ReachabilityMonitor::probeSystem());
    // Waits for the block that started monitoring, which holds its own reference to the monitor,
    // before stopping it.
    kit::DispatchQueue::global().waitUntilIdle();
    monitor->stopMonitoring();
    // Started again so that the last reference is dropped while monitoring is on.
    monitor->startMonitoring();
    monitor.reset();
}

}
