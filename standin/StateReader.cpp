/*
 * Reads typed values out of parsed JSON and reports the first one that does not fit by its place
 * in the document. Each reader pairs a value with its path, and stepping into a member or element
 * gives a reader with a longer path, so an error can name the spot, as in "sessions[2].token must
 * be text, not null". Readers hold a pointer to the JSON, not a copy, so the JSON must outlive
 * them.
 */
#include "standin/StateReader.h"

#include <cmath>
#include <limits>

namespace standin {

namespace {

// An index follows its parent without a dot: "sessions" and "[2]" give "sessions[2]", while "[2]"
// and "token" give "[2].token". An empty key leaves the path as it is.
std::string joined(const std::string& path, std::string_view key)
{
    if (key.empty())
        return path;
    if (key.front() == '[')
        return path + std::string(key);
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

const char* kindOf(const nlohmann::json& value)
{
    switch (value.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::object:
        return "an object";
    case nlohmann::json::value_t::array:
        return "an array";
    case nlohmann::json::value_t::string:
        return "text";
    case nlohmann::json::value_t::boolean:
        return "true or false";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return "a whole number";
    case nlohmann::json::value_t::number_float:
        return "a number with a fraction or exponent";
    default:
        return "another kind of value";
    }
}

} // namespace

// The base class is initialised first, so the message is built before the two strings are moved
// from.
StateError::StateError(std::string field, std::string problem)
    : std::runtime_error((field.empty() ? std::string("the whole file") : field) + " " + problem)
    , m_field(std::move(field))
    , m_problem(std::move(problem))
{
}

// An error raised at "[2].token" comes back under the prefix "sessions" as "sessions[2].token";
// one about the whole value takes the prefix itself.
StateError StateError::within(const std::string& prefix) const
{
    return StateError(joined(prefix, m_field), m_problem);
}

StateReader::StateReader(const nlohmann::json& value, std::string path)
    : m_value(&value)
    , m_path(std::move(path))
{
}

void StateReader::fail(const std::string& problem) const
{
    throw StateError(m_path, problem);
}

// Does not return, since fail() always throws; integer() relies on that by ending in this call.
void StateReader::wrongType(const char* expected) const
{
    fail(std::string("must be ") + expected + ", not " + kindOf(*m_value));
}

void StateReader::requireObject() const
{
    if (!m_value->is_object())
        wrongType("an object");
}

StateReader StateReader::operator[](std::string_view key) const
{
    auto found = find(key);
    if (!found)
        throw StateError(joined(m_path, key), "is missing");
    return *found;
}

std::optional<StateReader> StateReader::find(std::string_view key) const
{
    requireObject();
    auto it = m_value->find(key);
    if (it == m_value->end())
        return std::nullopt;
    return StateReader(*it, joined(m_path, key));
}

StateReader StateReader::at(std::size_t index) const
{
    if (!m_value->is_array())
        wrongType("an array");
    // Built before the range check so that the error can name the index asked for.
    std::string path = m_path + "[" + std::to_string(index) + "]";
    if (index >= m_value->size())
        throw StateError(path, "is missing");
    return StateReader((*m_value)[index], path);
}

std::int64_t StateReader::integer() const
{
    // The unsigned case comes first because is_number_integer() holds for it too, and a value
    // above 9223372036854775807 would then turn negative in the conversion.
    if (m_value->is_number_unsigned()) {
        auto value = m_value->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            fail("must be a whole number within 64 bits");
        return static_cast<std::int64_t>(value);
    }
    if (m_value->is_number_integer())
        return m_value->get<std::int64_t>();
    wrongType("a whole number");
}

int StateReader::smallInteger() const
{
    std::int64_t value = integer();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        fail("must be a whole number from " + std::to_string(std::numeric_limits<int>::min()) + " to "
            + std::to_string(std::numeric_limits<int>::max()));
    return static_cast<int>(value);
}

double StateReader::number() const
{
    if (!m_value->is_number())
        wrongType("a number");
    // Whole numbers pass as well, so 3 reads as 3.0; those beyond 2^53 may be rounded.
    auto value = m_value->get<double>();
    if (!std::isfinite(value))
        fail("must be a finite number");
    return value;
}

std::string StateReader::text() const
{
    if (!m_value->is_string())
        wrongType("text");
    return m_value->get<std::string>();
}

bool StateReader::boolean() const
{
    if (!m_value->is_boolean())
        wrongType("true or false");
    return m_value->get<bool>();
}

std::vector<StateReader> StateReader::elements() const
{
    if (!m_value->is_array())
        wrongType("an array");
    std::vector<StateReader> out;
    out.reserve(m_value->size());
    for (std::size_t i = 0; i < m_value->size(); ++i)
        out.emplace_back((*m_value)[i], m_path + "[" + std::to_string(i) + "]");
    return out;
}

std::vector<std::pair<std::string, StateReader>> StateReader::entries() const
{
    requireObject();
    std::vector<std::pair<std::string, StateReader>> out;
    out.reserve(m_value->size());
    // The key is quoted in brackets so that one containing a dot stays distinct from a nested
    // path: "a.b" is shown as ["a.b"], not as two steps.
    for (auto it = m_value->begin(); it != m_value->end(); ++it)
        out.emplace_back(it.key(), StateReader(it.value(), m_path + "[\"" + it.key() + "\"]"));
    return out;
}

// The fallback stands in for an absent key only: with {"n": null} the key is found, and reading it
// fails instead of giving the fallback.
std::int64_t StateReader::integer(std::string_view key, std::int64_t fallback) const
{
    auto found = find(key);
    return found ? found->integer() : fallback;
}

double StateReader::number(std::string_view key, double fallback) const
{
    auto found = find(key);
    return found ? found->number() : fallback;
}

std::string StateReader::text(std::string_view key, std::string fallback) const
{
    auto found = find(key);
    return found ? found->text() : std::move(fallback);
}

bool StateReader::boolean(std::string_view key, bool fallback) const
{
    auto found = find(key);
    return found ? found->boolean() : fallback;
}

} // namespace standin
