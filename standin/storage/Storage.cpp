#include "standin/storage/Storage.h"

#include "standin/storage/LogFile.h"
#include "standin/storage/SqlError.h"

#include <sqlite3.h>

#include <cerrno>
#include <fstream>
#include <span>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>

namespace standin {

namespace {

// The storage whose change the calling thread is making, if any.
thread_local const Storage* t_changing = nullptr;

// How long a statement waits for a lock another process holds: at the start, for a stand-in on the
// same folder that is ending (afterwards the file is this process's alone).
constexpr int BusyTimeoutMilliseconds = 250;

std::string describe(const SqlError& error)
{
    switch (error.code()) {
    case SQLITE_NOTADB:
        return "it is not a database";
    case SQLITE_CORRUPT:
        return std::string("it is damaged (") + error.what() + ")";
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return std::string("it cannot be opened (") + error.what() + ")";
    default:
        return error.what();
    }
}

// Whether the database file's header says it is in WAL mode (its read and write versions 2): its
// log holds what was committed since the last checkpoint.
bool saysWalMode(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    char header[20] = {};
    return in.read(header, sizeof header) && header[18] == 2 && header[19] == 2;
}

// Copies the whole write-ahead log into the file and empties it; whether it did.
bool truncateLog(sqlite3* connection)
{
    return sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK;
}

// The stat() of a path; its errno when it fails.
int statOf(const std::filesystem::path& path, struct stat& status)
{
    return ::stat(path.c_str(), &status) == 0 ? 0 : errno;
}

// What is wrong when the file at `path` is not the one open as `device` and `inode` (gone,
// unreachable or another), told of as "the `noun` <path>"; `gone` says how a missing one went. None
// while it is.
std::optional<std::string> displacementOf(const std::filesystem::path& path, std::uint64_t device, std::uint64_t inode, const char* noun, const char* gone)
{
    auto what = [&] { return "the " + std::string(noun) + " " + path.string(); };
    struct stat status { };
    if (int error = statOf(path, status)) {
        if (error == ENOENT || error == ENOTDIR)
            return what() + " " + gone;
        return what() + " cannot be found at its path (" + std::generic_category().message(error) + ")";
    }
    if (static_cast<std::uint64_t>(status.st_dev) != device || static_cast<std::uint64_t>(status.st_ino) != inode)
        return what() + " is another file than the one open: it was replaced";
    return std::nullopt;
}

} // namespace

Storage::Storage(Options options)
    : m_options(options)
{
}

Storage::Storage()
    : Storage(Options {})
{
}

Storage::~Storage()
{
    close();
}

bool Storage::open(const std::filesystem::path& file)
{
    m_file = file;
    bool empty = false;
    // Opening a file in WAL mode makes its log file; one made for a file found unusable goes again.
    std::filesystem::path log = file.empty() ? file : std::filesystem::path(file.string() + "-wal");
    std::error_code missing;
    bool logThere = !file.empty() && std::filesystem::exists(log, missing);
    auto removeMadeLog = [&] {
        std::error_code error;
        if (!file.empty() && !logThere && std::filesystem::is_regular_file(log, error) && std::filesystem::file_size(log, error) == 0)
            std::filesystem::remove(log, error);
    };
    try {
        if (file.empty()) {
            m_connection = std::make_unique<SqlConnection>(":memory:", SqlConnection::Opening::Create);
            m_connection->run("PRAGMA foreign_keys=OFF");
            empty = true;
        } else {
            m_connection = openFile(empty);
            // What the file and its log are, to tell later whether they are still at their paths.
            struct stat status { };
            if (int error = statOf(file, status))
                throw std::runtime_error("it cannot be found again once opened (" + std::generic_category().message(error) + ")");
            m_identity = { static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino), true };
            if (statOf(log, status) == 0)
                m_logIdentity = { static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino), true };
        }
    } catch (const SqlError& error) {
        m_connection.reset();
        if (error.code() == SQLITE_BUSY || error.code() == SQLITE_LOCKED)
            throw InUse("it is in use by another process (another stand-in on this folder?)");
        removeMadeLog();
        throw std::runtime_error(describe(error));
    } catch (...) {
        m_connection.reset();
        removeMadeLog();
        throw;
    }
    m_open = true;
    m_committer = std::thread([this] { commitLoop(); });
    return empty;
}

