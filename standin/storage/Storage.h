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
#include <optional>
#include <stdexcept>
#include <string>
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
// its ticket. The storage's one committing thread sleeps until changes are ended, then commits all
// of them ended so far in one transaction (a group commit); waitFor(ticket), outside the world
// lock, sleeps until the change is committed. Each change lies whole in one transaction, so it is
// committed entirely or not at all; calls that only read go on while a commit is written.
//
// The file is opened in WAL mode with synchronous=NORMAL (a committed change survives the process
// being killed; the last moments before a power cut may be lost) and held exclusively: a second
// stand-in on the same folder does not start. The log is copied into the file (a checkpoint that
// empties it) at the start, once it holds Options::checkpointFrames pages, when no change has come
// for Options::idleCheckpoint, and at close(), which also takes the file out of WAL mode: a file
// that says WAL mode without its log beside it was left by a process that did not close it.
//
// The file stays open, so commits go on into it whatever is done to its folder: a group commit is
// acknowledged only when the file at the path is still the one open, by its device and inode (no
// other file can have them while this one is open, so a file deleted, or in a folder deleted or
// renamed, is not found at the path). The path is looked at (stat) once before the transaction's
// end and once after it, as the file may go meanwhile. When it is not the file open (the folder
// deleted or renamed, the file deleted or replaced), the transaction is rolled back (or, when the
// file went meanwhile, reported failed though written), its changes and all later ones fail, and
// the storage isLost() for good, said once through whenToSay(); close() then writes nothing at the
// path but deletes its own log there (beside a file put in place of this one, the next start would
// take it for that file's).
//
// Its log deleted alone (or replaced) is no such thing, but the library goes on writing the log it
// has open, which no path reaches any more: a change committed there would be lost with the
// process. So after each commit the log's path is looked at too (once the file's is found sound),
// and when it is no longer the log open, the commit is acknowledged only once everything in the log
// is copied into the file (a checkpoint, synced) and a new log is made at the path (the file out of
// WAL mode and back, which closes the old log and deletes whatever is at its path), said once
// through whenToSay(). The file goes on as before; a kill after that leaves a file and a log that
// hold every acknowledged change. When the copy or the new log fails, the commit is refused and the
// storage is lost as for a file taken away: nothing acknowledged lives only in an unlinked log.
// (Refusing every change from the first deletion on would keep the data as safe, but the file at
// the path is sound and holds all: the stand-in goes on.)
//
// A commit that fails (a full disk) fails its changes and every change after it until recovered();
// failureToSay() gives what went wrong once an episode: until a commit succeeds again.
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

    struct Options {
        // The pages the log may hold before it is copied into the file: eight times the library's
        // own interval. Each copy writes the pages the log's frames touched and syncs the log and
        // the file, with every change waiting; a longer log copies each page once for more changes.
        // Side by side against the bare single-writer server with the same interval, on six
        // processors, 8 clients bought 15,100 tips a second (0.91x the server's) at this interval
        // against 11,500 (0.82x) at 1,000 pages; the log holds at most about 8 MB.
        int checkpointFrames = 8000;
        // How long no change comes before the log is copied into the file.
        std::chrono::milliseconds idleCheckpoint { 1000 };
    };

    explicit Storage(Options options);
    Storage();
    ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    // Opens the database `file`, made when missing; an empty path is a database in memory. True
    // when the database is new (no file, or an empty one with no log beside it): the caller makes
    // its tables and writes the world in a first change. Throws std::runtime_error with what is
    // wrong when the file is there but cannot be used (not a regular file, not a database of the
    // stand-in or of a newer one, damaged; its log missing, damaged or cut short; a file that is not
    // new but holds no tables or no application id, which names the log too), InUse when another
    // process holds it; such files are left exactly as they were.
    bool open(const std::filesystem::path& file);
    bool isOpen() const { return m_open; }
    const std::filesystem::path& file() const { return m_file; }
    // Commits what has been ended, copies the log into the file and closes the database.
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
    // Sleeps until the change of `ticket` is committed (true) or its commit failed (false).
    bool waitFor(std::uint64_t ticket);
    // Blocks until every change ended so far is committed or failed.
    void flush();

    // After a failed commit, changes ended later fail too (they were made on a world that held
    // the failed one), until the caller has read the world back from the database and calls
    // recovered(). What went wrong last, for the console.
    bool isFailing();
    std::string lastError();
    void recovered();

    // What went wrong with the failing commits, once an episode: the first time it is asked after
    // a commit failed, until a commit succeeds again (which begins a new episode); none otherwise,
    // and none for a file no longer at its path (said through whenToSay()). A full disk fails every
    // commit for a while: the console says it once, not at every refused change.
    std::optional<std::string> failureToSay();

    // Whether the open file was found no longer at its path: every change fails from then on,
    // recovered() or not (the caller refuses changes before making them).
    bool isLost() const { return m_lost; }
    // Runs on the committing thread with what the console should say about the file, naming its
    // path: once when the open file is found no longer at its path (the storage is then lost), and
    // each time its log is found deleted or replaced and everything in it is copied into the file.
    // Set before open().
    void whenToSay(std::function<void(const std::string&)> tell);

    // Tests: runs before each commit (to hold one open), the number of transactions committed so
    // far, and of checkpoints made.
    void setBeforeCommit(std::function<void()> hook);
    std::uint64_t commits();
    std::uint64_t checkpoints();

