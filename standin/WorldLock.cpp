/*
 * Wraps a pthread read-write lock under the method names of the standard mutexes, so that
 * std::unique_lock and std::shared_lock can hold it.
 */
#include "standin/WorldLock.h"

namespace standin {

WorldLock::WorldLock()
{
    pthread_rwlockattr_t attributes;
    pthread_rwlockattr_init(&attributes);
    // A waiting writer holds back new readers, so a steady flow of them cannot starve it. A thread
    // must therefore not take the shared lock twice: with a writer waiting in between, it would
    // deadlock.
    pthread_rwlockattr_setkind_np(&attributes, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
    pthread_rwlock_init(&m_lock, &attributes);
    pthread_rwlockattr_destroy(&attributes);
}

WorldLock::~WorldLock()
{
    pthread_rwlock_destroy(&m_lock);
}

void WorldLock::lock()
{
    pthread_rwlock_wrlock(&m_lock);
}

bool WorldLock::try_lock()
{
    return pthread_rwlock_trywrlock(&m_lock) == 0;
}

void WorldLock::unlock()
{
    pthread_rwlock_unlock(&m_lock);
}

void WorldLock::lock_shared()
{
    pthread_rwlock_rdlock(&m_lock);
}

void WorldLock::unlock_shared()
{
    pthread_rwlock_unlock(&m_lock);
}

} // namespace standin
