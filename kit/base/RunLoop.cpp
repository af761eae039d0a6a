#include "kit/base/RunLoop.h"

#include "kit/base/Clock.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>

namespace kit {

namespace {
constexpr double MinimumInterval = 0.0001;
}

void Timer::invalidate()
{
    Callback released;
    {
        std::lock_guard lock(m_loop.m_mutex);
        if (!m_valid)
            return;
        m_valid = false;
        m_loop.unschedule(*this);
        released = std::move(m_callback);
        m_callback = nullptr;
    }
    // The callback, and the target it keeps alive, is released outside the lock.
}

bool Timer::isValid() const
{
    std::lock_guard lock(m_loop.m_mutex);
    return m_valid;
}

double Timer::fireDate() const
{
    std::lock_guard lock(m_loop.m_mutex);
    return m_fireDate;
}

void Timer::fire()
{
    Callback cb;
    {
        std::lock_guard lock(m_loop.m_mutex);
        if (!m_valid)
            return;
        cb = m_callback;
    }
    if (cb)
        cb(*this);
    if (!m_repeats)
        invalidate();
}

RunLoop& RunLoop::main()
{
    static RunLoop* loop = [] {
        auto* l = new RunLoop; // never destroyed: background threads may post until exit
        l->m_mainThread = std::this_thread::get_id();
        return l;
    }();
    return *loop;
}

bool RunLoop::isMainThread()
{
    auto& loop = main();
    std::lock_guard lock(loop.m_mutex);
    return loop.m_mainThread == std::this_thread::get_id();
}

void RunLoop::becomeMainThread()
{
    std::lock_guard lock(m_mutex);
    m_mainThread = std::this_thread::get_id();
}

void RunLoop::post(std::function<void()> task)
{
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_all();
    wakeHost();
}

std::shared_ptr<Timer> RunLoop::scheduleTimer(double interval, bool repeats, Timer::Callback callback)
{
    interval = std::max(interval, repeats ? MinimumInterval : 0.0);
    std::shared_ptr<Timer> timer(new Timer(*this, interval, repeats, std::move(callback)));
    schedule(timer, now() + interval);
    return timer;
}

std::shared_ptr<Timer> RunLoop::afterDelay(double delay, std::function<void()> task)
{
    return scheduleTimer(delay, false, [task = std::move(task)](Timer&) { task(); });
}

void RunLoop::performAfterDelay(const void* target, std::string name, double delay, std::function<void()> task)
{
    std::shared_ptr<Timer> timer(new Timer(*this, std::max(delay, 0.0), false,
        [task = std::move(task)](Timer&) { task(); }));
    timer->m_target = target;
    timer->m_selector = std::move(name);
    schedule(timer, now() + std::max(delay, 0.0));
}

void RunLoop::cancelPreviousPerformRequests(const void* target, std::optional<std::string> name)
{
    std::vector<std::shared_ptr<Timer>> doomed;
    {
        std::lock_guard lock(m_mutex);
        for (auto& [key, timer] : m_timers) {
            if (timer->m_target == target && target != nullptr && (!name || timer->m_selector == *name))
                doomed.push_back(timer);
        }
    }
    for (auto& t : doomed)
        t->invalidate();
}

double RunLoop::now() const
{
    return Clock::current().now();
}

void RunLoop::schedule(const std::shared_ptr<Timer>& timer, double fireDate)
{
    {
        std::lock_guard lock(m_mutex);
        timer->m_fireDate = fireDate;
        timer->m_sequence = m_nextSequence++;
        m_timers.emplace(std::make_pair(fireDate, timer->m_sequence), timer);
        ++m_scheduled;
    }
    m_wake.notify_all();
    wakeHost();
}

void RunLoop::wakeHost()
{
    std::shared_ptr<const std::function<void()>> handler;
    {
        std::lock_guard lock(m_mutex);
        handler = m_wakeHandler;
    }
    if (handler)
        (*handler)();
}

void RunLoop::setWakeHandler(std::function<void()> handler)
{
    std::lock_guard lock(m_mutex);
    m_wakeHandler = handler ? std::make_shared<const std::function<void()>>(std::move(handler)) : nullptr;
}

void RunLoop::waitForWork(double seconds)
{
    if (!(seconds > 0))
        return;
    std::unique_lock lock(m_mutex);
    // A timer scheduled meanwhile (it may be due before the time given) ends the wait too.
    const uint64_t scheduled = m_scheduled;
    auto arrived = [this, scheduled] { return !m_tasks.empty() || m_scheduled != scheduled; };
    if (std::isinf(seconds))
        m_wake.wait(lock, arrived);
    else
        m_wake.wait_for(lock, std::chrono::duration<double>(seconds), arrived);
}

std::optional<double> RunLoop::secondsUntilNextWork() const
{
    std::lock_guard lock(m_mutex);
    if (!m_tasks.empty())
        return 0.0;
    for (const auto& [key, timer] : m_timers) {
        if (timer->m_valid)
            return std::max(0.0, key.first - Clock::current().now());
    }
    return std::nullopt;
}

void RunLoop::unschedule(Timer& timer)
{
    // Called with m_mutex held.
    m_timers.erase(std::make_pair(timer.m_fireDate, timer.m_sequence));
}

std::shared_ptr<Timer> RunLoop::takeDueTimer(double limit, double* fireDate)
{
    std::lock_guard lock(m_mutex);
    if (m_timers.empty())
        return nullptr;
    auto it = m_timers.begin();
    if (it->first.first > limit)
        return nullptr;
    auto timer = it->second;
    *fireDate = it->first.first;
    m_timers.erase(it);
    return timer;
}

void RunLoop::fireTimer(const std::shared_ptr<Timer>& timer, double fireDate)
{
    Timer::Callback cb;
    {
        std::lock_guard lock(m_mutex);
        if (!timer->m_valid)
            return;
        cb = timer->m_callback;
        if (timer->m_repeats) {
            // The next fire keeps the timer's own cadence; fires missed while the loop was busy are skipped.
            double next = fireDate + timer->m_interval;
            double current = Clock::current().now();
            if (next <= current - timer->m_interval)
                next = fireDate + timer->m_interval * std::ceil((current - fireDate) / timer->m_interval);
            timer->m_fireDate = next;
            timer->m_sequence = m_nextSequence++;
            m_timers.emplace(std::make_pair(next, timer->m_sequence), timer);
        } else {
            timer->m_valid = false;
        }
    }
    if (cb)
        cb(*timer);
    if (!timer->m_repeats) {
        Timer::Callback released;
        std::lock_guard lock(m_mutex);
        released.swap(timer->m_callback);
        cb = nullptr;
        // `released` is destroyed after the lock is dropped (declared first).
    }
}

std::optional<double> RunLoop::nextFireDate() const
{
    std::lock_guard lock(m_mutex);
    if (m_timers.empty())
        return std::nullopt;
    return m_timers.begin()->first.first;
}

size_t RunLoop::runPending()
{
    size_t ran = 0;
    for (;;) {
        std::vector<std::function<void()>> tasks;
        {
            std::lock_guard lock(m_mutex);
            tasks.swap(m_tasks);
        }
        for (auto& task : tasks) {
            task();
            ++ran;
        }
        double fireDate = 0;
        auto timer = takeDueTimer(now(), &fireDate);
        if (timer) {
            fireTimer(timer, fireDate);
            ++ran;
            continue;
        }
        if (tasks.empty())
            break;
    }
    return ran;
}

void RunLoop::advance(double seconds)
{
    auto clock = std::dynamic_pointer_cast<ManualClock>(Clock::currentShared());
    assert(clock && "RunLoop::advance needs a ManualClock");
    if (!clock)
        return;
    runPending();
    const double end = clock->now() + std::max(seconds, 0.0);
    for (;;) {
        double fireDate = 0;
        auto timer = takeDueTimer(end, &fireDate);
        if (!timer)
            break;
        if (fireDate > clock->now())
            clock->set(fireDate);
        fireTimer(timer, fireDate);
        runPending();
    }
    clock->set(end);
    runPending();
}

bool RunLoop::runUntil(const std::function<bool()>& predicate, double realTimeoutSeconds)
{
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(realTimeoutSeconds));
    for (;;) {
        runPending();
        if (predicate())
            return true;
        std::unique_lock lock(m_mutex);
        if (steady_clock::now() >= deadline)
            return false;
        m_wake.wait_until(lock, std::min(deadline, steady_clock::now() + milliseconds(20)),
            [this] { return !m_tasks.empty(); });
    }
}

