#pragma once

#include "standin/storage/SqlStatement.h"
#include "standin/storage/SqlText.h"

#include <cstdint>
#include <filesystem>
#include <string>

struct sqlite3;

namespace standin {

// One connection to an SQLite database (RAII: closed with the object). Statements are prepared
// from constant text only (SqlText) and take their values as bound parameters; a failure of the
// library throws SqlError. Used by one thread at a time.
class SqlConnection {
public:
    enum class Opening {
        Existing, // the file must be there
        Create, // made when missing
    };
    // Opens `file`; the name ":memory:" is a database in memory that ends with the connection.
    SqlConnection(const std::filesystem::path& file, Opening opening);
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    SqlStatement prepare(SqlText sql);
    // Runs one or more statements (separated by ";") that give no rows: the schema, settings.
    void run(SqlText sql);
    // The first column of the first row of a query (0 when it gives no row).
    std::int64_t integer(SqlText sql);
    std::string text(SqlText sql);

    // How long a statement waits for another process's lock before it fails with SQLITE_BUSY.
    void setBusyTimeout(int milliseconds);
    // Whether closing the connection copies the write-ahead log into the file (off for a file
    // that must stay as it is).
    void setCheckpointOnClose(bool checkpoint);

    const std::filesystem::path& file() const { return m_file; }
    sqlite3* handle() const { return m_connection; }

private:
    std::filesystem::path m_file;
    sqlite3* m_connection = nullptr;
};

} // namespace standin
