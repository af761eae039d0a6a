#pragma once

#include "kit/base/Bytes.h"
#include "kit/base/Date.h"
#include "kit/base/Result.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace kit {

class ArchiveObject;

// One archived value: a flag, an integer, a number, a text, bytes, a date or a record.
using ArchiveValue = std::variant<bool, int64_t, double, std::string, Bytes, Date, std::shared_ptr<const ArchiveObject>>;

// A record of typed fields by key, under a class name. Readers are tolerant: a missing key or a
// field of another kind gives none (numbers and flags convert into each other).
class ArchiveObject {
public:
    explicit ArchiveObject(std::string className = {})
        : m_className(std::move(className))
    {
    }

    const std::string& className() const { return m_className; }

    void setBool(const std::string& key, bool v) { m_fields[key] = v; }
    void setInteger(const std::string& key, int64_t v) { m_fields[key] = v; }
    void setDouble(const std::string& key, double v) { m_fields[key] = v; }
    void setString(const std::string& key, const std::optional<std::string>& v);
    void setData(const std::string& key, Bytes v) { m_fields[key] = std::move(v); }
    void setDate(const std::string& key, Date v) { m_fields[key] = v; }
    void setObject(const std::string& key, ArchiveObject v) { m_fields[key] = std::make_shared<const ArchiveObject>(std::move(v)); }
    void setValue(const std::string& key, ArchiveValue v) { m_fields[key] = std::move(v); }

    bool contains(const std::string& key) const { return m_fields.count(key) > 0; }
    std::optional<bool> boolValue(const std::string& key) const;
    std::optional<int64_t> integerValue(const std::string& key) const;
    std::optional<double> doubleValue(const std::string& key) const;
    std::optional<std::string> stringValue(const std::string& key) const;
    std::optional<Bytes> dataValue(const std::string& key) const;
    std::optional<Date> dateValue(const std::string& key) const;
    std::shared_ptr<const ArchiveObject> objectValue(const std::string& key) const;

    const std::map<std::string, ArchiveValue>& fields() const { return m_fields; }

private:
    std::string m_className;
    std::map<std::string, ArchiveValue> m_fields;
};

// Archives a value (the root) to bytes, and reads such bytes back. Reading bytes that are not an
// archive, an archive nested deeper than 32 records, or one whose version or integers lie outside
// what this archiver writes, gives an error; it never crashes. Text is archived as UTF-8: bytes that
// are not UTF-8 are archived as U+FFFD (archive() never throws).
class KeyedArchive {
public:
    static Bytes archive(const ArchiveValue& root);
    static Result<ArchiveValue> unarchive(const Bytes& data);
};

}
