/*
 * Carries one prepared statement through its rounds: bind values, step() to each row, read its
 * columns, then reset() before binding again, as SQLite refuses new values on a statement that is
 * still under way. The statement is owned and finalized here, while the connection is only
 * borrowed and must outlive it. Failures go through fail(), which adds the SQL to the library's
 * message.
 */
#include "standin/storage/SqlStatement.h"

#include "standin/storage/SqlError.h"

#include <sqlite3.h>

#include <utility>

namespace standin {

SqlStatement::SqlStatement(sqlite3* connection, SqlText sql)
    : m_connection(connection)
    , m_sql(sql.text())
{
    // The flag tells SQLite that the statement will be kept and reused. With no tail asked for,
    // anything after the first statement in the text is ignored.
    int code = sqlite3_prepare_v3(connection, m_sql, -1, SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr);
    if (code != SQLITE_OK) {
        // The destructor does not run when the constructor throws, so cleaning up is done here.
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        fail(code);
    }
}

SqlStatement::~SqlStatement()
{
    sqlite3_finalize(m_statement);
}

// The source is left with a null statement, which its destructor can finalize without effect.
SqlStatement::SqlStatement(SqlStatement&& other) noexcept
    : m_connection(std::exchange(other.m_connection, nullptr))
    , m_statement(std::exchange(other.m_statement, nullptr))
    , m_sql(other.m_sql)
{
}

SqlStatement& SqlStatement::operator=(SqlStatement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_statement);
        m_connection = std::exchange(other.m_connection, nullptr);
        m_statement = std::exchange(other.m_statement, nullptr);
        m_sql = other.m_sql;
    }
    return *this;
}

void SqlStatement::fail(int code) const
{
    std::string message = m_connection ? sqlite3_errmsg(m_connection) : sqlite3_errstr(code);
    // Code and message describe the connection's latest failure, so this must be called before
    // other work on that connection.
    throw SqlError(m_connection ? sqlite3_extended_errcode(m_connection) : code, message + " (in \"" + m_sql + "\")");
}

SqlStatement& SqlStatement::bind(int index, const SqlValue& value)
{
    bind(index, value, true);
    return *this;
}

void SqlStatement::bind(int index, const SqlValue& value, bool copied)
{
    int code = SQLITE_OK;
    const auto& held = value.value();
    if (std::holds_alternative<std::nullptr_t>(held))
        code = sqlite3_bind_null(m_statement, index);
    else if (const auto* whole = std::get_if<std::int64_t>(&held))
        code = sqlite3_bind_int64(m_statement, index, *whole);
    else if (const auto* number = std::get_if<double>(&held))
        code = sqlite3_bind_double(m_statement, index, *number);
    else if (const auto* text = std::get_if<std::string>(&held))
        code = sqlite3_bind_text64(m_statement, index, text->data(), text->size(), copied ? SQLITE_TRANSIENT : SQLITE_STATIC, SQLITE_UTF8);
    if (code != SQLITE_OK)
        fail(code);
}

SqlStatement& SqlStatement::bindAllHeld(std::span<const SqlValue> values)
{
    // SQLite numbers parameters from 1. Texts are not copied here, so the values must stay alive
    // and unchanged until they are rebound or cleared by reset().
    int index = 1;
    for (const auto& value : values)
        bind(index++, value, false);
    return *this;
}

bool SqlStatement::step()
{
    int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    // The statement stays usable after a reset.
    sqlite3_reset(m_statement);
    fail(code);
}

void SqlStatement::run()
{
    while (step()) { }
}

void SqlStatement::reset()
{
    sqlite3_reset(m_statement);
    // Resetting alone keeps the bound values; clearing makes them NULL and lets go of texts held
    // by pointer.
    sqlite3_clear_bindings(m_statement);
}

int SqlStatement::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

bool SqlStatement::isNull(int column) const
{
    // Ask this before reading the column, since SQLite leaves the type undefined after a
    // conversion.
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

std::int64_t SqlStatement::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

double SqlStatement::number(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

std::string SqlStatement::text(int column) const
{
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    // The length is asked for after the text, because the conversion to UTF-8 can change it. Using
    // it keeps zero bytes inside the text.
    int length = sqlite3_column_bytes(m_statement, column);
    return bytes ? std::string(bytes, static_cast<std::size_t>(length)) : std::string();
}

} // namespace standin
