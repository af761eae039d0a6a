/*
 * Expands printf-style formats at run time from arguments that carry their own type. The scan goes
 * left to right and splits each conversion into position, flags, width and precision. Numbers are
 * then converted to the one type their conversion letter calls for and handed to snprintf with a
 * rebuilt specification, so a letter that does not match its argument converts the value instead
 * of misreading it. Text and characters are laid out here without snprintf. A conversion whose
 * argument is missing adds nothing, not even padding.
 */
#include "kit/base/Format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

namespace kit {

// Gives the fewest digits that read back as the same double, whatever the C locale: 0.1 gives
// "0.1". The longest such text is well under 64 characters, so the result of to_chars needs no
// check.
std::string shortestDecimal(double v)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

namespace {

// The widest width or precision a format may ask for; larger ones are cut to it.
constexpr size_t MaxFieldWidth = 4096;

// A double as an integer, the fraction dropped: NaN is 0, values past the range saturate.
long long saturatedSigned(double d)
{
    // NaN must be caught before the casts: it fails both range comparisons below, and casting it
    // to an integer is undefined.
    if (std::isnan(d))
        return 0;
    // 2^63 is exactly representable; anything at or past it saturates.
    if (d >= 9223372036854775808.0)
        return std::numeric_limits<long long>::max();
    if (d <= -9223372036854775808.0)
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(d);
}

// Text is read as its leading decimal number, so "12abc" gives 12 and "abc" gives 0. An unsigned
// value past the signed range wraps to a negative one.
long long asSigned(const FormatArg::Value& v)
{
    if (auto* i = std::get_if<long long>(&v))
        return *i;
    if (auto* u = std::get_if<unsigned long long>(&v))
        return static_cast<long long>(*u);
    if (auto* d = std::get_if<double>(&v))
        return saturatedSigned(*d);
    const auto& s = std::get<std::string>(v);
    return std::strtoll(s.c_str(), nullptr, 10);
}

unsigned long long asUnsigned(const FormatArg::Value& v)
{
    if (auto* u = std::get_if<unsigned long long>(&v))
        return *u;
    // NaN fails the comparison and goes on to asSigned, which makes it 0. A negative double also
    // goes that way: -1.5 becomes -1, then 2^64 - 1.
    if (auto* d = std::get_if<double>(&v); d && *d >= 0) {
        // 2^64 is exactly representable; anything at or past it saturates.
        if (*d >= 18446744073709551616.0)
            return std::numeric_limits<unsigned long long>::max();
        return static_cast<unsigned long long>(*d);
    }
    // Negative numbers wrap as printf shows them.
    return static_cast<unsigned long long>(asSigned(v));
}

// A run of decimal digits as a number, saturating instead of overflowing.
size_t digitsValue(std::string_view digits)
{
    size_t value = 0;
    for (char c : digits) {
        // Up to this limit, value * 10 + 9 still fits in size_t, so the step below cannot
        // overflow.
        if (value > (std::numeric_limits<size_t>::max() - 9) / 10)
            return std::numeric_limits<size_t>::max();
        value = value * 10 + static_cast<size_t>(c - '0');
    }
    return value;
}

bool isKnownConversion(char c)
{
    return std::string_view("@sdiDuUxXoOfFeEgGaAc").find(c) != std::string_view::npos;
}

double asDouble(const FormatArg::Value& v)
{
    if (auto* d = std::get_if<double>(&v))
        return *d;
    if (auto* i = std::get_if<long long>(&v))
        return static_cast<double>(*i);
    if (auto* u = std::get_if<unsigned long long>(&v))
        return static_cast<double>(*u);
    const auto& s = std::get<std::string>(v);
    double d = 0;
    // When the text does not start with a number, d keeps its 0. Unlike strtoll in asSigned,
    // from_chars takes no leading space or plus sign.
    std::from_chars(s.data(), s.data() + s.size(), d);
    return d;
}

std::string asText(const FormatArg::Value& v)
{
    if (auto* s = std::get_if<std::string>(&v))
        return *s;
    if (auto* i = std::get_if<long long>(&v))
        return std::to_string(*i);
    if (auto* u = std::get_if<unsigned long long>(&v))
        return std::to_string(*u);
    return shortestDecimal(std::get<double>(v));
}

// Counts UTF-8 code points, for the width of text conversions.
size_t codePoints(const std::string& s)
{
    // Continuation bytes have the form 10xxxxxx and are skipped, so a two-byte "é" counts as 1.
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

// The specification must name exactly the type T, since snprintf cannot check it: callers pair
// "ll" conversions with long long values and the floating ones with double.
template<typename T>
std::string printfOne(const std::string& spec, T value)
{
    char small[128];
    int n = std::snprintf(small, sizeof small, spec.c_str(), value);
    if (n < 0)
        return {};
    // snprintf returns the full length even when it had to cut the text. Only a result of 128
    // characters or more needs the second pass, whose buffer has one more byte for the terminator.
    if (static_cast<size_t>(n) < sizeof small)
        return std::string(small, n);
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), spec.c_str(), value);
    big.resize(n);
    return big;
}

}