std::unique_ptr<SqlConnection> Storage::openFile(bool& empty) const
{
    const std::filesystem::path log = m_file.string() + "-wal";
    const std::filesystem::path index = m_file.string() + "-shm";
    std::error_code error;
    auto status = std::filesystem::status(m_file, error);
    bool exists = !error && std::filesystem::exists(status);
    if (exists && !std::filesystem::is_regular_file(status))
        throw std::runtime_error("it is not a regular file");
    bool logThere = std::filesystem::exists(std::filesystem::symlink_status(log, error));
    bool indexThere = std::filesystem::exists(std::filesystem::symlink_status(index, error));
    // Read before the library opens the file: it drops what a damaged log holds past the damage,
    // and deletes a log beside an empty file.
    if (!exists && logThere)
        throw std::runtime_error("it is missing, but its log " + log.string() + " is there");
    std::uintmax_t size = exists ? std::filesystem::file_size(m_file, error) : 0;
    bool walHeader = exists && saysWalMode(m_file);
    if (exists && size == 0 && (logThere || indexThere))
        throw std::runtime_error("it is empty, but " + (logThere ? "its log " + log.string() : "its index " + index.string())
            + " is beside it: it is not a new database, and what it held is not in it");
    if (walHeader && !logThere)
        throw std::runtime_error("its log " + log.string()
            + " is missing: the stand-in that used it did not stop, and what was made since its last checkpoint was only in the log");
    if (auto problem = LogFile::problem(log))
        throw std::runtime_error("its log " + log.string() + " cannot be used: " + *problem);
    const bool notNew = size > 0 || walHeader || logThere || indexThere;

    auto connection = connect(exists ? SqlConnection::Opening::Existing : SqlConnection::Opening::Create);
    std::int64_t tables = connection->integer("SELECT count(*) FROM sqlite_schema");
    std::int64_t application = connection->integer("PRAGMA application_id");
    std::int64_t version = connection->integer("PRAGMA user_version");
    empty = tables == 0 && application == 0 && version == 0;
    if (empty && notNew)
        throw std::runtime_error("it holds no tables, yet it is not new (" + std::to_string(size) + " bytes"
            + (logThere ? ", its log " + log.string() + " beside it" : std::string()) + "): what it held is not in it");
    if (!empty) {
        if (application != ApplicationId)
            throw std::runtime_error("it is not a database of the stand-in");
        if (version > Version)
            throw std::runtime_error("it was written by a newer stand-in (its version " + std::to_string(version) + ", this one reads "
                + std::to_string(Version) + ")");
        if (version < 1)
            throw std::runtime_error("its version " + std::to_string(version) + " is unknown");
        if (tables == 0)
            throw std::runtime_error("it holds no tables" + (logThere ? ", nor does its log " + log.string() : std::string()));
        std::string check = connection->text("PRAGMA quick_check");
        if (check != "ok")
            throw std::runtime_error("it is damaged (" + check + ")");
    } else {
        // A new file: small pages, as a change touches a few rows of a few tables and the log
        // takes each page it touches whole.
        connection->run("PRAGMA page_size=1024");
    }
    if (connection->text("PRAGMA journal_mode") != "wal" && connection->text("PRAGMA journal_mode=WAL") != "wal")
        throw std::runtime_error("it cannot be put in WAL mode");
    // The write lock now, so that a second stand-in on the folder stops at its start.
    connection->run("BEGIN IMMEDIATE; COMMIT");
    connection->setCheckpointOnClose(true);
    // What the library recovered from the log goes into the file now.
    if (!truncateLog(connection->handle()))
        throw std::runtime_error(std::string("its log cannot be copied into it (") + sqlite3_errmsg(connection->handle()) + ")");
    return connection;
}

std::unique_ptr<SqlConnection> Storage::connect(SqlConnection::Opening opening) const
{
    auto connection = std::make_unique<SqlConnection>(m_file, opening);
    // Until the file is known to be a sound database of the stand-in, closing must not write the
    // log into it.
    connection->setCheckpointOnClose(false);
    connection->setBusyTimeout(BusyTimeoutMilliseconds);
    // Held by this process alone (no shared-memory index either).
    connection->run("PRAGMA locking_mode=EXCLUSIVE; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=OFF");
    // The log is copied into the file after a commit is acknowledged (commitLoop), not by the
    // commit itself: this replaces the library's automatic copy.
    sqlite3_wal_hook(connection->handle(), &Storage::logGrew, const_cast<Storage*>(this));
    return connection;
}

