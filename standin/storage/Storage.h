#pragma once

#include "standin/storage/SqlConnection.h"
#include "standin/storage/SqlText.h"
#include "standin/storage/SqlValue.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;

namespace standin {

// The stand-in's database: what users create (accounts, coins and their ledger, sessions, tips,
// posts, comments, follows, messages, purchases, feedback...) in one SQLite file of the data
// folder, or in memory without one. The world in memory is the model the operations read; every
// change is written here too, and acknowledged only once committed.
//
// A change is made by one thread with the server's world lock held alone: beginChange(), the
// writes of the change (recorded, with their values bound as parameters), endChange(), which gives
// its ticket. The storage's own committing thread commits every change ended so far, in one
// transaction (a group commit), as soon as it is ended; waitFor(ticket), outside the world lock,
// returns once the change is committed. Each change lies whole in one transaction, so it is
// committed entirely or not at all; calls that only read go on while a commit is written.
//
// The committing thread, once it has committed, stays awake a moment for the next change before it
// sleeps, and so do the threads waiting for a commit: on a loaded machine a thread put to sleep
// waits long to be run again once woken, and a commit takes tens of microseconds.
//
// The file is opened in WAL mode with synchronous=NORMAL (a committed change survives the process
// being killed; the last moments before a power cut may be lost) and held exclusively: a second
// stand-in on the same folder does not start.
class Storage {
public:
    // The file's format: the application id the stand-in's databases carry and the version of
    // their tables.
    static constexpr std::int64_t ApplicationId = 0x4b58534e; // "KXSN"
    static constexpr std::int64_t Version = 1;

    // The file is held by another process (another stand-in on the same folder).
    class InUse : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    Storage();
    ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    // Opens the database `file`, made when missing; an empty path is a database in memory. True
    // when the database holds nothing yet (new, or left empty by a start that ended before its
    // first commit): the caller makes its tables and writes the world in a first change. Throws
    // std::runtime_error with what is wrong (not a regular file, not a database of the stand-in or
    // of a newer one, damaged) when the file is there but cannot be used, InUse when another process
    // holds it; such a file is left exactly as it was.
    bool open(const std::filesystem::path& file);
    bool isOpen() const { return m_open; }
    const std::filesystem::path& file() const { return m_file; }
    // Commits what has been ended and closes the database.
    void close();

    // Runs `work` on the connection between commits (reading the state at start or after a failed
    // change).
    void read(const std::function<void(SqlConnection&)>& work);

    void beginChange();
    // One write of the change made on this thread. Ignored while no database is open; a write
    // outside a change (from a call that only reads) throws std::logic_error.
    void write(SqlText sql, std::initializer_list<SqlValue> values = {});
    // Ends the change; its ticket, or 0 when it wrote nothing.
    std::uint64_t endChange();
    // Drops the writes of the change (it failed half-way; the caller restores the world).
    void abandonChange();
    // Blocks until the change of `ticket` is committed (true) or its commit failed (false); awake
    // for AwakeTime, then asleep.
    bool waitFor(std::uint64_t ticket);

    // How long a thread waits awake for its commit before it sleeps.
    static constexpr std::chrono::microseconds AwakeTime { 300 };
    // How long the committing thread waits awake for the next change before it sleeps.
    static constexpr std::chrono::microseconds CommitterAwakeTime { 2000 };
    // Blocks until every change ended so far is committed or failed.
    void flush();

    // After a failed commit, changes ended later fail too (they were made on a world that held
    // the failed one), until the caller has read the world back from the database and calls
    // recovered(). What went wrong last, for the console.
    bool isFailing();
    std::string lastError();
    void recovered();

    // Tests: runs before each commit (to hold one open), and the number of transactions committed
    // so far.
    void setBeforeCommit(std::function<void()> hook);
    std::uint64_t commits();

private:
    struct Write {
        SqlText sql;
        std::vector<SqlValue> values;
    };
    struct Unit {
        std::uint64_t ticket = 0;
        std::vector<Write> writes;
    };

    // The committing thread: commits what has been ended, until close().
    void commitLoop();
    // Waits, with m_queueMutex held (released meanwhile), until changes are queued or the loop is
    // to end; awake for CommitterAwakeTime first.
    void awaitChanges(std::unique_lock<std::mutex>& lock);
    // Blocks, with m_queueMutex held, until `ticket` is finished or the storage is closed.
    void sleepUntilFinished(std::unique_lock<std::mutex>& lock, std::uint64_t ticket);
    bool commit(std::vector<Unit>& units, std::string& error);
    // Copies the write-ahead log into the file once it holds enough frames.
    void checkpointIfDue();
    // The library's note of a commit to the log (sqlite3_wal_hook): the frames it now holds.
    static int logGrew(void* storage, sqlite3*, const char*, int frames);
    // A connection to the file with the stand-in's settings.
    std::unique_ptr<SqlConnection> connect(SqlConnection::Opening opening) const;
    // The file opened, made if missing, checked to be a sound database of the stand-in, in WAL mode
    // and held; `empty` tells whether it holds nothing yet. Throws what makes it unusable.
    std::unique_ptr<SqlConnection> openFile(bool& empty) const;
    SqlStatement& statement(SqlText sql);
    void execute(SqlText sql);
    bool failed(std::uint64_t ticket) const;

    std::filesystem::path m_file;
    std::unique_ptr<SqlConnection> m_connection; // guarded by m_connectionMutex once open
    std::atomic<bool> m_open = false;
    // The connection is used by the committing thread and by read(); this keeps them apart.
    std::mutex m_connectionMutex;
    std::unordered_map<std::string_view, SqlStatement> m_statements;
    int m_logFrames = 0; // guarded by m_connectionMutex

    // The change being made (by the thread that holds the world lock alone).
    Unit m_change;
    std::uint64_t m_nextTicket = 1;

    std::mutex m_queueMutex;
    std::condition_variable m_done; // a commit finished (for the threads asleep in waitFor)
    std::condition_variable m_queued; // a change was ended (for the committing thread asleep)
    std::vector<Unit> m_queue; // ended, not yet being committed
    // The last ticket ended, and the last committed or failed: changed with m_queueMutex held, read
    // without it by threads waiting awake.
    std::atomic<std::uint64_t> m_ended = 0;
    std::atomic<std::uint64_t> m_finished = 0;
    int m_sleepers = 0; // threads asleep in waitFor or flush
    bool m_committerAsleep = false;
    bool m_closing = false; // the committing thread is to end
    std::thread m_committer;
    std::uint64_t m_commits = 0;
    bool m_failing = false;
    std::string m_error;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> m_failedTickets; // ranges, both ends included
    std::function<void()> m_beforeCommit; // guarded by m_connectionMutex
};

} // namespace standin
