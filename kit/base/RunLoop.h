#pragma once

#include "kit/base/RunLoopSource.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kit {

class RunLoop;
class TestHooks;

// A one-shot or repeating timer of the main run loop. The callback (and whatever it captures, its
// target) is kept alive until the timer is invalidated or, for a one-shot timer, has fired.
class Timer {
public:
    using Callback = std::function<void(Timer&)>;

    void invalidate();
    bool isValid() const;
    double interval() const { return m_interval; }
    bool repeats() const { return m_repeats; }
    // The time (seconds since 1970, on the current clock) the timer fires next.
    double fireDate() const;
    // Fires the callback now, as if it were due; a one-shot timer is invalidated afterwards.
    void fire();

private:
    friend class RunLoop;
    Timer(RunLoop& loop, double interval, bool repeats, Callback cb)
        : m_loop(loop)
        , m_interval(interval)
        , m_repeats(repeats)
        , m_callback(std::move(cb))
    {
    }

    RunLoop& m_loop;
    double m_interval;
    bool m_repeats;
    Callback m_callback; // guarded by the loop's mutex
    double m_fireDate = 0; // guarded by the loop's mutex
    uint64_t m_sequence = 0; // guarded by the loop's mutex
    bool m_valid = true; // guarded by the loop's mutex
    const void* m_target = nullptr;
    std::string m_selector;
};

// The main thread's run loop: a FIFO of tasks plus timers on the current Clock.
// post() may be called from any thread; everything else belongs to the main thread.
class RunLoop {
public:
    static RunLoop& main();
    // True on the thread that first asked for the main run loop (or the one marked by becomeMainThread).
    static bool isMainThread();
    // Makes the calling thread the main thread (the app's entry point and test fixtures call it).
    void becomeMainThread();

    // Queues a task; tasks run in the order they were posted. Thread-safe.
    void post(std::function<void()> task);

    std::shared_ptr<Timer> scheduleTimer(double interval, bool repeats, Timer::Callback callback);
    std::shared_ptr<Timer> afterDelay(double delay, std::function<void()> task);
    // Delayed work named by a target and a name, so it can be cancelled by both.
    void performAfterDelay(const void* target, std::string name, double delay, std::function<void()> task);
    // Cancels delayed work of the target: all of it, or only that of the given name.
    void cancelPreviousPerformRequests(const void* target, std::optional<std::string> name = std::nullopt);

    double now() const;

    // Runs queued tasks and due timers until none is left at the current time. Returns how many ran.
    size_t runPending();
    // Moves a ManualClock forward, firing due timers in order and running the work they queue.
    void advance(double seconds);
    // Runs work as it arrives (from other threads too, and from the sources) until the predicate
    // holds or the real-time timeout passes. Timers fire when due on the current clock. Returns the
    // predicate's last value.
    bool runUntil(const std::function<bool()>& predicate, double realTimeoutSeconds = 10.0);
    // Runs until stop(), sleeping until the next task, timer or source (real clock).
    void run();
    void stop();

    // Sources the main thread's waits watch besides tasks and timers (see RunLoopSource); each wait
    // lets them do their work after it. Any thread; a source is held until it is removed (a wait
    // under way may still dispatch it once).
    void addSource(std::shared_ptr<RunLoopSource>);
    void removeSource(const RunLoopSource*);

    // A host that waits in its own event wait (the window host) is told here whenever a task is
    // queued or a timer scheduled, so it wakes at once instead of polling. The handler runs on the
    // thread that posted, outside the loop's lock, and must be thread-safe; an empty one removes it.
    void setWakeHandler(std::function<void()>);
    // Seconds until work is due on the current clock: 0 when tasks are queued, the time to the
    // earliest timer otherwise, none when nothing waits.
    std::optional<double> secondsUntilNextWork() const;
    // Blocks the calling (main) thread until a task is queued, a timer is scheduled, a source's
    // descriptor is ready or its instant comes, one of `descriptors` is readable (the window host's
    // X connection), or `seconds` of real time pass (infinity: no limit); then lets the sources work.
    // With no time to wait (0, or work queued already) it only looks at the sources' descriptors
    // without sleeping. The wait of every host: work posted from any thread ends it. True when one
    // of `descriptors` was found readable.
    bool waitForWork(double seconds, std::span<const int> descriptors = {});
    // Whether a source watches anything now (descriptors or an instant): a host whose wait cannot
    // watch them itself wakes often enough to let them work while they do.
    bool sourcesAreWatching();

    size_t scheduledTimerCount() const;
    size_t queuedTaskCount() const;

private:
    friend class TestHooks;
    // Drops every queued task and timer.
    void reset();

    friend class Timer;
    RunLoop();

    void schedule(const std::shared_ptr<Timer>&, double fireDate);
    void unschedule(Timer&);
    // Pops the earliest valid timer due at or before `limit`, or null.
    std::shared_ptr<Timer> takeDueTimer(double limit, double* fireDate);
    void fireTimer(const std::shared_ptr<Timer>&, double fireDate);
    std::optional<double> nextFireDate() const;
    // Ends a wait under way (called after queueing work, with the lock not held) and tells the host.
    void wakeHost();
    // The waits: sleeps until `arrived` holds (checked under the lock, and made true only by work
    // that wakes the wait), the real-time `deadline`, a source's descriptor or instant, or one of
    // `descriptors`; then dispatches the sources. When `arrived` holds already it does not sleep,
    // only looks at the sources' descriptors. True when one of `descriptors` was readable.
    using SteadyInstant = std::chrono::steady_clock::time_point;
    bool waitFor(std::optional<SteadyInstant> deadline, std::span<const int> descriptors, const std::function<bool()>& arrived);

    mutable std::mutex m_mutex;
    // The wait's wake-up: an eventfd the waits poll, written once while a wait is under way.
    const int m_wakeDescriptor;
    bool m_waiting = false; // guarded
    bool m_wakeWritten = false; // guarded
    std::vector<std::shared_ptr<RunLoopSource>> m_sources; // guarded
    std::vector<std::function<void()>> m_tasks;
    std::map<std::pair<double, uint64_t>, std::shared_ptr<Timer>> m_timers;
    uint64_t m_nextSequence = 1;
    uint64_t m_scheduled = 0; // timers scheduled so far
    bool m_stopRequested = false;
    // Shared so a poster can call it after dropping the lock while the host replaces it.
    std::shared_ptr<const std::function<void()>> m_wakeHandler; // guarded by m_mutex
    std::thread::id m_mainThread;
};

}
