#include "standin/storage/LogSyncAhead.h"

#include <fcntl.h>
#include <unistd.h>

namespace standin {

std::unique_ptr<LogSyncAhead> LogSyncAhead::open(const char* path)
{
    if (!path)
        return nullptr;
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    return std::unique_ptr<LogSyncAhead>(new LogSyncAhead(fd));
}

LogSyncAhead::LogSyncAhead(int fd)
    : m_fd(fd)
    , m_thread([this] { run(); })
{
}

LogSyncAhead::~LogSyncAhead()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wanted.notify_one();
    m_thread.join();
    ::close(m_fd);
}

void LogSyncAhead::written(std::size_t bytes)
{
    m_handedOn.fetch_add(bytes, std::memory_order_acq_rel);
    m_notWrittenOut += bytes;
    if (m_notWrittenOut >= WriteOutEvery) {
        m_notWrittenOut = 0;
        // Only a request: what it cannot do now the sync does later.
        ::sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    m_notSynced += bytes;
    if (m_notSynced < SyncEvery)
        return;
    m_notSynced = 0;
    {
        std::lock_guard lock(m_mutex);
        m_asked = true;
    }
    m_wanted.notify_one();
}

void LogSyncAhead::cut()
{
    // A cut is a change the disk must be given too.
    m_handedOn.fetch_add(1, std::memory_order_acq_rel);
}

bool LogSyncAhead::caughtUp() const
{
    return m_synced.load(std::memory_order_acquire) >= m_handedOn.load(std::memory_order_acquire);
}

std::uint64_t LogSyncAhead::handedOn() const
{
    return m_handedOn.load(std::memory_order_acquire);
}

void LogSyncAhead::syncedUpTo(std::uint64_t count)
{
    std::uint64_t synced = m_synced.load(std::memory_order_acquire);
    while (synced < count && !m_synced.compare_exchange_weak(synced, count, std::memory_order_acq_rel)) { }
}

void LogSyncAhead::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wanted.wait(lock, [this] { return m_asked || m_stopping; });
        if (m_stopping)
            return;
        m_asked = false;
        lock.unlock();
        // What was handed on before the sync begins is on the disk once it returns; a failed sync
        // leaves SQLite's own to be made.
        std::uint64_t target = handedOn();
        if (::fdatasync(m_fd) == 0)
            syncedUpTo(target);
        lock.lock();
    }
}

} // namespace standin
