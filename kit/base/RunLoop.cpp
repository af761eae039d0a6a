/*
 * Runs queued tasks and timers on the thread that drives the loop, and sleeps in ppoll between
 * them. Other threads may add work: post(), schedule() and stop() change state under m_mutex, then
 * call wakeHost() to end a wait in progress. run() and runUntil() alternate runPending(), which
 * does the work, with waitFor(), which sleeps and serves the sources. Timers sit in a map ordered
 * by fire date and sequence number and follow Clock, while waits are measured on the steady clock.
 * Tasks and timer callbacks run with the mutex released, so they may call back into the loop.
 */
#include "kit/base/RunLoop.h"

#include "kit/base/Clock.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <ctime>

namespace kit {

namespace {
// Floor for repeating timers. With an interval of 0, fireTimer() would put the timer back at the
// same date, so advance() would never get past it, and the catch-up there would divide by zero.
constexpr double MinimumInterval = 0.0001;

// The real-time instant `seconds` from now; none for a wait without limit (or one so long that it
// is as good as none).
std::optional<std::chrono::steady_clock::time_point> instantAfter(double seconds)
{
    // The negated test also sends NaN and infinity to "no limit". The bound, about 115 days, keeps
    // the conversion below within the range of the clock's duration.
    if (!(seconds < 1e7))
        return std::nullopt;
    return std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(std::max(seconds, 0.0)));
}
}

// Ends the timer for good; a second call finds m_valid false and returns. A repeating timer is
// already back in the map while its callback runs, so calling this from the callback removes the
// next fire.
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
        // A moved-from std::function has an unspecified state; this makes it definitely empty.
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

// Fires at once, outside the schedule. A repeating timer keeps its next date. A one-shot timer is
// still valid during the callback and is invalidated afterwards, unlike in fireTimer(), which
// marks it invalid first.
void Timer::fire()
{
    Callback cb;
    {
        std::lock_guard lock(m_loop.m_mutex);
        if (!m_valid)
            return;
        // A copy, so that a callback which invalidates its own timer does not destroy the function
        // being run.
        cb = m_callback;
    }
    if (cb)
        cb(*this);
    if (!m_repeats)
        invalidate();
}

RunLoop::RunLoop()
    : m_wakeDescriptor(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
}

// The thread that calls this first is recorded as the main thread, until becomeMainThread() names
// another.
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
    // wakeHost() locks m_mutex itself, so it is called after the block above has released it.
    wakeHost();
}

std::shared_ptr<Timer> RunLoop::scheduleTimer(double interval, bool repeats, Timer::Callback callback)
{
    // A negative one-shot interval becomes 0, which makes the timer due at the next runPending().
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
    // Set before schedule(), since from then on another thread's cancelPreviousPerformRequests()
    // may read both fields.
    timer->m_target = target;
    timer->m_selector = std::move(name);
    schedule(timer, now() + std::max(delay, 0.0));
}

// Without a name, cancels every request of the target; a null target cancels nothing. Matches are
// collected first because invalidate() takes the same mutex and erases from the map being walked.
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
        // Timers with equal fire dates fire in the order they were scheduled. Date and sequence
        // are kept in the timer because unschedule() rebuilds the map key from them.
        timer->m_sequence = m_nextSequence++;
        m_timers.emplace(std::make_pair(fireDate, timer->m_sequence), timer);
        // A wait compares this counter with an earlier reading to notice a timer added since,
        // which may be due before its deadline.
        ++m_scheduled;
    }
    wakeHost();
}

void RunLoop::wakeHost()
{
    std::shared_ptr<const std::function<void()>> handler;
    bool write = false;
    {
        std::lock_guard lock(m_mutex);
        // Holding a reference lets setWakeHandler() replace the handler while this call still runs
        // the old one.
        handler = m_wakeHandler;
        // One write ends a wait; none is needed while nobody waits (the work is seen before the
        // next wait sleeps).
        write = m_waiting && !m_wakeWritten;
        // Remembers the write until the wait ends: three posts during one sleep write once.
        m_wakeWritten = m_wakeWritten || write;
    }
    if (write) {
        uint64_t one = 1;
        [[maybe_unused]] ssize_t written = ::write(m_wakeDescriptor, &one, sizeof one);
    }
    if (handler)
        (*handler)();
}

