#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit {

// HTTP header fields in the order they were added. Names compare without regard to case.
class HttpHeaders {
public:
    using Field = std::pair<std::string, std::string>;

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Field> fields);

    // Replaces every field of that name with one field holding the value (or removes them for none).
    void set(std::string_view name, std::optional<std::string> value);
    // Adds a field, keeping fields of the same name.
    void add(std::string name, std::string value);
    void remove(std::string_view name);
    // The first field of that name.
    std::optional<std::string> value(std::string_view name) const;
    bool contains(std::string_view name) const { return value(name).has_value(); }

    // Adds the fields of `other` whose names are not present yet.
    void addMissing(const HttpHeaders& other);

    const std::vector<Field>& fields() const { return m_fields; }
    size_t size() const { return m_fields.size(); }
    bool empty() const { return m_fields.empty(); }
    void clear() { m_fields.clear(); }

    friend bool operator==(const HttpHeaders&, const HttpHeaders&) = default;

private:
    std::vector<Field> m_fields;
};

bool equalsIgnoringCase(std::string_view, std::string_view);

}