void Storage::close()
{
    if (!isOpen())
        return;
    flush();
    {
        std::lock_guard lock(m_queueMutex);
        m_closing = true;
        m_queued.notify_all();
    }
    if (m_committer.joinable())
        m_committer.join();
    m_open = false;
    std::lock_guard lock(m_connectionMutex);
    m_statements.clear();
    if (m_connection && !m_file.empty() && m_lost) {
        // The path is no longer this file's: nothing is written there (leaving WAL mode, or the
        // library's own close, would delete the log by its path). The log goes into the file that
        // was open, wherever it now is, and the log at the path is deleted only when it is this
        // file's own (beside a file deleted or replaced, the next start would take it for theirs).
        truncateLog(m_connection->handle());
        m_connection->setCheckpointOnClose(false);
        const std::filesystem::path log = m_file.string() + "-wal";
        struct stat status { };
        if (m_logIdentity.known && statOf(log, status) == 0 && static_cast<std::uint64_t>(status.st_dev) == m_logIdentity.device
            && static_cast<std::uint64_t>(status.st_ino) == m_logIdentity.inode) {
            std::error_code ignored;
            std::filesystem::remove(log, ignored);
        }
    } else if (m_connection && !m_file.empty()) {
        // The whole log into the file, and the file out of WAL mode: a copy of the file alone holds
        // everything, and the next start knows it was closed. One that fails leaves the log, which
        // the next start reads.
        if (truncateLog(m_connection->handle())) {
            try {
                m_connection->run("PRAGMA journal_mode=DELETE");
            } catch (const SqlError&) {
                // Still in WAL mode, with its (empty) log beside it.
            }
        }
    }
    m_connection.reset();
}

void Storage::read(const std::function<void(SqlConnection&)>& work)
{
    std::lock_guard lock(m_connectionMutex);
    if (!m_connection)
        throw std::runtime_error("the database is not open");
    work(*m_connection);
}

void Storage::beginChange()
{
    m_change.clear();
    t_changing = this;
}

void Storage::write(SqlText sql, std::initializer_list<SqlValue> values)
{
    if (!isOpen())
        return;
    if (t_changing != this)
        throw std::logic_error(std::string("a write outside a change (calls that only read must not write): ") + sql.text());
    m_change.writes.push_back(Write { sql, static_cast<std::uint32_t>(m_change.values.size()), static_cast<std::uint32_t>(values.size()) });
    m_change.values.insert(m_change.values.end(), values.begin(), values.end());
}

std::uint64_t Storage::endChange()
{
    t_changing = nullptr;
    if (m_change.writes.empty() || !isOpen())
        return 0;
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(m_queueMutex);
        ticket = m_nextTicket++;
        m_change.ticket = ticket;
        m_queue.push_back(std::move(m_change));
        m_change = Unit {};
    }
    // Woken with the queue let go, so that the committing thread does not wake only to wait for it.
    m_queued.notify_one();
    return ticket;
}

void Storage::abandonChange()
{
    t_changing = nullptr;
    m_change.clear();
}

bool Storage::failed(std::uint64_t ticket) const
{
    for (const auto& [first, last] : m_failedTickets) {
        if (ticket >= first && ticket <= last)
            return true;
    }
    return false;
}

bool Storage::waitFor(std::uint64_t ticket)
{
    std::unique_lock lock(m_queueMutex);
    sleepUntilFinished(lock, ticket);
    return m_finished >= ticket && !failed(ticket);
}

void Storage::flush()
{
    std::unique_lock lock(m_queueMutex);
    // The last ticket ended.
    sleepUntilFinished(lock, m_nextTicket - 1);
}

void Storage::sleepUntilFinished(std::unique_lock<std::mutex>& lock, std::uint64_t ticket)
{
    // The committing thread commits everything ended before it ends.
    m_done.wait(lock, [&] { return m_finished >= ticket || !isOpen(); });
}

