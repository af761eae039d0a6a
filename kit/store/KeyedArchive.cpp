/*
 * Turns a tree of ArchiveValue into JSON text and back. Each value becomes an object with a single
 * member whose key names the type, such as {"int":5}, because plain JSON could not tell a date
 * from a real or data from text. encode and encodeObject call each other down the tree, and decode
 * and decodeObject mirror them, passing the first error straight up so that no partial tree is
 * returned. archive wraps the root with a name and version, which unarchive checks before
 * decoding. The typed getters of ArchiveObject then read the fields, converting only among bool,
 * integer and real.
 */
#include "kit/store/KeyedArchive.h"

#include "kit/base/Base64.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

namespace kit {

namespace {

constexpr const char* ArchiverName = "kit.KeyedArchive";
constexpr int ArchiveVersion = 1;
// Limits the recursion that outside data can cause. Each nested record adds two levels, one in
// decode and one in decodeObject: the first record is at depth 1, the sixteenth at 31, and a
// seventeenth at 33 is refused.
constexpr int MaxDepth = 32;

using nlohmann::json;

json encode(const ArchiveValue& value);

json encodeObject(const ArchiveObject& object)
{
    // Starts as an empty object, not the default null, because decodeObject refuses a record whose
    // fields are not an object.
    json fields = json::object();
    for (auto& [key, v] : object.fields())
        fields[key] = encode(v);
    return json { { "class", object.className() }, { "fields", fields } };
}

json encode(const ArchiveValue& value)
{
    struct Visitor {
        json operator()(bool v) const { return { { "bool", v } }; }
        json operator()(int64_t v) const { return { { "int", v } }; }
        json operator()(double v) const
        {
            // JSON has no NaN or infinity, so null stands for them; decode gives NaN for it, even
            // where the value was infinite.
            if (!std::isfinite(v))
                return { { "real", nullptr } };
            return { { "real", v } };
        }
        json operator()(const std::string& v) const { return { { "text", v } }; }
        json operator()(const Bytes& v) const { return { { "data", base64Encode(v) } }; }
        json operator()(const Date& v) const { return { { "date", v.seconds } }; }
        json operator()(const std::shared_ptr<const ArchiveObject>& v) const
        {
            // A null pointer is kept as null, so a field without a record differs from an absent
            // field.
            return { { "object", v ? encodeObject(*v) : json(nullptr) } };
        }
    };
    return std::visit(Visitor {}, value);
}

// Every failure has the same domain and code; only the message tells them apart.
Error damaged(const std::string& why)
{
    return Error { "kit.archive", 1, "the archive is damaged: " + why };
}

Result<ArchiveValue> decode(const json& j, int depth);

Result<ArchiveObject> decodeObject(const json& j, int depth)
{
    // Checking here is enough, since decode goes deeper only through this function.
    if (depth > MaxDepth)
        return damaged("nested too deep");
    if (!j.is_object())
        return damaged("a record is not an object");
    auto cls = j.find("class");
    auto fields = j.find("fields");
    if (cls == j.end() || !cls->is_string() || fields == j.end() || !fields->is_object())
        return damaged("a record lacks its class or fields");
    ArchiveObject object(cls->get<std::string>());
    // One bad field fails the whole record.
    for (auto& [key, v] : fields->items()) {
        auto value = decode(v, depth + 1);
        if (!value)
            return value.error();
        object.setValue(key, std::move(value.value()));
    }
    return object;
}

Result<ArchiveValue> decode(const json& j, int depth)
{
    // Exactly one member is required, which also makes begin() below valid.
    if (!j.is_object() || j.size() != 1)
        return damaged("a value is not tagged");
    const std::string& tag = j.begin().key();
    const json& v = j.begin().value();
    if (tag == "bool" && v.is_boolean())
        return ArchiveValue(v.get<bool>());
    if (tag == "int" && v.is_number_integer()) {
        // The parser holds non-negative integers as unsigned. 9223372036854775808 is one more than
        // int64_t can hold and would come out negative from get<int64_t>().
        if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return damaged("an integer beyond the 64-bit range");
        return ArchiveValue(v.get<int64_t>());
    }
    // Any number will do, so {"real":3} reads as 3.0.
    if (tag == "real" && (v.is_number() || v.is_null()))
        return ArchiveValue(v.is_null() ? NAN : v.get<double>());
    if (tag == "text" && v.is_string())
        return ArchiveValue(v.get<std::string>());
    if (tag == "data" && v.is_string()) {
        auto bytes = base64Decode(v.get<std::string>());
        if (!bytes)
            return damaged("bad data field");
        return ArchiveValue(std::move(*bytes));
    }
    if (tag == "date" && v.is_number())
        return ArchiveValue(Date { v.get<double>() });
    if (tag == "object") {
        if (v.is_null())
            return ArchiveValue(std::shared_ptr<const ArchiveObject>());
        auto object = decodeObject(v, depth + 1);
        if (!object)
            return object.error();
        return ArchiveValue(std::make_shared<const ArchiveObject>(std::move(object.value())));
    }
    // A known tag with the wrong kind of value also ends here: {"bool":1} is reported as the
    // unknown tag "bool".
    return damaged("unknown value tag \"" + tag + "\"");
}

}

void ArchiveObject::setString(const std::string& key, const std::optional<std::string>& v)
{
    // Setting no value removes the key, so a string that was never set and one that was cleared
    // look the same to readers and in the archive.
    if (v)
        m_fields[key] = *v;
    else
        m_fields.erase(key);
}

std::optional<bool> ArchiveObject::boolValue(const std::string& key) const
{
    auto it = m_fields.find(key);
    if (it == m_fields.end())
        return std::nullopt;
    if (auto* b = std::get_if<bool>(&it->second))
        return *b;
    if (auto* i = std::get_if<int64_t>(&it->second))
        return *i != 0;
    // Any real but zero is true, NaN included.
    if (auto* d = std::get_if<double>(&it->second))
        return *d != 0;
    return std::nullopt;
}

std::optional<int64_t> ArchiveObject::integerValue(const std::string& key) const
{
    auto it = m_fields.find(key);
    if (it == m_fields.end())
        return std::nullopt;
    if (auto* i = std::get_if<int64_t>(&it->second))
        return *i;
    if (auto* b = std::get_if<bool>(&it->second))
        return *b ? 1 : 0;
    // The bound lies just under 2^63, about 9.223e18, beyond which the cast would be undefined.
    // The fraction is cut towards zero: -2.7 gives -2.
    if (auto* d = std::get_if<double>(&it->second); d && std::isfinite(*d) && std::fabs(*d) < 9.2e18)
        return static_cast<int64_t>(*d);
    return std::nullopt;
}

std::optional<double> ArchiveObject::doubleValue(const std::string& key) const
{
    auto it = m_fields.find(key);
    if (it == m_fields.end())
        return std::nullopt;
    if (auto* d = std::get_if<double>(&it->second))
        return *d;
    // Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
    if (auto* i = std::get_if<int64_t>(&it->second))
        return static_cast<double>(*i);
    if (auto* b = std::get_if<bool>(&it->second))
        return *b ? 1.0 : 0.0;
    return std::nullopt;
}

std::optional<std::string> ArchiveObject::stringValue(const std::string& key) const
{
    auto it = m_fields.find(key);
    if (it == m_fields.end())
        return std::nullopt;
    // Text is not converted from other types: a field holding the integer 5 gives no string.
    if (auto* s = std::get_if<std::string>(&it->second))
        return *s;
    return std::nullopt;
}

std::optional<Bytes> ArchiveObject::dataValue(const std::string& key) const
{
    auto it = m_fields.find(key);
    if (it == m_fields.end())
        return std::nullopt;
    if (auto* b = std::get_if<Bytes>(&it->second))
        return *b;
    return std::nullopt;
}

std::optional<Date> ArchiveObject::dateValue(const std::string& key) const
{
    auto it = m_fields.find(key);
    if (it == m_fields.end())
        return std::nullopt;
    if (auto* d = std::get_if<Date>(&it->second))
        return *d;
    return std::nullopt;
}

std::shared_ptr<const ArchiveObject> ArchiveObject::objectValue(const std::string& key) const
{
    auto it = m_fields.find(key);
    if (it == m_fields.end())
        return nullptr;
    // The result shares ownership, so it stays valid after this object is gone. A stored null
    // pointer, a missing key and a field of another type all give nullptr.
    if (auto* o = std::get_if<std::shared_ptr<const ArchiveObject>>(&it->second))
        return *o;
    return nullptr;
}

Bytes KeyedArchive::archive(const ArchiveValue& root)
{
    json doc = { { "archiver", ArchiverName }, { "version", ArchiveVersion }, { "root", encode(root) } };
    // Text that is not UTF-8 cannot be JSON: its invalid bytes are archived as U+FFFD.
    return toBytes(doc.dump(-1, ' ', false, json::error_handler_t::replace));
}

Result<ArchiveValue> KeyedArchive::unarchive(const Bytes& data)
{
    auto doc = json::parse(data.begin(), data.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return damaged("not an archive");
    auto archiver = doc.find("archiver");
    auto version = doc.find("version");
    auto root = doc.find("root");
    // Each find is tested before its iterator is used, so the order of these conditions matters.
    if (archiver == doc.end() || *archiver != ArchiverName || version == doc.end() || !version->is_number_integer() || root == doc.end())
        return damaged("not an archive");
    // Must come before the signed reads: 18446744073709551615 would turn into -1 there and be
    // reported as an unknown version instead of a newer one.
    if (version->is_number_unsigned() && version->get<uint64_t>() > static_cast<uint64_t>(ArchiveVersion))
        return damaged("made by a newer version");
    if (version->get<int64_t>() > ArchiveVersion)
        return damaged("made by a newer version");
    if (version->get<int64_t>() < 1)
        return damaged("an unknown version");
    return decode(*root, 0);
}

}
