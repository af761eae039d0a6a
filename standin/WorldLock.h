#pragma once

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
    void unlock();
    void lock_shared();
    void unlock_shared();

private:
    pthread_rwlock_t m_lock;
};

} // namespace standin