void Storage::commitLoop()
{
    std::vector<Unit> units;
    std::unique_lock lock(m_queueMutex);
    for (;;) {
        if (m_queue.empty()) {
            if (m_closing)
                break;
            awaitChanges(lock);
            continue;
        }
        // The two vectors trade places, each keeping its room.
        units.swap(m_queue);
        // A file no longer at its path takes no more commits.
        bool failing = m_failing || m_lost;
        lock.unlock();
        Outcome outcome;
        if (!failing)
            outcome = commit(units);
        const bool committed = outcome.committed;
        const bool displaced = outcome.displaced;
        lock.lock();
        if (committed) {
            ++m_commits;
            // An episode of failing commits, if any, is over.
            m_failureSaid = false;
        } else {
            if (!failing)
                m_error = outcome.error;
            if (displaced)
                m_lost = true;
            m_failing = true;
            // Consecutive failures make one range.
            if (!m_failedTickets.empty() && m_failedTickets.back().second + 1 == units.front().ticket)
                m_failedTickets.back().second = units.back().ticket;
            else
                m_failedTickets.emplace_back(units.front().ticket, units.back().ticket);
        }
        m_finished = units.back().ticket;
        // The callers are woken with the queue let go: each takes it on waking.
        lock.unlock();
        // Said once: the commits after this one are not tried.
        if (displaced && m_tell)
            m_tell(outcome.error);
        if (!outcome.note.empty() && m_tell)
            m_tell(outcome.note);
        m_done.notify_all();
        // The log is copied into the file once it has grown, after the commit is acknowledged:
        // the changes ended meanwhile wait and go in the next commit together.
        if (committed && m_logFrames >= m_options.checkpointFrames)
            checkpoint();
        units.clear();
        lock.lock();
    }
    m_done.notify_all();
}

void Storage::awaitChanges(std::unique_lock<std::mutex>& lock)
{
    auto woken = [&] { return !m_queue.empty() || m_closing; };
    if (m_logFrames > 0 && !m_file.empty()) {
        if (m_queued.wait_for(lock, m_options.idleCheckpoint, woken))
            return;
        // Idle: the log goes into the file, once (one that fails is tried again after the next
        // commit).
        lock.unlock();
        checkpoint();
        m_logFrames = 0;
        lock.lock();
        return;
    }
    m_queued.wait(lock, woken);
}

bool Storage::checkpoint()
{
    std::lock_guard lock(m_connectionMutex);
    if (!m_connection || m_file.empty())
        return false;
    // Nothing else reads the file (it is held exclusively), so the whole log is copied and the log
    // emptied. One that fails leaves the log as it is, to be copied the next time.
    if (!truncateLog(m_connection->handle()))
        return false;
    m_logFrames = 0;
    ++m_checkpoints;
    return true;
}

int Storage::logGrew(void* storage, sqlite3*, const char*, int frames)
{
    // Called by the library after each commit, on the committing thread (the connection's lock held).
    static_cast<Storage*>(storage)->m_logFrames = frames;
    return SQLITE_OK;
}

bool Storage::isFailing()
{
    std::lock_guard lock(m_queueMutex);
    return m_failing;
}

std::string Storage::lastError()
{
    std::lock_guard lock(m_queueMutex);
    return m_error;
}

void Storage::recovered()
{
    std::lock_guard lock(m_queueMutex);
    m_failing = false;
}

std::optional<std::string> Storage::failureToSay()
{
    std::lock_guard lock(m_queueMutex);
    if (!m_failing || m_lost || m_failureSaid)
        return std::nullopt;
    m_failureSaid = true;
    return m_error;
}

void Storage::whenToSay(std::function<void(const std::string&)> tell)
{
    m_tell = std::move(tell);
}

std::optional<std::string> Storage::displacement() const
{
    if (m_file.empty() || !m_identity.known)
        return std::nullopt;
    return displacementOf(m_file, m_identity.device, m_identity.inode, "database",
        "is gone: the file or its folder was deleted or renamed");
}

std::optional<std::string> Storage::logDisplacement() const
{
    if (m_file.empty() || !m_logIdentity.known)
        return std::nullopt;
    const std::filesystem::path log = m_file.string() + "-wal";
    return displacementOf(log, m_logIdentity.device, m_logIdentity.inode, "log", "was deleted");
}

