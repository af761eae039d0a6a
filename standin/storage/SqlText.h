#pragma once

namespace standin {

// The text of one SQL statement, known when the program is compiled: the constructor runs only at
// compile time, so no text made at run time (from a request, a file or the user) can become SQL.
// Values always go in as bound parameters (SqlValue).
class SqlText {
public:
    consteval SqlText(const char* text)
        : m_text(text)
    {
    }
    const char* text() const { return m_text; }

private:
    const char* m_text;
};

} // namespace standin