void RunLoop::run()
{
    using namespace std::chrono;
    {
        std::lock_guard lock(m_mutex);
        m_stopRequested = false;
    }
    for (;;) {
        runPending();
        std::unique_lock lock(m_mutex);
        if (m_stopRequested)
            return;
        if (!m_tasks.empty())
            continue;
        // Until the next timer, new work, a newly scheduled timer or stop().
        const uint64_t scheduled = m_scheduled;
        auto arrived = [this, scheduled] { return !m_tasks.empty() || m_scheduled != scheduled || m_stopRequested; };
        if (m_timers.empty())
            m_wake.wait(lock, arrived);
        else
            m_wake.wait_for(lock, duration<double>(std::max(0.0, m_timers.begin()->first.first - Clock::current().now())), arrived);
        if (m_stopRequested)
            return;
    }
}

void RunLoop::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopRequested = true;
    }
    m_wake.notify_all();
}

void RunLoop::reset()
{
    std::vector<std::function<void()>> tasks;
    std::map<std::pair<double, uint64_t>, std::shared_ptr<Timer>> timers;
    {
        std::lock_guard lock(m_mutex);
        tasks.swap(m_tasks);
        timers.swap(m_timers);
        for (auto& [key, timer] : timers)
            timer->m_valid = false;
    }
    std::vector<Timer::Callback> callbacks;
    {
        std::lock_guard lock(m_mutex);
        for (auto& [key, timer] : timers)
            callbacks.push_back(std::move(timer->m_callback));
    }
    // Dropped here, outside the lock: their captures may post or cancel.
}

size_t RunLoop::scheduledTimerCount() const
{
    std::lock_guard lock(m_mutex);
    return m_timers.size();
}

size_t RunLoop::queuedTaskCount() const
{
    std::lock_guard lock(m_mutex);
    return m_tasks.size();
}

}
