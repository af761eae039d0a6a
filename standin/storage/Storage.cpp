#include "standin/storage/Storage.h"

#include "standin/storage/SqlError.h"

#include <sqlite3.h>

#include <stdexcept>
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

} // namespace

Storage::Storage() = default;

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
            empty = true;
        } else {
            std::error_code error;
            auto status = std::filesystem::status(file, error);
            bool exists = !error && std::filesystem::exists(status);
            if (exists && !std::filesystem::is_regular_file(status))
                throw std::runtime_error("it is not a regular file");
            auto connection = std::make_unique<SqlConnection>(file, exists ? SqlConnection::Opening::Existing : SqlConnection::Opening::Create);
            // Until the file is known to be a sound database of the stand-in, closing must not
            // write the log into it.
            connection->setCheckpointOnClose(false);
            connection->setBusyTimeout(BusyTimeoutMilliseconds);
            // Held by this process alone (no shared-memory index either).
            connection->run("PRAGMA locking_mode=EXCLUSIVE");
            std::int64_t tables = connection->integer("SELECT count(*) FROM sqlite_schema");
            std::int64_t application = connection->integer("PRAGMA application_id");
            std::int64_t version = connection->integer("PRAGMA user_version");
            empty = tables == 0 && application == 0 && version == 0;
            if (!empty) {
                if (application != ApplicationId)
                    throw std::runtime_error("it is not a database of the stand-in");
                if (version > Version)
                    throw std::runtime_error("it was written by a newer stand-in (its version " + std::to_string(version) + ", this one reads "
                        + std::to_string(Version) + ")");
                if (version < 1)
                    throw std::runtime_error("its version " + std::to_string(version) + " is unknown");
                std::string check = connection->text("PRAGMA quick_check");
                if (check != "ok")
                    throw std::runtime_error("it is damaged (" + check + ")");
            }
            if (connection->text("PRAGMA journal_mode") != "wal" && connection->text("PRAGMA journal_mode=WAL") != "wal")
                throw std::runtime_error("it cannot be put in WAL mode");
            // The write lock now, so that a second stand-in on the folder stops at its start.
            connection->run("BEGIN IMMEDIATE; COMMIT");
            connection->setCheckpointOnClose(true);
            m_connection = std::move(connection);
        }
        m_connection->run("PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=OFF");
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
    {
        std::lock_guard lock(m_queueMutex);
        m_closing = false;
        m_running = true;
    }
    m_writer = std::thread([this] { run(); });
    return empty;
}

void Storage::close()
{
    if (!m_writer.joinable())
        return;
    {
        std::lock_guard lock(m_queueMutex);
        m_closing = true;
    }
    m_queued.notify_all();
    m_writer.join();
    {
        std::lock_guard lock(m_queueMutex);
        m_running = false;
    }
    m_done.notify_all();
    std::lock_guard lock(m_connectionMutex);
    m_statements.clear();
    m_connection.reset();
}

void Storage::read(const std::function<void(SqlConnection&)>& work)
{
    std::lock_guard lock(m_connectionMutex);
    if (m_connection)
        work(*m_connection);
}

void Storage::beginChange()
{
    m_change = Unit {};
    t_changing = this;
}

void Storage::write(SqlText sql, std::initializer_list<SqlValue> values)
{
    if (!isOpen())
        return;
    if (t_changing != this)
        throw std::logic_error(std::string("a write outside a change (calls that only read must not write): ") + sql.text());
    m_change.writes.push_back(Write { sql, std::vector<SqlValue>(values) });
}

std::uint64_t Storage::endChange()
{
    t_changing = nullptr;
    if (m_change.writes.empty() || !isOpen())
        return 0;
    std::lock_guard lock(m_queueMutex);
    m_change.ticket = m_nextTicket++;
    m_ended = m_change.ticket;
    m_queue.push_back(std::move(m_change));
    m_change = Unit {};
    m_queued.notify_one();
    return m_ended;
}

void Storage::abandonChange()
{
    t_changing = nullptr;
    m_change = Unit {};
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
    m_done.wait(lock, [&] { return m_finished >= ticket || !m_running; });
    return m_finished >= ticket && !failed(ticket);
}

void Storage::flush()
{
    std::unique_lock lock(m_queueMutex);
    std::uint64_t ended = m_ended;
    m_done.wait(lock, [&] { return m_finished >= ended || !m_running; });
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

std::uint64_t Storage::commits()
{
    std::lock_guard lock(m_queueMutex);
    return m_commits;
}

void Storage::run()
{
    std::unique_lock lock(m_queueMutex);
    for (;;) {
        m_queued.wait(lock, [&] { return !m_queue.empty() || m_closing; });
        if (m_queue.empty())
            return;
        std::vector<Unit> units = std::move(m_queue);
        m_queue.clear();
        bool failing = m_failing;
        lock.unlock();
        std::string error;
        bool committed = !failing && commit(units, error);
        lock.lock();
        if (committed) {
            ++m_commits;
        } else {
            if (!failing)
                m_error = error;
            m_failing = true;
            // Consecutive failures make one range.
            if (!m_failedTickets.empty() && m_failedTickets.back().second + 1 == units.front().ticket)
                m_failedTickets.back().second = units.back().ticket;
            else
                m_failedTickets.emplace_back(units.front().ticket, units.back().ticket);
        }
        m_finished = units.back().ticket;
        m_done.notify_all();
    }
}

SqlStatement& Storage::statement(SqlText sql)
{
    std::string_view key(sql.text());
    auto it = m_statements.find(key);
    if (it == m_statements.end())
        it = m_statements.emplace(key, m_connection->prepare(sql)).first;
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

bool Storage::commit(std::vector<Unit>& units, std::string& error)
{
    std::lock_guard lock(m_connectionMutex);
    if (m_beforeCommit)
        m_beforeCommit();
    try {
        execute("BEGIN");
        for (auto& unit : units) {
            for (auto& write : unit.writes) {
                auto& prepared = statement(write.sql);
                prepared.bindAll(write.values);
                try {
                    prepared.run();
                } catch (...) {
                    prepared.reset();
                    throw;
                }
                prepared.reset();
            }
        }
        execute("COMMIT");
        return true;
    } catch (const std::exception& failure) {
        error = failure.what();
        if (!sqlite3_get_autocommit(m_connection->handle())) {
            try {
                execute("ROLLBACK");
            } catch (const std::exception&) {
                // A failed rollback leaves the transaction to the library, which has ended it.
            }
        }
        return false;
    }
}

} // namespace standin
