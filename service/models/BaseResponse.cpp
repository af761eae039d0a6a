#include "service/models/BaseResponse.h"

#include "service/models/ModelDescription.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <ostream>
#include <typeinfo>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

size_t skipBlanks(std::string_view text, size_t at = 0)
{
    while (at < text.size() && isBlank(text[at]))
        ++at;
    return at;
}

long long leadingInteger(std::string_view text)
{
    size_t at = skipBlanks(text);
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    // Accumulated as a negative number so that the most negative value fits.
    long long value = 0;
    constexpr long long lowest = std::numeric_limits<long long>::min();
    for (; at < text.size() && isDigit(text[at]); ++at) {
        int digit = text[at] - '0';
        if (value < (lowest + digit) / 10)
            return negative ? lowest : std::numeric_limits<long long>::max();
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    return value == lowest ? std::numeric_limits<long long>::max() : -value;
}

// The longest "[sign] digits [. digits] [e [sign] digits]" after leading blanks (at least one digit
// in the mantissa); empty when there is none.
std::string leadingDecimal(std::string_view text)
{
    size_t at = skipBlanks(text);
    size_t start = at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    size_t digits = 0;
    while (at < text.size() && isDigit(text[at]))
        ++at, ++digits;
    if (at < text.size() && text[at] == '.') {
        size_t afterPoint = at + 1;
        while (afterPoint < text.size() && isDigit(text[afterPoint]))
            ++afterPoint, ++digits;
        at = afterPoint;
    }
    if (!digits)
        return {};
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        if (exponent < text.size() && isDigit(text[exponent])) {
            while (exponent < text.size() && isDigit(text[exponent]))
                ++exponent;
            at = exponent;
        }
    }
    return std::string(text.substr(start, at - start));
}

