#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace kit {

// One argument of a format: text, a signed or unsigned integer, or a floating-point number.
class FormatArg {
public:
    using Value = std::variant<std::string, long long, unsigned long long, double>;

    FormatArg(std::string s)
        : m_value(std::move(s))
    {
    }
    FormatArg(std::string_view s)
        : m_value(std::string(s))
    {
    }
    FormatArg(const char* s)
        : m_value(std::string(s ? s : "(null)"))
    {
    }
    template<typename T>
    requires(std::is_integral_v<T>&& std::is_signed_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
        FormatArg(T v)
        : m_value(static_cast<long long>(v))
    {
    }
    template<typename T>
    requires(std::is_integral_v<T>&& std::is_unsigned_v<T> && !std::is_same_v<T, bool>)
        FormatArg(T v)
        : m_value(static_cast<unsigned long long>(v))
    {
    }
    FormatArg(bool v)
        : m_value(static_cast<long long>(v ? 1 : 0))
    {
    }
    FormatArg(double v)
        : m_value(v)
    {
    }
    FormatArg(float v)
        : m_value(static_cast<double>(v))
    {
    }

    const Value& value() const { return m_value; }

private:
    Value m_value;
};

// printf-style formatting with typed arguments: %@ and %s (text; numbers print as their shortest
// decimal form), %d %i %ld %lld %lu %u %x (integers), %f %.Nf %g %e (floating point), %c, %%,
// flags, width, precision and positions ("%1$@"). Text outside the conversions is copied as it is
// (full-width punctuation included). A missing argument (a position past the list included) formats
// as nothing; a conversion it does not know ("%n", "%y") is copied as written and uses no argument.
// Integer conversions of a number past the 64-bit range saturate (NaN gives 0); widths and
// precisions are cut to 4096. The format must be the app's own text: never pass text from the server
// or the user as the format.
std::string format(std::string_view fmt, std::initializer_list<FormatArg> args);
std::string format(std::string_view fmt, const std::vector<FormatArg>& args);

// The shortest decimal text that reads back as the same double ("0.5", "3", "1e+20").
std::string shortestDecimal(double);

}
