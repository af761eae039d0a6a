/*
 * Turns the values of a JSON answer into model fields, accepting numbers sent as text and numbers
 * wanted as text. A key reader looks its key up through find(), which uses the MemberIndex open on
 * this thread if it covers that very dictionary and otherwise asks the object itself. The value
 * found goes through one of the typed readings, and the field is assigned only when that reading
 * yields something. The parsers at the top take the leading part of a text that fits and ignore
 * the rest. Printing and comparing models both rest on description().
 */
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

// A fixed ASCII set, so the result depends neither on the process locale nor on the sign of char
// for bytes of UTF-8 text.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Returns text.size() when only blanks are left, so callers check the position before they index
// with it.
size_t skipBlanks(std::string_view text, size_t at = 0)
{
    while (at < text.size() && isBlank(text[at]))
        ++at;
    return at;
}

// Reads an optional sign and the digits after it, stopping at the first other character: "12abc"
// gives 12, and "-" or "abc" gives 0. For "42" the value runs 0, -4, -42 and is negated at the
// end.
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
        // Tested before the multiplication, since signed overflow is undefined. With the value at
        // -922337203685477580 a further digit 8 still fits and gives exactly the lowest number,
        // while a 9 saturates.
        if (value < (lowest + digit) / 10)
            return negative ? lowest : std::numeric_limits<long long>::max();
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    // The lowest value has no positive counterpart, so "9223372036854775808" without a minus sign
    // ends at the maximum instead of overflowing in the negation.
    return value == lowest ? std::numeric_limits<long long>::max() : -value;
}

// The longest "[sign] digits [. digits] [e [sign] digits]" after leading blanks (at least one digit
// in the mantissa); empty when there is none.
std::string leadingDecimal(std::string_view text)
{
    // Cutting the number out first keeps strtod_l and strtof_l from seeing forms they would accept
    // themselves, such as "inf", "nan" or hexadecimal: of "0x1A" only "0" is passed on.
    size_t at = skipBlanks(text);
    size_t start = at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    size_t digits = 0;
    while (at < text.size() && isDigit(text[at]))
        ++at, ++digits;
    // Digits on both sides of the point go into one count, so ".5" and "5." are accepted while a
    // lone "." is not.
    if (at < text.size() && text[at] == '.') {
        size_t afterPoint = at + 1;
        while (afterPoint < text.size() && isDigit(text[afterPoint]))
            ++afterPoint, ++digits;
        at = afterPoint;
    }
    if (!digits)
        return {};
    // The exponent is taken only when a digit follows it; otherwise the text ends before the "e",
    // so "3e+" is read as "3".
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
    // Made once, on the first call, and kept for the life of the process; the initialization of a
    // function's static is thread-safe.
    static locale_t locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

double decimalAsDouble(std::string_view text)
{
    auto number = leadingDecimal(text);
    return number.empty() ? 0.0 : strtod_l(number.c_str(), nullptr, cLocale());
}

// Parses straight to float: going through double would round twice and could end on a neighbouring
// float.
float decimalAsFloat(std::string_view text)
{
    auto number = leadingDecimal(text);
    return number.empty() ? 0.0f : strtof_l(number.c_str(), nullptr, cLocale());
}

// Drops the fraction towards zero, so -2.7 gives -2. The checks come before the cast because
// converting NaN or a value outside the range of long long is undefined.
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

// Accepts exactly eight digits that name an existing day. "20240229" passes, "20230229" fails
// because that February has 28 days, and "2024-2-9" fails on its dashes although it has eight
// characters.
std::optional<kit::Date> startOfDayFromText(std::string_view text)
{
    if (text.size() != 8)
        return std::nullopt;
    for (char c : text) {
        if (!isDigit(c))
            return std::nullopt;
    }
    // Reads a fixed run of digits; the length and digit checks above must have passed, as it tests
    // neither.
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
    // The first of the month is made only to learn how long the month is, before the wanted day
    // itself is asked for.
    auto firstOfMonth = calendar.date({ .year = year, .month = month, .day = 1 });
    if (!firstOfMonth || day > calendar.daysInMonth(*firstOfMonth))
        return std::nullopt;
    return calendar.date({ .year = year, .month = month, .day = day });
}

}

// describe() is virtual, so the levels of the object's actual class add their fields before
// finish() yields the text.
std::string BaseResponse::description() const
{
    ModelDescription description(*this);
    describe(description);
    return description.finish();
}

// Compares the printed forms, so a field takes part only if some describe() adds it. The cheap
// tests for the same object and for the same class come first, because each description builds a
// whole string.
bool BaseResponse::operator==(const BaseResponse& other) const
{
    return this == &other || (typeid(*this) == typeid(other) && description() == other.description());
}

