#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kit {

// A queue of work on real threads: serial (one task at a time, in order) or concurrent (up to
// `width` tasks at once). Threads start on demand; destroying a queue runs what is queued, then joins.
// A queue may be destroyed by one of its own tasks (the task held its last reference): that worker
// is detached instead of joined and finishes on the state it shares with the queue, so nothing it
// touches after the task goes with the queue.
class DispatchQueue {
public:
    enum class Kind { Serial,
        Concurrent };

    static std::shared_ptr<DispatchQueue> create(std::string label, Kind kind, unsigned width = 0);
    // The shared concurrent background queue.
    static DispatchQueue& global();
    // Queues work on the main run loop.
    static void asyncMain(std::function<void()> task);

    ~DispatchQueue();
    DispatchQueue(const DispatchQueue&) = delete;
    DispatchQueue& operator=(const DispatchQueue&) = delete;

    void async(std::function<void()> task);
    // Runs the task on the queue and waits for it. Must not be called from the queue's own thread.
    void sync(std::function<void()> task);
    // Waits until nothing is queued or running.
    void waitUntilIdle();

    const std::string& label() const { return m_label; }
    Kind kind() const { return m_kind; }
    // The most tasks that have run at once so far.
    unsigned mostRunning() const;
    // True when called from one of this queue's threads.
    bool isCurrent() const;

private:
    // What the workers touch: owned by the queue and by each worker, so it outlives a queue that
    // one of its own tasks destroyed.
    struct State {
        std::mutex mutex;
        std::condition_variable wake;
        std::condition_variable idle;
        std::deque<std::function<void()>> tasks;
        unsigned idleThreads = 0;
        unsigned running = 0;
        unsigned mostRunning = 0;
        bool stopping = false;
    };

    DispatchQueue(std::string label, Kind kind, unsigned width);
    static void workerLoop(const std::shared_ptr<State>& state);

    std::string m_label;
    Kind m_kind;
    unsigned m_width;
    std::shared_ptr<State> m_state = std::make_shared<State>();
    // Guarded by m_state->mutex.
    std::vector<std::thread> m_threads;
};

// A counting semaphore whose wait can time out (real time).
class Semaphore {
public:
    explicit Semaphore(long initial = 0)
        : m_count(initial)
    {
    }
    void signal();
    // Waits for a signal; returns false when the timeout (seconds) passed first.
    bool wait(std::optional<double> timeoutSeconds = std::nullopt);

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    long m_count;
};

}
