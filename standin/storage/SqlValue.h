#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace standin {

// One value bound to a parameter of a statement: null, a whole number, a number with a fraction
// or text. True and false go in as 1 and 0.
class SqlValue {
public:
    SqlValue()
        : m_value(nullptr)
    {
    }
    SqlValue(std::nullptr_t)
        : m_value(nullptr)
    {
    }
    SqlValue(bool value)
        : m_value(static_cast<std::int64_t>(value ? 1 : 0))
    {
    }
    SqlValue(int value)
        : m_value(static_cast<std::int64_t>(value))
    {
    }
    SqlValue(long value)
        : m_value(static_cast<std::int64_t>(value))
    {
    }
    SqlValue(long long value)
        : m_value(static_cast<std::int64_t>(value))
    {
    }
    SqlValue(double value)
        : m_value(value)
    {
    }
    SqlValue(std::string value)
        : m_value(std::move(value))
    {
    }
    SqlValue(std::string_view value)
        : m_value(std::string(value))
    {
    }
    SqlValue(const char* value)
        : m_value(std::string(value))
    {
    }

    const std::variant<std::nullptr_t, std::int64_t, double, std::string>& value() const { return m_value; }

private:
    std::variant<std::nullptr_t, std::int64_t, double, std::string> m_value;
};

} // namespace standin
