#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace standin {

// A value of the state file that is missing or not of its type. `field` names it from the top of
// the part being read ("users.users[3].coins").
class StateError : public std::runtime_error {
public:
    StateError(std::string field, std::string problem);
    const std::string& field() const { return m_field; }
    const std::string& problem() const { return m_problem; }
    // The same error for a part read below `prefix` (a module's state under "modules.matches").
    StateError within(const std::string& prefix) const;

private:
    std::string m_field;
    std::string m_problem;
};

// Reads the state file's values by their types. Asking for a type the value does not have (text
// for a number, a number with a fraction or out of range for a whole number, an array for an
// object), or for a required key that is missing, throws StateError naming the field; nothing is
// converted on a guess. Keys the writer may not have written yet take the given fallback.
class StateReader {
public:
    explicit StateReader(const nlohmann::json& value, std::string path = {});

    const std::string& path() const { return m_path; }
    const nlohmann::json& json() const { return *m_value; }

    // A key of an object that must be there.
    StateReader operator[](std::string_view key) const;
    // A key of an object, none when it is missing.
    std::optional<StateReader> find(std::string_view key) const;
    // Element `index` of an array that must be there.
    StateReader at(std::size_t index) const;

    std::int64_t integer() const;
    int smallInteger() const;
    double number() const;
    std::string text() const;
    bool boolean() const;
    // The elements of an array, and the entries of an object in key order.
    std::vector<StateReader> elements() const;
    std::vector<std::pair<std::string, StateReader>> entries() const;
    // Checks that the value is an object (for a part whose keys are all optional).
    void requireObject() const;

    // Optional keys of an object: the fallback when the key is missing, the value's own type else.
    std::int64_t integer(std::string_view key, std::int64_t fallback) const;
    double number(std::string_view key, double fallback) const;
    std::string text(std::string_view key, std::string fallback) const;
    bool boolean(std::string_view key, bool fallback) const;

    [[noreturn]] void fail(const std::string& problem) const;

private:
    [[noreturn]] void wrongType(const char* expected) const;

    const nlohmann::json* m_value;
    std::string m_path;
};

} // namespace standin
