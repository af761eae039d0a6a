#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace standin {

// Hands a write-ahead log to the disk as it grows, on a descriptor of its own: every quarter
// megabyte written the system is asked to start writing it out (without waiting), and every 4 MB a
// thread of its own syncs it while the commits go on. The sync SQLite makes before the log is
// copied into the database (which holds up the next commit) then finds little left to write, and
// need not be made at all when everything written so far is synced already (caughtUp()).
// Counts are running totals of what was handed to the system (bytes written, cuts).
class LogSyncAhead {
public:
    // For the log at `path`; null when it cannot be opened a second time.
    static std::unique_ptr<LogSyncAhead> open(const char* path);
    ~LogSyncAhead();
    LogSyncAhead(const LogSyncAhead&) = delete;
    LogSyncAhead& operator=(const LogSyncAhead&) = delete;

    // On the writing thread: `bytes` more were written to the log.
    void written(std::size_t bytes);
    // On the writing thread: the log was cut.
    void cut();
    // Whether everything written and cut so far is on the disk.
    bool caughtUp() const;
    // What has been handed on so far, to give syncedUpTo() once a sync made meanwhile returns.
    std::uint64_t handedOn() const;
    // A sync of the log (ours or SQLite's) covered everything handed on up to `count`.
    void syncedUpTo(std::uint64_t count);

    // Once this much more has been written, the system is asked to start writing it out.
    static constexpr std::size_t WriteOutEvery = 256 * 1024;
    // Once this much more has been written, the thread syncs the log.
    static constexpr std::size_t SyncEvery = 4 * 1024 * 1024;

private:
    explicit LogSyncAhead(int fd);
    void run();

    int m_fd;
    std::size_t m_notWrittenOut = 0; // bytes written since the last request for write-out
    std::size_t m_notSynced = 0; // bytes written since the thread was last asked to sync
    std::atomic<std::uint64_t> m_handedOn = 0;
    std::atomic<std::uint64_t> m_synced = 0;
    std::mutex m_mutex;
    std::condition_variable m_wanted;
    bool m_asked = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace standin