private:
    // One write: its statement and its values, `count` of the unit's from `first`.
    struct Write {
        SqlText sql;
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    // A change: its writes and all their values, in one vector each.
    struct Unit {
        std::uint64_t ticket = 0;
        std::vector<Write> writes;
        std::vector<SqlValue> values;
        void clear()
        {
            writes.clear();
            values.clear();
        }
    };

    // The committing thread: commits what has been ended, until close().
    void commitLoop();
    // Sleeps, with m_queueMutex held (released meanwhile), until changes are queued or the loop is
    // to end; a log with pages in it is copied into the file when none come for a while.
    void awaitChanges(std::unique_lock<std::mutex>& lock);
    // Blocks, with m_queueMutex held, until `ticket` is finished or the storage is closed.
    void sleepUntilFinished(std::unique_lock<std::mutex>& lock, std::uint64_t ticket);
    // What a commit came to: whether the transaction is acknowledged, or the error when not,
    // `displaced` when the file was found no longer at its path; and what to say of it (its log
    // found gone and made again), if anything.
    struct Outcome {
        bool committed = false;
        bool displaced = false;
        std::string error;
        std::string note;
    };
    // Commits the units in one transaction.
    Outcome commit(std::vector<Unit>& units);
    // What is wrong when the file at the path is not the one open (gone, unreachable or another);
    // none while it is. One stat() of the path.
    std::optional<std::string> displacement() const;
    // The same of the log: what is wrong when the log at its path is not the one open. With
    // m_connectionMutex held (the committing thread makes a new log).
    std::optional<std::string> logDisplacement() const;
    // After a commit into a log no longer at its path: the whole log copied into the file and a new
    // log made at the path, its identity noted. With m_connectionMutex held; what failed, if any.
    std::optional<std::string> remakeLog();
    // Copies the whole write-ahead log into the file and empties it (TRUNCATE); whether it did.
    bool checkpoint();
    // The library's note of a commit to the log (sqlite3_wal_hook): the frames it now holds.
    static int logGrew(void* storage, sqlite3*, const char*, int frames);
    // A connection to the file with the stand-in's settings.
    std::unique_ptr<SqlConnection> connect(SqlConnection::Opening opening) const;
    // The file opened, made if missing, checked to be a sound database of the stand-in with a sound
    // log, in WAL mode and held; `empty` tells whether it is new. Throws what makes it unusable.
    std::unique_ptr<SqlConnection> openFile(bool& empty) const;
    SqlStatement& statement(SqlText sql);
    void execute(SqlText sql);
    bool failed(std::uint64_t ticket) const;

    std::filesystem::path m_file;
    // The device and inode of the file, and of its log, as opened: neither number can be another
    // file's while the file is open. The file's is set by open(), read-only after; the log's too,
    // but for a new log, made by the committing thread with m_connectionMutex held (close() reads it
    // once that thread has ended).
    struct Identity {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        bool known = false;
    };
    Identity m_identity;
    Identity m_logIdentity;
    std::atomic<bool> m_lost = false; // set once, by the committing thread
    std::function<void(const std::string&)> m_tell; // set before open()
    std::unique_ptr<SqlConnection> m_connection; // guarded by m_connectionMutex once open
    std::atomic<bool> m_open = false;
    // The connection is used by the committing thread and by read(); this keeps them apart.
    std::mutex m_connectionMutex;
    // Keyed by the text's address: each text is a literal of the program.
    std::unordered_map<const char*, SqlStatement> m_statements;
    Options m_options;
    // The pages in the log: set by the library's note after a commit, read by the committing thread.
    std::atomic<int> m_logFrames = 0;
    std::uint64_t m_checkpoints = 0; // guarded by m_connectionMutex

    // The change being made (by the thread that holds the world lock alone).
    Unit m_change;
    std::uint64_t m_nextTicket = 1; // guarded by m_queueMutex

    std::mutex m_queueMutex;
    std::condition_variable m_done; // a commit finished (for the threads asleep in waitFor)
    std::condition_variable m_queued; // a change was ended (for the committing thread asleep)
    std::vector<Unit> m_queue; // ended, not yet being committed
    // The last ticket committed or failed.
    std::uint64_t m_finished = 0;
    bool m_closing = false; // the committing thread is to end
    std::thread m_committer;
    std::uint64_t m_commits = 0;
    bool m_failing = false;
    std::string m_error;
    // Whether failureToSay() gave the error of this episode of failing commits (guarded by
    // m_queueMutex; cleared by a commit that succeeds).
    bool m_failureSaid = false;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> m_failedTickets; // ranges, both ends included
    std::function<void()> m_beforeCommit; // guarded by m_connectionMutex
};

} // namespace standin
