#include "standin/WorldLock.h"

#include "standin/AwakeWait.h"

namespace standin {

WorldLock::WorldLock()
{
    pthread_rwlockattr_t attributes;
    pthread_rwlockattr_init(&attributes);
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
    m_changes.lock();
    enter();
}

bool WorldLock::try_lock()
{
    if (!m_changes.try_lock())
        return false;
    if (pthread_rwlock_trywrlock(&m_lock) != 0) {
        m_changes.unlock();
        return false;
    }
    m_changing.store(true, std::memory_order_relaxed);
    return true;
}

void WorldLock::lockAwake(std::chrono::microseconds awake)
{
    if (!waitAwake(awake, [this] { return !m_changing.load(std::memory_order_relaxed) && m_changes.try_lock(); }))
        m_changes.lock();
    enter();
}

void WorldLock::enter()
{
    m_changing.store(true, std::memory_order_relaxed);
    // Only reads can be in the lock now, and no read enters while a change waits.
    pthread_rwlock_wrlock(&m_lock);
}

void WorldLock::unlock()
{
    m_changing.store(false, std::memory_order_relaxed);
    pthread_rwlock_unlock(&m_lock);
    m_changes.unlock();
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