std::string format(std::string_view fmt, std::initializer_list<FormatArg> args)
{
    return format(fmt, std::vector<FormatArg>(args));
}

std::string format(std::string_view fmt, const std::vector<FormatArg>& args)
{
    std::string out;
    out.reserve(fmt.size() + 16);
    size_t nextArg = 0;
    size_t i = 0;
    while (i < fmt.size()) {
        char c = fmt[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        // Remembers where the conversion began, so that an unknown or unfinished one can be copied
        // out whole.
        size_t start = i++;
        if (i < fmt.size() && fmt[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // Optional position "N$".
        std::optional<size_t> position;
        {
            // Looks ahead without moving i, because the digits may be flags and a width instead.
            // In "%05d" no '$' follows "05", so i stays and the '0' is read again as a flag, then
            // 5 as the width.
            size_t j = i;
            while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9')
                ++j;
            size_t num = digitsValue(fmt.substr(i, j - i));
            if (j > i && j < fmt.size() && fmt[j] == '$' && num > 0) {
                position = num - 1; // past the list when it is: checked below, never wrapped
                i = j + 1;
            }
        }
        std::string flags;
        while (i < fmt.size() && std::string_view("-+ 0#'").find(fmt[i]) != std::string_view::npos) {
            if (fmt[i] != '\'') // the grouping flag is accepted and ignored
                flags += fmt[i];
            ++i;
        }
        size_t widthStart = i;
        while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9')
            ++i;
        std::optional<size_t> widthValue;
        if (i > widthStart)
            widthValue = std::min(digitsValue(fmt.substr(widthStart, i - widthStart)), MaxFieldWidth);
        size_t precisionValue = 0;
        bool hasPrecision = false;
        // A point without digits means precision 0, as in printf: "%.f" of 2.7 gives "3".
        if (i < fmt.size() && fmt[i] == '.') {
            hasPrecision = true;
            size_t precisionStart = ++i;
            while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9')
                ++i;
            precisionValue = std::min(digitsValue(fmt.substr(precisionStart, i - precisionStart)), MaxFieldWidth);
        }
        // Length letters are dropped: the values are already widened, and the integer cases add
        // their own "ll".
        while (i < fmt.size() && std::string_view("hlqLzjt").find(fmt[i]) != std::string_view::npos)
            ++i;
        // The format ended inside a conversion, so its text is kept: "50%" stays "50%".
        if (i >= fmt.size()) {
            out.append(fmt.substr(start));
            break;
        }
        char conv = fmt[i++];
        if (!isKnownConversion(conv)) {
            // Not a conversion we know: keep the text as written, and use no argument.
            out.append(fmt.substr(start, i - start));
            continue;
        }
        // A position does not move the running index: in "%2$s %s" the second conversion takes the
        // first argument.
        size_t index = position ? *position : nextArg++;
        // Gives the reference below something to bind to when the argument is missing; the cases
        // test missing before they use it.
        const FormatArg::Value empty = std::string();
        const FormatArg::Value& arg = index < args.size() ? args[index].value() : empty;
        bool missing = index >= args.size();
        // Rebuilt from the parsed parts, without position or length letters: "%1$-8.3qd" becomes
        // "%-8.3", and the case below adds "lld".
        std::string spec = "%" + flags + (widthValue ? std::to_string(*widthValue) : std::string())
            + (hasPrecision ? "." + std::to_string(precisionValue) : std::string());
        switch (conv) {
        case '@':
        case 's': {
            if (missing)
                break;
            std::string text = asText(arg);
            if (hasPrecision && text.size() > precisionValue)
                text.resize(precisionValue);
            size_t w = widthValue.value_or(0);
            size_t len = codePoints(text);
            // The width counts code points, not bytes, so "é" under "%5s" gets four spaces.
            // Padding is always spaces, on the right with the '-' flag.
            if (len < w) {
                std::string pad(w - len, ' ');
                text = flags.find('-') != std::string::npos ? text + pad : pad + text;
            }
            out += text;
            break;
        }
        case 'd':
        case 'i':
        case 'D':
            if (!missing)
                out += printfOne(spec + "lld", asSigned(arg));
            break;
        case 'u':
        case 'U':
        case 'x':
        case 'X':
        case 'o':
        case 'O':
            if (!missing)
                out += printfOne(spec + "ll" + std::string(1, static_cast<char>(std::tolower(conv))), asUnsigned(arg));
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            // Integers and text work here too: the integer 3 under "%.1f" gives "3.0".
            if (!missing)
                out += printfOne(spec + std::string(1, conv), asDouble(arg));
            break;
        case 'c':
            if (!missing) {
                // A number is taken as a character code, so 65 gives "A"; an empty text adds
                // nothing. Width and flags have no effect here.
                if (auto* s = std::get_if<std::string>(&arg))
                    out += s->substr(0, 1);
                else
                    out += static_cast<char>(asSigned(arg));
            }
            break;
        default:
            break;
        }
    }
    return out;
}

}
