#pragma once

#include <atomic>
#include <chrono>
#include <mutex>

#include <pthread.h>

namespace standin {

// The stand-in's reader-writer lock of the world, for std::unique_lock (changes) and
// std::shared_lock (reads). A change that waits is let in before reads that come after it: the
// calls that read are many and a change is short, so a change (and the group commit it joins)
// must not wait for a stream of reads to dry up.
class WorldLock {
public:
    WorldLock();
    ~WorldLock();
    WorldLock(const WorldLock&) = delete;
    WorldLock& operator=(const WorldLock&) = delete;

    void lock();
    // Takes the lock alone if it is free at once.
    bool try_lock();
    // Takes the lock alone, trying awake for up to `awake` before sleeping until it is free: a
    // change holds it for microseconds, and on a loaded machine a thread put to sleep waits long
    // to be run again once woken.
    void lockAwake(std::chrono::microseconds awake);
    void unlock();
    void lock_shared();
    void unlock_shared();

private:
    // With m_changes held: takes the lock once the reads in it have ended.
    void enter();

    pthread_rwlock_t m_lock;
    // Changes pass one at a time through this mutex before they take the lock, so that at most one
    // waits at the lock itself (for the reads in it to end). The lock hands itself to a change
    // waiting asleep when the one in it leaves, and stays unused until that thread has been run
    // again, while the changes waiting awake cannot take it; the mutex, left free when it is let
    // go, is taken by whoever asks first.
    std::mutex m_changes;
    // Whether a change holds m_changes: read by changes waiting awake before they try to take it,
    // so that they do not write to its memory while it is held.
    std::atomic<bool> m_changing { false };
};

} // namespace standin
