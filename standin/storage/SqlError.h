#pragma once

#include <stdexcept>
#include <string>

namespace standin {

// A failure of the database library: its result code and its message.
class SqlError : public std::runtime_error {
public:
    SqlError(int code, const std::string& message)
        : std::runtime_error(message)
        , m_code(code)
    {
    }
    // The library's primary result code (SQLITE_BUSY, SQLITE_NOTADB, ...).
    int code() const { return m_code & 0xff; }

private:
    int m_code;
};

} // namespace standin
