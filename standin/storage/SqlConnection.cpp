/*
 * Owns an SQLite handle from opening to closing and runs SQL on it in two ways. run() compiles and
 * steps the statements of a text one after another, while prepare() gives an SqlStatement for
 * binding and reading, which integer() and text() use to fetch a single value.
 */
#include "standin/storage/SqlConnection.h"

#include "standin/storage/SqlError.h"

#include <sqlite3.h>

namespace standin {

SqlConnection::SqlConnection(const std::filesystem::path& file, Opening opening)
    : m_file(file)
{
    // One thread at a time uses a connection (its owner guards it), so the library's own locks
    // are not needed.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    if (opening == Opening::Create)
        flags |= SQLITE_OPEN_CREATE;
    int code = sqlite3_open_v2(file.c_str(), &m_connection, flags, nullptr);
    if (code != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed
        // here: the destructor does not run when the constructor throws.
        std::string message = m_connection ? sqlite3_errmsg(m_connection) : sqlite3_errstr(code);
        sqlite3_close(m_connection);
        m_connection = nullptr;
        throw SqlError(code, message);
    }
    sqlite3_extended_result_codes(m_connection, 1);
}

SqlConnection::~SqlConnection()
{
    // Statements are finalized by their owners first; close_v2 waits for any left.
    sqlite3_close_v2(m_connection);
}

SqlStatement SqlConnection::prepare(SqlText sql)
{
    return SqlStatement(m_connection, sql);
}

void SqlConnection::run(SqlText sql)
{
    const char* rest = sql.text();
    while (rest && *rest) {
        sqlite3_stmt* statement = nullptr;
        const char* tail = nullptr;
        // Only the first statement of `rest` is compiled; `tail` is set to where the next one
        // starts.
        int code = sqlite3_prepare_v2(m_connection, rest, -1, &statement, &tail);
        if (code != SQLITE_OK) {
            sqlite3_finalize(statement);
            throw SqlError(sqlite3_extended_errcode(m_connection), std::string(sqlite3_errmsg(m_connection)) + " (in \"" + rest + "\")");
        }
        // Blank text or a comment, as after the last ";", compiles to no statement and is passed
        // over.
        if (statement) {
            do {
                code = sqlite3_step(statement);
            } while (code == SQLITE_ROW);
            // Message and code are taken before the statement is finalized and before another call
            // can replace them.
            std::string message = code == SQLITE_DONE ? std::string() : sqlite3_errmsg(m_connection);
            int extended = sqlite3_extended_errcode(m_connection);
            sqlite3_finalize(statement);
            if (code != SQLITE_DONE)
                throw SqlError(extended, message + " (in \"" + std::string(rest, static_cast<std::size_t>(tail - rest)) + "\")");
        }
        rest = tail;
    }
}

std::int64_t SqlConnection::integer(SqlText sql)
{
    auto statement = prepare(sql);
    // A NULL in the column reads as 0 too, so the result does not tell it from a missing row.
    return statement.step() ? statement.integer(0) : 0;
}

std::string SqlConnection::text(SqlText sql)
{
    auto statement = prepare(sql);
    return statement.step() ? statement.text(0) : std::string();
}

void SqlConnection::setBusyTimeout(int milliseconds)
{
    sqlite3_busy_timeout(m_connection, milliseconds);
}

void SqlConnection::setCheckpointOnClose(bool checkpoint)
{
    // The library's option switches the checkpoint off, hence the inverted value.
    sqlite3_db_config(m_connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, checkpoint ? 0 : 1, nullptr);
}

} // namespace standin
