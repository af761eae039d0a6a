#include "kit/base/DispatchQueue.h"

#include "kit/base/RunLoop.h"

#include <algorithm>
#include <chrono>

namespace kit {

std::shared_ptr<DispatchQueue> DispatchQueue::create(std::string label, Kind kind, unsigned width)
{
    if (kind == Kind::Serial)
        width = 1;
    else if (width == 0)
        width = std::max(4u, std::thread::hardware_concurrency());
    return std::shared_ptr<DispatchQueue>(new DispatchQueue(std::move(label), kind, width));
}

DispatchQueue& DispatchQueue::global()
{
    // Never destroyed: work may still be queued when the process exits.
    static auto* queue = new std::shared_ptr<DispatchQueue>(create("kit.global", Kind::Concurrent));
    return **queue;
}

void DispatchQueue::asyncMain(std::function<void()> task)
{
    RunLoop::main().post(std::move(task));
}

DispatchQueue::DispatchQueue(std::string label, Kind kind, unsigned width)
    : m_label(std::move(label))
    , m_kind(kind)
    , m_width(width)
{
}

DispatchQueue::~DispatchQueue()
{
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stopping = true;
        threads.swap(m_threads);
    }
    m_state->wake.notify_all();
    for (auto& t : threads) {
        // A task of this queue that dropped its last reference: its worker goes on, on the shared
        // state, once the task has returned.
        if (t.get_id() == std::this_thread::get_id())
            t.detach();
        else
            t.join();
    }
}

void DispatchQueue::async(std::function<void()> task)
{
    std::lock_guard lock(m_state->mutex);
    m_state->tasks.push_back(std::move(task));
    if (m_state->idleThreads == 0 && m_threads.size() < m_width)
        m_threads.emplace_back([state = m_state] { workerLoop(state); });
    m_state->wake.notify_one();
}

void DispatchQueue::sync(std::function<void()> task)
{
    Semaphore done;
    async([&] {
        task();
        done.signal();
    });
    done.wait();
}

void DispatchQueue::waitUntilIdle()
{
    std::unique_lock lock(m_state->mutex);
    m_state->idle.wait(lock, [this] { return m_state->tasks.empty() && m_state->running == 0; });
}

unsigned DispatchQueue::mostRunning() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->mostRunning;
}

bool DispatchQueue::isCurrent() const
{
    std::lock_guard lock(m_state->mutex);
    for (auto& t : m_threads)
        if (t.get_id() == std::this_thread::get_id())
            return true;
    return false;
}

void DispatchQueue::workerLoop(const std::shared_ptr<State>& state)
{
    std::unique_lock lock(state->mutex);
    for (;;) {
        ++state->idleThreads;
        state->wake.wait(lock, [&] { return !state->tasks.empty() || state->stopping; });
        --state->idleThreads;
        if (state->tasks.empty() && state->stopping)
            return;
        auto task = std::move(state->tasks.front());
        state->tasks.pop_front();
        ++state->running;
        state->mostRunning = std::max(state->mostRunning, state->running);
        lock.unlock();
        task();
        // Dropping the task may destroy the queue (it held the last reference); only the state is
        // touched after this.
        task = nullptr;
        lock.lock();
        --state->running;
        if (state->tasks.empty() && state->running == 0)
            state->idle.notify_all();
    }
}

void Semaphore::signal()
{
    // Notified under the lock: a waiter returns only once it has the lock back, so it may destroy
    // the semaphore (one on its stack, as sync() has) as soon as its wait ends.
    std::lock_guard lock(m_mutex);
    ++m_count;
    m_cv.notify_one();
}

bool Semaphore::wait(std::optional<double> timeoutSeconds)
{
    std::unique_lock lock(m_mutex);
    if (timeoutSeconds) {
        auto ok = m_cv.wait_for(lock, std::chrono::duration<double>(std::max(0.0, *timeoutSeconds)),
            [this] { return m_count > 0; });
        if (!ok)
            return false;
    } else {
        m_cv.wait(lock, [this] { return m_count > 0; });
    }
    --m_count;
    return true;
}

}