std::optional<std::string> Storage::remakeLog()
{
    sqlite3* handle = m_connection->handle();
    // Everything the log holds into the file, synced: from here on no acknowledged change lives
    // only in the log that no path reaches.
    if (!truncateLog(handle))
        return std::string("its log could not be copied into it (") + sqlite3_errmsg(handle) + ")";
    m_logFrames = 0;
    ++m_checkpoints;
    // Out of WAL mode, the library closes the log it has open and deletes what is at the log's
    // path; back into WAL mode, it opens a log at the path, made by the first transaction (an empty
    // one now, so that the path holds the log before any change is acknowledged into it).
    try {
        if (m_connection->text("PRAGMA journal_mode=DELETE") != "delete")
            return std::string("it could not be taken out of WAL mode");
        if (m_connection->text("PRAGMA journal_mode=WAL") != "wal")
            return std::string("it could not be put back in WAL mode");
        m_connection->run("BEGIN IMMEDIATE; COMMIT");
    } catch (const SqlError& error) {
        return std::string("a new log could not be made (") + error.what() + ")";
    }
    const std::filesystem::path log = m_file.string() + "-wal";
    struct stat status { };
    if (int error = statOf(log, status))
        return "a new log could not be made (" + std::generic_category().message(error) + ")";
    m_logIdentity = { static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino), true };
    return std::nullopt;
}

void Storage::setBeforeCommit(std::function<void()> hook)
{
    std::lock_guard lock(m_connectionMutex);
    m_beforeCommit = std::move(hook);
}

std::uint64_t Storage::commits()
{
    std::lock_guard lock(m_queueMutex);
    return m_commits;
}

std::uint64_t Storage::checkpoints()
{
    std::lock_guard lock(m_connectionMutex);
    return m_checkpoints;
}

SqlStatement& Storage::statement(SqlText sql)
{
    auto it = m_statements.find(sql.text());
    if (it == m_statements.end())
        it = m_statements.emplace(sql.text(), m_connection->prepare(sql)).first;
    return it->second;
}

void Storage::execute(SqlText sql)
{
    auto& prepared = statement(sql);
    try {
        prepared.run();
    } catch (...) {
        prepared.reset();
        throw;
    }
    prepared.reset();
}

Storage::Outcome Storage::commit(std::vector<Unit>& units)
{
    Outcome outcome;
    // What is said when the file is found no longer at its path.
    auto lost = [&](const std::string& problem) {
        outcome.displaced = true;
        return problem + " while the stand-in ran; changes are refused from now on (reads go on), and what was saved until now is only in the file that was open";
    };
    std::lock_guard lock(m_connectionMutex);
    if (m_beforeCommit)
        m_beforeCommit();
    try {
        execute("BEGIN");
        for (auto& unit : units) {
            for (const auto& write : unit.writes) {
                auto& prepared = statement(write.sql);
                // The unit outlives the statement's run.
                prepared.bindAllHeld(std::span<const SqlValue>(unit.values).subspan(write.first, write.count));
                try {
                    prepared.run();
                } catch (...) {
                    prepared.reset();
                    throw;
                }
                prepared.reset();
            }
        }
        // Not into a file no longer at its path: rolled back. Checked again once committed, as
        // the file may have gone meanwhile; such a commit is written, but not acknowledged.
        if (auto problem = displacement())
            throw std::runtime_error(lost(*problem));
        execute("COMMIT");
        if (auto problem = displacement()) {
            outcome.error = lost(*problem);
            return outcome;
        }
        // Committed into a log no longer at its path: acknowledged once the file holds it.
        if (auto problem = logDisplacement()) {
            if (auto failure = remakeLog()) {
                // Refused as for a file taken away: what the log held may be nowhere else.
                outcome.displaced = true;
                outcome.error = *problem + " while the stand-in ran, and the database " + m_file.string() + " could not take what it held ("
                    + *failure + "); changes are refused from now on (reads go on)";
                return outcome;
            }
            outcome.note = *problem + " while the stand-in ran: what it held is copied into the database " + m_file.string()
                + " and a new log is made; changes go on";
        }
        outcome.committed = true;
        return outcome;
    } catch (const std::exception& failure) {
        outcome.error = failure.what();
        if (!sqlite3_get_autocommit(m_connection->handle())) {
            try {
                execute("ROLLBACK");
            } catch (const std::exception&) {
                // A failed rollback leaves the transaction to the library, which has ended it.
            }
        }
        // Pages a failed transaction wrote to the log before its end are left past the log's last
        // commit, where the next start would take them for damage: the log is emptied.
        if (!m_file.empty() && truncateLog(m_connection->handle()))
            m_logFrames = 0;
        return outcome;
    }
}

} // namespace standin