void RunLoop::setWakeHandler(std::function<void()> handler)
{
    std::lock_guard lock(m_mutex);
    m_wakeHandler = handler ? std::make_shared<const std::function<void()>>(std::move(handler)) : nullptr;
}

void RunLoop::addSource(std::shared_ptr<RunLoopSource> source)
{
    if (!source)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_sources.push_back(std::move(source));
    }
    wakeHost();
}

// A wait in progress works on its own copy of the source list, so a source removed meanwhile may
// still be dispatched once.
void RunLoop::removeSource(const RunLoopSource* source)
{
    std::shared_ptr<RunLoopSource> removed;
    std::lock_guard lock(m_mutex);
    auto it = std::find_if(m_sources.begin(), m_sources.end(), [&](const auto& s) { return s.get() == source; });
    if (it == m_sources.end())
        return;
    removed = std::move(*it);
    m_sources.erase(it);
    // `removed` goes after the lock (declared first): a source's end may post.
}

// Sleeps until the deadline, a wake, a ready descriptor or a source's due time, then dispatches
// the sources. When `arrived` already holds, it polls the sources without sleeping, so a busy loop
// still serves them, and it leaves the caller's descriptors unchecked. Returns true only when one
// of those descriptors has events; false does not mean that no work came.
bool RunLoop::waitFor(std::optional<SteadyInstant> deadline, std::span<const int> descriptors, const std::function<bool()>& arrived)
{
    std::vector<std::shared_ptr<RunLoopSource>> sources;
    bool sleep = true;
    {
        std::lock_guard lock(m_mutex);
        // Testing for work and setting m_waiting under one lock means no wake is lost: a post
        // before this is seen by `arrived`, and a post after it sees m_waiting and writes.
        // `arrived` runs with m_mutex held, so it must not lock it.
        sleep = !arrived();
        m_waiting = sleep;
        sources = m_sources;
    }
    if (!sleep && sources.empty())
        return false;
    // The wake descriptor first, then the caller's, then each source's, in order.
    std::vector<RunLoopSource::Descriptor> watched;
    // ends[k] is one past the last descriptor of source k. Sources adding 2, 0 and 1 descriptors
    // give 2, 2, 3, so dispatch gets [0,2), an empty span and [2,3).
    std::vector<size_t> ends;
    ends.reserve(sources.size());
    for (const auto& source : sources) {
        if (auto due = source->prepare(watched))
            deadline = deadline ? std::min(*deadline, *due) : *due;
        ends.push_back(watched.size());
    }
    std::vector<pollfd> fds;
    fds.reserve(1 + descriptors.size() + watched.size());
    if (sleep) {
        // If the descriptor is -1, ppoll ignores this entry and leaves its revents at 0.
        fds.push_back({ m_wakeDescriptor, POLLIN, 0 });
        for (int fd : descriptors)
            fds.push_back({ fd, POLLIN, 0 });
    }
    // Where the sources' entries begin: 3 with two caller descriptors, and 0 when not sleeping,
    // which also makes the callerReady loop below run zero times.
    const size_t first = fds.size();
    for (const auto& d : watched)
        fds.push_back({ d.fd, d.events, 0 });
    // Without a wake descriptor (the system refused one) posts cannot end the wait: it ends often.
    if (sleep && m_wakeDescriptor < 0) {
        auto often = std::chrono::steady_clock::now() + std::chrono::milliseconds(10);
        deadline = deadline ? std::min(*deadline, often) : often;
    }
    // Left at zero, this makes ppoll return at once; a null limit waits without end.
    timespec timeout {};
    timespec* limit = &timeout;
    if (sleep) {
        if (deadline) {
            // A deadline already past gives 0 rather than a negative time, which ppoll rejects.
            // With 2.5 s left the fields become 2 and 500,000,000.
            auto left = std::max(std::chrono::nanoseconds(0), std::chrono::duration_cast<std::chrono::nanoseconds>(*deadline - std::chrono::steady_clock::now()));
            timeout.tv_sec = static_cast<time_t>(left.count() / 1'000'000'000);
            timeout.tv_nsec = static_cast<long>(left.count() % 1'000'000'000);
        } else {
            limit = nullptr;
        }
    }
    if (!fds.empty()) {
        while (ppoll(fds.data(), fds.size(), limit, nullptr) < 0 && errno == EINTR) { }
    }
    if (sleep) {
        {
            std::lock_guard lock(m_mutex);
            m_waiting = false;
            m_wakeWritten = false;
        }
        // Read whenever it is readable, also a write that came after the wait ended for another
        // reason (that one ends the next wait at once, which then finds its work).
        if (fds[0].revents & POLLIN) {
            uint64_t count = 0;
            [[maybe_unused]] ssize_t read = ::read(m_wakeDescriptor, &count, sizeof count);
        }
    }
    // Any event counts, including errors and hang-ups, so the caller gets to see those too.
    bool callerReady = false;
    for (size_t i = 1; i < first; ++i)
        callerReady = callerReady || fds[i].revents != 0;
    for (size_t i = 0; i < watched.size(); ++i)
        watched[i].ready = fds[first + i].revents;
    size_t begin = 0;
    // Sources are dispatched even with nothing ready, since a source may have asked only for a
    // time.
    for (size_t k = 0; k < sources.size(); ++k) {
        sources[k]->dispatch(std::span<const RunLoopSource::Descriptor>(watched).subspan(begin, ends[k] - begin));
        begin = ends[k];
    }
    return callerReady;
}

// Waits but runs no tasks or timers; the caller does that afterwards. With zero or negative
// seconds it only polls the sources and returns false.
bool RunLoop::waitForWork(double seconds, std::span<const int> descriptors)
{
    if (std::isnan(seconds))
        seconds = 0;
    const std::optional<SteadyInstant> deadline = instantAfter(seconds);
    // A timer scheduled meanwhile (it may be due before the time given) ends the wait too.
    const uint64_t scheduled = [&] {
        std::lock_guard lock(m_mutex);
        return m_scheduled;
    }();
    const bool wait = seconds > 0;
    return waitFor(deadline, descriptors, [&] { return !wait || !m_tasks.empty() || m_scheduled != scheduled; });
}

bool RunLoop::sourcesAreWatching()
{
    std::vector<std::shared_ptr<RunLoopSource>> sources;
    {
        std::lock_guard lock(m_mutex);
        sources = m_sources;
    }
    std::vector<RunLoopSource::Descriptor> watched;
    bool due = false;
    // prepare() stands before the ||, so it is called on each source even after one has reported a
    // due time.
    for (const auto& source : sources)
        due = source->prepare(watched).has_value() || due;
    return due || !watched.empty();
}

// Gives 0 when a task is queued or the first timer is overdue, and nothing when neither exists. A
// timer at 12.5 on a clock at 12.0 gives 0.5. Sources are not considered.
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

// Needs m_fireDate and m_sequence unchanged since the timer was inserted. A timer already taken by
// takeDueTimer() is not in the map, and the erase then does nothing.
void RunLoop::unschedule(Timer& timer)
{
    // Called with m_mutex held.
    m_timers.erase(std::make_pair(timer.m_fireDate, timer.m_sequence));
}

// Removes and returns the earliest timer due at or before `limit`. `*fireDate` is written only
// when a timer is returned.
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
        // Another thread may have invalidated the timer between takeDueTimer() and this lock.
        if (!timer->m_valid)
            return;
        cb = timer->m_callback;
        // Put back before the callback runs, so that the callback can invalidate the timer and
        // thereby cancel the next fire.
        if (timer->m_repeats) {
            // The next fire keeps the timer's own cadence; fires missed while the loop was busy are skipped.
            double next = fireDate + timer->m_interval;
            double current = Clock::current().now();
            // Skips only when at least two intervals have passed since this fire date. With date
            // 10 and interval 1, at 13.5 the next fire is 10 + ceil(3.5) = 14; at 11.5 it stays 11
            // and fires straight away.
            if (next <= current - timer->m_interval)
                next = fireDate + timer->m_interval * std::ceil((current - fireDate) / timer->m_interval);
            timer->m_fireDate = next;
            timer->m_sequence = m_nextSequence++;
            m_timers.emplace(std::make_pair(next, timer->m_sequence), timer);
        } else {
            // Invalid before the callback, so isValid() is false inside it and invalidate() there
            // does nothing.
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

// Runs until a pass finds neither a task nor a due timer, and returns how many ran. If task A
// posts B, the first pass runs A, the second B, the third finds nothing, and the result is 2. A
// task that always posts itself again keeps this from returning.
size_t RunLoop::runPending()
{
    size_t ran = 0;
    for (;;) {
        std::vector<std::function<void()>> tasks;
        {
            std::lock_guard lock(m_mutex);
            // Taking the whole batch lets tasks post new ones without changing the vector being
            // walked; those run in the next pass.
            tasks.swap(m_tasks);
        }
        for (auto& task : tasks) {
            task();
            ++ran;
        }
        double fireDate = 0;
        // One timer per pass, so tasks posted by its callback run before the next timer fires.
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

// Moves a ManualClock forward timer by timer, so each callback sees its own fire date as the
// current time. From 10, advance(3) fires a one-second timer due at 11 at 11, 12 and 13, and
// leaves the clock at 13.
void RunLoop::advance(double seconds)
{
    auto clock = std::dynamic_pointer_cast<ManualClock>(Clock::currentShared());
    assert(clock && "RunLoop::advance needs a ManualClock");
    // The assert is gone in builds with NDEBUG; there, any other clock makes this return without
    // running anything.
    if (!clock)
        return;
    // Work already pending runs at the old time, and timers it schedules within the span are fired
    // below.
    runPending();
    const double end = clock->now() + std::max(seconds, 0.0);
    for (;;) {
        double fireDate = 0;
        auto timer = takeDueTimer(end, &fireDate);
        if (!timer)
            break;
        // An overdue timer, or a callback that moved the clock itself, must not turn the clock
        // back.
        if (fireDate > clock->now())
            clock->set(fireDate);
        fireTimer(timer, fireDate);
        runPending();
    }
    clock->set(end);
    runPending();
}

// Pending work runs and the predicate is tested at least once, even with a timeout of 0. The
// predicate is tested before the deadline, so success on the last pass still returns true.
bool RunLoop::runUntil(const std::function<bool()>& predicate, double realTimeoutSeconds)
{
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(realTimeoutSeconds));
    for (;;) {
        runPending();
        if (predicate())
            return true;
        if (steady_clock::now() >= deadline)
            return false;
        // At most 20 ms at a time, so that timers due on the current clock fire.
        waitFor(std::min(deadline, steady_clock::now() + milliseconds(20)), {}, [this] { return !m_tasks.empty(); });
    }
}

void RunLoop::run()
{
    using namespace std::chrono;
    {
        std::lock_guard lock(m_mutex);
        // Clears an earlier request: a stop() made before run() has no effect on it.
        m_stopRequested = false;
    }
    for (;;) {
        runPending();
        std::optional<SteadyInstant> deadline;
        uint64_t scheduled = 0;
        {
            std::lock_guard lock(m_mutex);
            // Tested after runPending(), so a stop() from a callback takes effect once the work
            // then pending has run.
            if (m_stopRequested)
                return;
            // Read under the same lock as the first fire date. A timer added after this changes
            // m_scheduled, which keeps waitFor() from sleeping on an outdated deadline.
            scheduled = m_scheduled;
            if (!m_timers.empty())
                deadline = instantAfter(m_timers.begin()->first.first - Clock::current().now());
        }
        // Until the next timer, new work, a newly scheduled timer, a source or stop().
        waitFor(deadline, {}, [this, scheduled] { return !m_tasks.empty() || m_scheduled != scheduled || m_stopRequested; });
    }
}

void RunLoop::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopRequested = true;
    }
    wakeHost();
}

// Drops queued tasks and timers but keeps sources and the wake handler. Timers still held
// elsewhere become invalid, so a later invalidate() on them returns at once.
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

// During a timer's callback, a repeating timer is counted, as it is already back in the map; a
// one-shot timer is not.
size_t RunLoop::scheduledTimerCount() const
{
    std::lock_guard lock(m_mutex);
    return m_timers.size();
}

// Leaves out the batch that runPending() has taken and is still running.
size_t RunLoop::queuedTaskCount() const
{
    std::lock_guard lock(m_mutex);
    return m_tasks.size();
}

}
