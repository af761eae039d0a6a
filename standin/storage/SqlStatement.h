#pragma once

#include "standin/storage/SqlText.h"
#include "standin/storage/SqlValue.h"

#include <cstdint>
#include <span>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace standin {

// One prepared statement of a connection (RAII: finalized with the object). Values go in only as
// bound parameters; a failure of the library throws SqlError. Used by one thread at a time.
class SqlStatement {
public:
    SqlStatement(sqlite3* connection, SqlText sql);
    ~SqlStatement();
    SqlStatement(SqlStatement&& other) noexcept;
    SqlStatement& operator=(SqlStatement&& other) noexcept;
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    // Binds parameter `index` (from 1).
    SqlStatement& bind(int index, const SqlValue& value);
    // Binds the values to parameters 1, 2, ... in turn, texts bound where they are rather than
    // copied: the values must stay as they are until reset().
    SqlStatement& bindAllHeld(std::span<const SqlValue> values);
    // The next row: true when there is one, false once the statement is done.
    bool step();
    // Runs a statement that gives no rows to its end.
    void run();
    // Makes the statement ready to run again, its parameters unbound.
    void reset();

    // Columns of the current row, from 0.
    int columnCount() const;
    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    double number(int column) const;
    std::string text(int column) const;

    const char* sql() const { return m_sql; }

private:
    // Texts copied by the library, or bound where they are.
    void bind(int index, const SqlValue& value, bool copied);
    [[noreturn]] void fail(int code) const;

    sqlite3* m_connection = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    const char* m_sql = "";
};

} // namespace standin