// Decimal text is always read with "." as the point, whatever the process locale says.
locale_t cLocale()
{
    static locale_t locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

double decimalAsDouble(std::string_view text)
{
    auto number = leadingDecimal(text);
    return number.empty() ? 0.0 : strtod_l(number.c_str(), nullptr, cLocale());
}

float decimalAsFloat(std::string_view text)
{
    auto number = leadingDecimal(text);
    return number.empty() ? 0.0f : strtof_l(number.c_str(), nullptr, cLocale());
}

long long truncated(double value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 is exactly representable; anything at or past it saturates.
    if (value >= 9223372036854775808.0)
        return std::numeric_limits<long long>::max();
    if (value <= -9223372036854775808.0)
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(value);
}

std::optional<kit::Date> startOfDayFromText(std::string_view text)
{
    if (text.size() != 8)
        return std::nullopt;
    for (char c : text) {
        if (!isDigit(c))
            return std::nullopt;
    }
    auto number = [&](size_t from, size_t count) {
        long value = 0;
        for (size_t i = from; i < from + count; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    long year = number(0, 4), month = number(4, 2), day = number(6, 2);
    if (month < 1 || month > 12 || day < 1)
        return std::nullopt;
    auto calendar = kit::Calendar::current();
    auto firstOfMonth = calendar.date({ .year = year, .month = month, .day = 1 });
    if (!firstOfMonth || day > calendar.daysInMonth(*firstOfMonth))
        return std::nullopt;
    return calendar.date({ .year = year, .month = month, .day = day });
}

}

std::string BaseResponse::description() const
{
    ModelDescription description(*this);
    describe(description);
    return description.finish();
}

bool BaseResponse::operator==(const BaseResponse& other) const
{
    return this == &other || (typeid(*this) == typeid(other) && description() == other.description());
}

std::ostream& operator<<(std::ostream& stream, const BaseResponse& model)
{
    return stream << model.description();
}

bool BaseResponse::isDictionary(const kit::Json* value)
{
    return value && value->is_object();
}

const kit::Json* BaseResponse::find(const kit::Json& dictionary, std::string_view key)
{
    if (!dictionary.is_object())
        return nullptr;
    auto it = dictionary.find(key);
    if (it == dictionary.end() || it->is_null())
        return nullptr;
    return &*it;
}

bool BaseResponse::isArray(const kit::Json& value)
{
    return value.is_array();
}

size_t BaseResponse::arraySize(const kit::Json& value)
{
    return value.size();
}

const kit::Json* BaseResponse::arrayElement(const kit::Json& value, size_t index)
{
    return &value[index];
}

std::optional<std::string> BaseResponse::textValue(const kit::Json& value)
{
    if (value.is_string())
        return value.get_ref<const std::string&>();
    if (value.is_boolean())
        return std::string(value.get<bool>() ? "1" : "0");
    if (value.is_number_float()) {
        // A whole number that came as a double (a JSON value not read by kit::parseJson) prints as
        // the integer it is, while the double holds it exactly (below 2^53).
        double number = value.get<double>();
        if (std::trunc(number) == number && std::fabs(number) < 9007199254740992.0)
            return std::to_string(static_cast<long long>(number));
    }
    if (value.is_number())
        return value.dump();
    return std::nullopt;
}

std::optional<long long> BaseResponse::integerValue(const kit::Json& value)
{
    if (value.is_number_unsigned()) {
        auto number = value.get<unsigned long long>();
        if (number > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
            return std::numeric_limits<long long>::max();
        return static_cast<long long>(number);
    }
    if (value.is_number_integer())
        return value.get<long long>();
    if (value.is_number_float())
        return truncated(value.get<double>());
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    if (value.is_string())
        return leadingInteger(value.get_ref<const std::string&>());
    return std::nullopt;
}

std::optional<bool> BaseResponse::flagValue(const kit::Json& value)
{
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number_float())
        return value.get<double>() != 0;
    if (value.is_number())
        return value.get<long long>() != 0;
    if (!value.is_string())
        return std::nullopt;
    std::string_view text = value.get_ref<const std::string&>();
    size_t at = skipBlanks(text);
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    while (at < text.size() && text[at] == '0')
        ++at;
    if (at == text.size())
        return false;
    char c = text[at];
    return (c >= '1' && c <= '9') || c == 'Y' || c == 'y' || c == 'T' || c == 't';
}

std::optional<double> BaseResponse::singleValue(const kit::Json& value)
{
    if (value.is_number_unsigned())
        return static_cast<double>(static_cast<float>(value.get<unsigned long long>()));
    if (value.is_number_integer())
        return static_cast<double>(static_cast<float>(value.get<long long>()));
    if (value.is_number_float())
        return static_cast<double>(static_cast<float>(value.get<double>()));
    if (value.is_boolean())
        return value.get<bool>() ? 1.0 : 0.0;
    if (value.is_string())
        return static_cast<double>(decimalAsFloat(value.get_ref<const std::string&>()));
    return std::nullopt;
}

float BaseResponse::singleFromText(std::string_view text)
{
    return decimalAsFloat(text);
}

std::optional<double> BaseResponse::doubleValue(const kit::Json& value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_boolean())
        return value.get<bool>() ? 1.0 : 0.0;
    if (value.is_string())
        return decimalAsDouble(value.get_ref<const std::string&>());
    return std::nullopt;
}

std::optional<kit::Date> BaseResponse::timeValue(const kit::Json& value, TimeShift shift)
{
    auto seconds = doubleValue(value);
    if (!seconds)
        return std::nullopt;
    return kit::Date::fromSeconds(*seconds - (shift == TimeShift::EightHoursBack ? eightHours : 0));
}

std::optional<kit::Date> BaseResponse::dayValue(const kit::Json& value)
{
    if (!value.is_string())
        return std::nullopt;
    return startOfDayFromText(value.get_ref<const std::string&>());
}

void BaseResponse::readText(const kit::Json& dictionary, std::string_view key, std::optional<std::string>& field)
{
    if (auto* value = find(dictionary, key)) {
        if (auto text = textValue(*value))
            field = std::move(text);
    }
}

void BaseResponse::readFlag(const kit::Json& dictionary, std::string_view key, bool& field)
{
    if (auto* value = find(dictionary, key)) {
        if (auto flag = flagValue(*value))
            field = *flag;
    }
}

void BaseResponse::readSingle(const kit::Json& dictionary, std::string_view key, double& field)
{
    if (auto* value = find(dictionary, key)) {
        if (auto number = singleValue(*value))
            field = *number;
    }
}

void BaseResponse::readSingle(const kit::Json& dictionary, std::string_view key, float& field)
{
    if (auto* value = find(dictionary, key)) {
        if (auto number = singleValue(*value))
            field = static_cast<float>(*number);
    }
}

void BaseResponse::readDouble(const kit::Json& dictionary, std::string_view key, double& field)
{
    if (auto* value = find(dictionary, key)) {
        if (auto number = doubleValue(*value))
            field = *number;
    }
}

void BaseResponse::readTime(const kit::Json& dictionary, std::string_view key, std::optional<kit::Date>& field, TimeShift shift)
{
    if (auto* value = find(dictionary, key)) {
        if (auto time = timeValue(*value, shift))
            field = time;
    }
}

void BaseResponse::readDay(const kit::Json& dictionary, std::string_view key, std::optional<kit::Date>& field)
{
    if (auto* value = find(dictionary, key)) {
        if (auto day = dayValue(*value))
            field = day;
    }
}
