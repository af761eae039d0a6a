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
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (auto& t : m_threads) {
        if (t.get_id() == std::this_thread::get_id())
            t.detach();
        else
            t.join();
    }
}

void DispatchQueue::async(std::function<void()> task)
{
    std::lock_guard lock(m_mutex);
    m_tasks.push_back(std::move(task));
    if (m_idleThreads == 0 && m_threads.size() < m_width)
        m_threads.emplace_back([this] { workerLoop(); });
    m_wake.notify_one();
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
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_tasks.empty() && m_running == 0; });
}

unsigned DispatchQueue::mostRunning() const
{
    std::lock_guard lock(m_mutex);
    return m_mostRunning;
}

bool DispatchQueue::isCurrent() const
{
    std::lock_guard lock(m_mutex);
    for (auto& t : m_threads)
        if (t.get_id() == std::this_thread::get_id())
            return true;
    return false;
}

void DispatchQueue::workerLoop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idleThreads;
        m_wake.wait(lock, [this] { return !m_tasks.empty() || m_stopping; });
        --m_idleThreads;
        if (m_tasks.empty() && m_stopping)
            return;
        auto task = std::move(m_tasks.front());
        m_tasks.pop_front();
        ++m_running;
        m_mostRunning = std::max(m_mostRunning, m_running);
        lock.unlock();
        task();
        task = nullptr;
        lock.lock();
        --m_running;
        if (m_tasks.empty() && m_running == 0)
            m_idle.notify_all();
    }
}

void Semaphore::signal()
{
    {
        std::lock_guard lock(m_mutex);
        ++m_count;
    }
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