std::ostream& operator<<(std::ostream& stream, const BaseResponse& model)
{
    return stream << model.description();
}

bool BaseResponse::isDictionary(const kit::JsonValue* value)
{
    return value && value->isObject();
}

namespace {
// The innermost reading in progress; one per thread, so models decoded on different threads don't
// see each other's index.
thread_local BaseResponse::MemberIndex* currentIndex = nullptr;
}

// Puts this index in front of the one already open, which stays reachable through m_outer while a
// nested model is read. The members are not walked yet. Only a reference to the dictionary is
// kept, so the dictionary must outlive the index.
BaseResponse::MemberIndex::MemberIndex(const kit::JsonValue& dictionary)
    : m_dictionary(dictionary)
    , m_outer(currentIndex)
{
    currentIndex = this;
}

// Brings the outer reading's index back. This holds only if indexes end in the reverse order of
// their making, on the same thread, as local variables do.
BaseResponse::MemberIndex::~MemberIndex()
{
    currentIndex = m_outer;
}

// Compares addresses, not contents: a look-up in any other object, even an equal one, gets null
// and goes without the index.
BaseResponse::MemberIndex* BaseResponse::MemberIndex::current(const kit::JsonValue& dictionary)
{
    return currentIndex && &currentIndex->m_dictionary == &dictionary ? currentIndex : nullptr;
}

void BaseResponse::MemberIndex::build()
{
    int count = 0;
    for (auto member = m_dictionary.begin(), last = m_dictionary.end(); member != last; ++member) {
        // Checked before the write, so a 49th member ends the walk instead of running past
        // m_members; find() then leaves the index aside for good.
        if (count == static_cast<int>(Capacity)) {
            m_count = -2;
            return;
        }
        const std::string_view name = member.key();
        // Key bytes and values are pointed to, not copied, so the object must not change while the
        // index is in use.
        m_members[static_cast<size_t>(count++)] = { headOf(name), name.data(), name.size(), &*member };
    }
    m_count = count;
    // Up to eight members find() compares one by one and never touches m_slots, which therefore
    // stays unfilled here.
    if (count <= LinearCount)
        return;
    m_slots.fill(0);
    for (size_t position = 0; position < static_cast<size_t>(count); ++position) {
        const Member& member = m_members[position];
        const std::string_view name(member.key, member.size);
        // The last of equal keys wins, as kit::JsonValue::find has it: it takes the earlier one's slot.
        for (size_t slot = slotOf(member.head, member.size);; slot = (slot + 1) & (Slots - 1)) {
            const uint8_t held = m_slots[slot];
            // Zero is tested first, since it marks an empty slot and held - 1 would then be no
            // valid position. With at most 48 of 128 slots taken, the probing always meets an
            // empty slot or an equal key.
            if (held == 0 || sameKey(m_members[held - 1u], member.head, name)) {
                m_slots[slot] = static_cast<uint8_t>(position + 1);
                break;
            }
        }
    }
}

// The first call builds the index, later ones reuse it. Returns null for a missing key but hands
// out a JSON null as it is; BaseResponse::find() filters that.
const kit::JsonValue* BaseResponse::MemberIndex::find(std::string_view key)
{
    if (m_count == -1)
        build();
    if (m_count < 0)
        return m_dictionary.find(key);
    const uint64_t head = headOf(key);
    if (m_count <= LinearCount) {
        // The last of equal keys wins.
        for (size_t i = static_cast<size_t>(m_count); i-- > 0;) {
            if (sameKey(m_members[i], head, key))
                return m_members[i].value;
        }
        return nullptr;
    }
    for (size_t slot = slotOf(head, key.size());; slot = (slot + 1) & (Slots - 1)) {
        const uint8_t held = m_slots[slot];
        // Entries are never removed, so an empty slot on the probe path proves that the key is
        // absent.
        if (held == 0)
            return nullptr;
        const Member& member = m_members[held - 1u];
        if (sameKey(member, head, key))
            return member.value;
    }
}

// A JSON null counts as missing here, which is why the key readers leave their field alone for it.
const kit::JsonValue* BaseResponse::find(const kit::JsonValue& dictionary, std::string_view key)
{
    const kit::JsonValue* value = nullptr;
    if (auto* index = MemberIndex::current(dictionary))
        value = index->find(key);
    else
        value = dictionary.find(key);
    return value && !value->isNull() ? value : nullptr;
}

bool BaseResponse::isArray(const kit::JsonValue& value)
{
    return value.isArray();
}

std::optional<std::string> BaseResponse::textValue(const kit::JsonValue& value)
{
    switch (value.kind()) {
    case kit::JsonValue::Kind::String:
        return std::string(value.text());
    case kit::JsonValue::Kind::Boolean:
        return std::string(value.boolean() ? "1" : "0");
    case kit::JsonValue::Kind::Integer:
        return std::to_string(value.integer());
    case kit::JsonValue::Kind::Unsigned:
        return std::to_string(value.unsignedInteger());
    case kit::JsonValue::Kind::Double: {
        // A whole number that came as a double (a JSON value not read by kit::parseJson) prints as
        // the integer it is, while the double holds it exactly (below 2^53); others as kit::Json
        // writes them.
        double number = value.number();
        // So 12.0 becomes "12" and 1.5 stays "1.5". The size test also keeps the cast within the
        // range of long long.
        if (std::trunc(number) == number && std::fabs(number) < 9007199254740992.0)
            return std::to_string(static_cast<long long>(number));
        return kit::Json(number).dump();
    }
    default:
        return std::nullopt;
    }
}

std::optional<long long> BaseResponse::integerValue(const kit::JsonValue& value)
{
    switch (value.kind()) {
    case kit::JsonValue::Kind::Unsigned: {
        auto number = value.unsignedInteger();
        // Clamped, as a plain conversion would turn a number from 2^63 up into a negative one.
        if (number > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
            return std::numeric_limits<long long>::max();
        return static_cast<long long>(number);
    }
    case kit::JsonValue::Kind::Integer:
        return value.integer();
    case kit::JsonValue::Kind::Double:
        return truncated(value.number());
    case kit::JsonValue::Kind::Boolean:
        return value.boolean() ? 1 : 0;
    case kit::JsonValue::Kind::String:
        return leadingInteger(value.text());
    default:
        return std::nullopt;
    }
}

std::optional<bool> BaseResponse::flagValue(const kit::JsonValue& value)
{
    switch (value.kind()) {
    case kit::JsonValue::Kind::Boolean:
        return value.boolean();
    case kit::JsonValue::Kind::Double:
        return value.number() != 0;
    case kit::JsonValue::Kind::Integer:
        return value.integer() != 0;
    case kit::JsonValue::Kind::Unsigned:
        // As kit::Json reads an unsigned value as a signed one.
        return static_cast<long long>(value.unsignedInteger()) != 0;
    case kit::JsonValue::Kind::String:
        // Only a text leaves the switch this way; it is judged by the characters below.
        break;
    default:
        return std::nullopt;
    }
    std::string_view text = value.text();
    size_t at = skipBlanks(text);
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    while (at < text.size() && text[at] == '0')
        ++at;
    // Nothing but blanks, a sign and zeros, or no text at all, is false. Returning here also keeps
    // the index below in range.
    if (at == text.size())
        return false;
    // One character decides: "+007" stops at 7 and is true, "no" is false. "0.5" stops at the
    // point and is false, although the number 0.5 reads as true.
    char c = text[at];
    return (c >= '1' && c <= '9') || c == 'Y' || c == 'y' || c == 'T' || c == 't';
}

std::optional<double> BaseResponse::singleValue(const kit::JsonValue& value)
{
    switch (value.kind()) {
    case kit::JsonValue::Kind::Unsigned:
        // Rounded to float and widened again, so the double carries the single-precision value:
        // 16777217 comes back as 16777216. Integers go to float directly, without a stop at
        // double.
        return static_cast<double>(static_cast<float>(value.unsignedInteger()));
    case kit::JsonValue::Kind::Integer:
        return static_cast<double>(static_cast<float>(value.integer()));
    case kit::JsonValue::Kind::Double:
        return static_cast<double>(static_cast<float>(value.number()));
    case kit::JsonValue::Kind::Boolean:
        return value.boolean() ? 1.0 : 0.0;
    case kit::JsonValue::Kind::String:
        return static_cast<double>(decimalAsFloat(value.text()));
    default:
        return std::nullopt;
    }
}

float BaseResponse::singleFromText(std::string_view text)
{
    return decimalAsFloat(text);
}

std::optional<double> BaseResponse::doubleValue(const kit::JsonValue& value)
{
    if (value.isNumber())
        return value.number();
    if (value.isBoolean())
        return value.boolean() ? 1.0 : 0.0;
    if (value.isString())
        return decimalAsDouble(value.text());
    return std::nullopt;
}

std::optional<kit::Date> BaseResponse::timeValue(const kit::JsonValue& value, TimeShift shift)
{
    // A text without a number reads as 0 seconds and so still gives a date; none comes only from
    // kinds that have no double reading. With EightHoursBack, "28800" becomes second 0.
    auto seconds = doubleValue(value);
    if (!seconds)
        return std::nullopt;
    return kit::Date::fromSeconds(*seconds - (shift == TimeShift::EightHoursBack ? eightHours : 0));
}

std::optional<kit::Date> BaseResponse::dayValue(const kit::JsonValue& value)
{
    // A JSON number such as 20240301 is refused, although its digits would fit.
    if (!value.isString())
        return std::nullopt;
    return startOfDayFromText(value.text());
}

// The kit::Json overloads wrap the value in a document so that both inputs share one set of rules.
// The document lasts only for the call, which is enough because the readings are returned by
// value.
std::optional<std::string> BaseResponse::textValue(const kit::Json& value)
{
    auto document = kit::JsonDocument::fromJson(value);
    return textValue(document.root());
}

std::optional<long long> BaseResponse::integerValue(const kit::Json& value)
{
    auto document = kit::JsonDocument::fromJson(value);
    return integerValue(document.root());
}

std::optional<bool> BaseResponse::flagValue(const kit::Json& value)
{
    auto document = kit::JsonDocument::fromJson(value);
    return flagValue(document.root());
}

std::optional<double> BaseResponse::singleValue(const kit::Json& value)
{
    auto document = kit::JsonDocument::fromJson(value);
    return singleValue(document.root());
}

std::optional<double> BaseResponse::doubleValue(const kit::Json& value)
{
    auto document = kit::JsonDocument::fromJson(value);
    return doubleValue(document.root());
}

std::optional<kit::Date> BaseResponse::timeValue(const kit::Json& value, TimeShift shift)
{
    auto document = kit::JsonDocument::fromJson(value);
    return timeValue(document.root(), shift);
}

std::optional<kit::Date> BaseResponse::dayValue(const kit::Json& value)
{
    auto document = kit::JsonDocument::fromJson(value);
    return dayValue(document.root());
}

void BaseResponse::readText(const kit::JsonValue& dictionary, std::string_view key, std::optional<std::string>& field)
{
    if (auto* value = find(dictionary, key)) {
        if (auto text = textValue(*value))
            field = std::move(text);
    }
}

void BaseResponse::readText(const kit::JsonValue& dictionary, std::string_view key, kit::CompactFields::Builder& texts, size_t index)
{
    if (auto* value = find(dictionary, key))
        readText(*value, texts, index);
}

// A string is passed on without a temporary std::string; other kinds are first turned into text. A
// value without a text reading leaves the entry at the index as it was.
void BaseResponse::readText(const kit::JsonValue& value, kit::CompactFields::Builder& texts, size_t index)
{
    if (value.isString())
        texts.set(index, value.text());
    else if (auto text = textValue(value))
        texts.set(index, *text);
}

void BaseResponse::readFlag(const kit::JsonValue& dictionary, std::string_view key, bool& field)
{
    readFlag(find(dictionary, key), field);
}

// Takes the null that find() returns for a missing key, so callers can pass its result on
// unchecked.
void BaseResponse::readFlag(const kit::JsonValue* value, bool& field)
{
    if (!value)
        return;
    if (auto flag = flagValue(*value))
        field = *flag;
}

void BaseResponse::readSingle(const kit::JsonValue& dictionary, std::string_view key, double& field)
{
    if (auto* value = find(dictionary, key)) {
        if (auto number = singleValue(*value))
            field = *number;
    }
}

void BaseResponse::readSingle(const kit::JsonValue& dictionary, std::string_view key, float& field)
{
    if (auto* value = find(dictionary, key)) {
        // singleValue() has already rounded to single precision, so narrowing back to float loses
        // nothing.
        if (auto number = singleValue(*value))
            field = static_cast<float>(*number);
    }
}

void BaseResponse::readDouble(const kit::JsonValue& dictionary, std::string_view key, double& field)
{
    if (auto* value = find(dictionary, key)) {
        if (auto number = doubleValue(*value))
            field = *number;
    }
}

void BaseResponse::readTime(const kit::JsonValue& dictionary, std::string_view key, std::optional<kit::Date>& field, TimeShift shift)
{
    readTime(find(dictionary, key), field, shift);
}

void BaseResponse::readTime(const kit::JsonValue* value, std::optional<kit::Date>& field, TimeShift shift)
{
    if (!value)
        return;
    // The optional is assigned only when it holds a date, so an unreadable value never clears one
    // that was read earlier.
    if (auto time = timeValue(*value, shift))
        field = time;
}

void BaseResponse::readDay(const kit::JsonValue& dictionary, std::string_view key, std::optional<kit::Date>& field)
{
    if (auto* value = find(dictionary, key)) {
        // A text that names no real day leaves the field untouched, just like a missing key.
        if (auto day = dayValue(*value))
            field = day;
    }
}
