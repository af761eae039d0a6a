/*
 * Keeps typed settings in a mutex-guarded map and, when a path is given, mirrors them in a JSON
 * file. load fills the map before the object is handed out; from then on the map is what gets read
 * and the file is only written. The typed getters go through objectForKey, which copies a value
 * out under the lock, and convert the copy. The typed setters go through setObject, which changes
 * the map and rewrites the whole file under one lock. A failed write leaves the change in memory
 * and its error in m_lastWriteError, which makes synchronize try again.
 */
#include "kit/store/UserDefaults.h"

#include "kit/base/Bytes.h"
#include "kit/base/Utf8.h"
#include "kit/store/AppDirectories.h"
#include "kit/store/Files.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace kit {

namespace {
// Guards the g_standard pointer only; the settings inside each object have their own m_mutex.
std::mutex g_standardMutex;
std::shared_ptr<UserDefaults> g_standard;

// Reads the number at the start of a text, whatever the locale. Text after the number is ignored,
// so "12 px" gives 12; a text that does not start with a number, a leading '+' included, gives
// none.
template<typename T>
std::optional<T> parseNumber(const std::string& s)
{
    T v {};
    auto first = s.data();
    auto last = s.data() + s.size();
    // from_chars does not skip blanks itself.
    while (first < last && *first == ' ')
        ++first;
    auto r = std::from_chars(first, last, v);
    if constexpr (std::is_same_v<T, double>) {
        if (r.ec == std::errc::result_out_of_range) {
            // Beyond the range of a double: read as the C library does, an infinity or zero.
            static locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
            return strtod_l(std::string(first, r.ptr).c_str(), nullptr, c);
        }
    }
    if (r.ec != std::errc())
        return std::nullopt;
    return v;
}

// A number as an integer: the fraction dropped, values beyond the 64-bit range saturated, NaN 0.
int64_t saturated(double value)
{
    // NaN fails both comparisons below, and converting it to an integer is undefined.
    if (std::isnan(value))
        return 0;
    // 2^63 is exactly representable; anything at or past it saturates.
    if (value >= 9223372036854775808.0)
        return std::numeric_limits<int64_t>::max();
    if (value <= -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    // In range by now, so the cast is defined; it truncates toward zero: 3.9 gives 3 and -3.9
    // gives -3.
    return static_cast<int64_t>(value);
}
}

UserDefaults& UserDefaults::standard()
{
    // The object is kept alive by g_standard, not by the reference: a caller that may still use it
    // after setStandard holds standardShared() instead.
    return *standardShared();
}

std::shared_ptr<UserDefaults> UserDefaults::standardShared()
{
    // Held while the file is loaded too, so that threads making the first call together get one
    // object and one load.
    std::lock_guard lock(g_standardMutex);
    if (!g_standard) {
        auto folder = AppDirectories::config();
        if (folder.empty()) {
            // No private folder for the file: the settings live for this run only.
            g_standard = inMemory();
            g_standard->m_loadError = Error { "kit.defaults", 3, "no private configuration folder; settings are not kept" };
        } else {
            g_standard = atPath(folder / "defaults.json");
        }
    }
    return g_standard;
}

void UserDefaults::setStandard(std::shared_ptr<UserDefaults> defaults)
{
    std::lock_guard lock(g_standardMutex);
    // With nullptr stored, the next standardShared call builds the object anew from the
    // configuration folder.
    g_standard = std::move(defaults);
}

std::shared_ptr<UserDefaults> UserDefaults::inMemory()
{
    // The constructor is private, which std::make_shared could not call.
    return std::shared_ptr<UserDefaults>(new UserDefaults);
}

std::shared_ptr<UserDefaults> UserDefaults::atPath(std::filesystem::path file)
{
    std::shared_ptr<UserDefaults> d(new UserDefaults);
    d->m_file = std::move(file);
    // Runs without m_mutex: no other thread can have the object yet.
    d->load();
    return d;
}

void UserDefaults::load()
{
    if (!m_file)
        return;
    auto bytes = readStoreFile(*m_file);
    if (!bytes && bytes.error().code == EFBIG) {
        // Far too long for settings, so not read: set aside, and the settings start as defaults. Said
        // once: the next start finds no file there.
        auto tooLarge = setTooLargeFileAside(*m_file, "settings", "the settings start anew", "changes to the settings last until the app ends");
        // One that cannot be moved stays where it is, never replaced: changes then last for this run.
        m_fileUnreadable = !tooLarge.aside;
        m_loadError = Error { "kit.defaults", 4, std::move(tooLarge.message) };
        return;
    }
    if (!bytes) {
        // No file yet, as on a first run: the settings are empty and this is no error.
        if (bytes.error().code == ENOENT)
            return;
        // The file is there but could not be read: it may hold every setting, so it is kept. Said
        // once a run (reportUnreadableFile).
        reportUnreadableFile(*m_file, bytes.error(), "settings", "changes to the settings last until the app ends");
        m_loadError = bytes.error();
        m_fileUnreadable = true;
        return;
    }
    // The last argument turns exceptions off: a syntax error gives a discarded value, which is not
    // an object and so takes the damaged branch with arrays and bare numbers.
    auto json = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!json.is_object()) {
        // Not what this class writes: set aside as the oversize file is, and said once.
        auto damaged = setDamagedFileAside(*m_file, "settings", "the settings start anew", "changes to the settings last until the app ends");
        m_fileUnreadable = !damaged.aside;
        m_loadError = Error { "kit.defaults", 1, std::move(damaged.message) };
        return;
    }
    for (auto& [key, value] : json.items()) {
        // The parser stores non-negative integers as unsigned, and is_number_integer is true for
        // those too, hence the separate tests. 5 and -5 both become int64_t, while
        // 9223372036854775808, one past the largest int64_t, falls through to double. Null, arrays
        // and nested objects match no branch and are skipped; the next write, made from m_values
        // alone, leaves them out.
        if (value.is_boolean())
            m_values[key] = value.get<bool>();
        else if (value.is_number_integer() && !value.is_number_unsigned())
            m_values[key] = value.get<int64_t>();
        else if (value.is_number_unsigned() && value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            m_values[key] = static_cast<int64_t>(value.get<uint64_t>());
        else if (value.is_number())
            m_values[key] = value.get<double>();
        else if (value.is_string())
            m_values[key] = value.get<std::string>();
    }
}

bool UserDefaults::hasKey(const std::string& key) const
{
    std::lock_guard lock(m_mutex);
    return m_values.count(key) > 0;
}

std::optional<UserDefaults::Value> UserDefaults::objectForKey(const std::string& key) const
{
    // The lock ends with this call and the caller gets a copy. The converting getters rely on
    // that: they may call one another, which would deadlock if they held this non-recursive mutex.
    std::lock_guard lock(m_mutex);
    auto it = m_values.find(key);
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

int64_t UserDefaults::integerForKey(const std::string& key) const
{
    auto v = objectForKey(key);
    if (!v)
        return 0;
    if (auto* b = std::get_if<bool>(&*v))
        return *b ? 1 : 0;
    if (auto* i = std::get_if<int64_t>(&*v))
        return *i;
    if (auto* d = std::get_if<double>(&*v))
        return saturated(*d);
    // Text goes through double, so "3.7" reads as 3 and "1e30" as the largest int64_t.
    if (auto n = parseNumber<double>(std::get<std::string>(*v)))
        return saturated(*n);
    return 0;
}

bool UserDefaults::boolForKey(const std::string& key) const
{
    auto v = objectForKey(key);
    if (!v)
        return false;
    if (auto* s = std::get_if<std::string>(&*v)) {
        // Only these exact spellings count as words; other text is true when its integer value is
        // not 0, so "2" is true and "no" is false.
        if (*s == "YES" || *s == "yes" || *s == "true")
            return true;
        return integerForKey(key) != 0;
    }
    // Tested as a double because integerForKey would truncate 0.5 to 0 and make it false.
    if (auto* d = std::get_if<double>(&*v))
        return *d != 0;
    return integerForKey(key) != 0;
}

double UserDefaults::doubleForKey(const std::string& key) const
{
    auto v = objectForKey(key);
    if (!v)
        return 0;
    if (auto* d = std::get_if<double>(&*v))
        return *d;
    if (auto* s = std::get_if<std::string>(&*v))
        return parseNumber<double>(*s).value_or(0);
    return static_cast<double>(integerForKey(key));
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const
{
    auto v = objectForKey(key);
    if (!v)
        return std::nullopt;
    if (auto* s = std::get_if<std::string>(&*v))
        return *s;
    if (auto* b = std::get_if<bool>(&*v))
        return std::string(*b ? "1" : "0");
    if (auto* i = std::get_if<int64_t>(&*v))
        return std::to_string(*i);
    // The JSON form is independent of the locale and keeps a whole double recognisable: 2.0 gives
    // "2.0".
    return nlohmann::json(std::get<double>(*v)).dump();
}

void UserDefaults::setObject(const std::string& key, Value v)
{
    // The file is JSON, which holds only UTF-8 text: invalid bytes become U+FFFD here, so that the
    // value read back in this run is the one the file keeps.
    if (auto* s = std::get_if<std::string>(&v))
        *s = replacingInvalidUtf8(*s);
    std::lock_guard lock(m_mutex);
    m_values[key] = std::move(v);
    // Cleared first, so that the field describes this write alone. The setter returns nothing; a
    // failure is seen through synchronize.
    m_lastWriteError.reset();
    if (auto r = writeLocked(); !r)
        m_lastWriteError = r.error();
}

void UserDefaults::setBool(const std::string& key, bool v)
{
    setObject(key, v);
}
void UserDefaults::setInteger(const std::string& key, int64_t v)
{
    setObject(key, v);
}
void UserDefaults::setDouble(const std::string& key, double v)
{
    setObject(key, v);
}
void UserDefaults::setString(const std::string& key, std::string v)
{
    setObject(key, std::move(v));
}

void UserDefaults::removeObjectForKey(const std::string& key)
{
    std::lock_guard lock(m_mutex);
    // Removing a key that is not there leaves the file untouched.
    if (m_values.erase(key) == 0)
        return;
    if (auto r = writeLocked(); !r)
        m_lastWriteError = r.error();
}

Result<void> UserDefaults::synchronize()
{
    std::lock_guard lock(m_mutex);
    // Without a recorded error there is nothing to do, since each change was written when it was
    // made. With one, a single successful write is enough: it holds the whole map, including
    // changes from every failed write before it.
    if (m_lastWriteError) {
        auto r = writeLocked();
        if (r)
            m_lastWriteError.reset();
        return r;
    }
    return {};
}

// The caller holds m_mutex; taking it here would deadlock.
Result<void> UserDefaults::writeLocked()
{
    ++m_writes;
    if (!m_file)
        return {};
    // Refusing here, and not in the setters, lets the change stay in memory while each write and
    // synchronize still report the error.
    if (m_fileUnreadable)
        return Error { "kit.defaults", 2, "the settings file could not be read and is kept as it is: " + m_file->string() };
    // Made an object explicitly: a default json value is null, so an empty map would be written as
    // "null", which load treats as a damaged file.
    nlohmann::json json = nlohmann::json::object();
    // visit hands over the held alternative, so a boolean is written as a boolean and a number as
    // a number, and load gets the type back.
    for (auto& entry : m_values)
        std::visit([&](auto& v) { json[entry.first] = v; }, entry.second);
    std::error_code ec;
    // The error code is not looked at: if the folder is missing after this, the write below fails
    // and reports it.
    std::filesystem::create_directories(m_file->parent_path(), ec);
    // The replace handler matters for keys, which setObject does not clean as it does text values:
    // by default dump throws on invalid UTF-8. Mode 0600 gives access to the owner only.
    return writeFileAtomically(*m_file, toBytes(json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace)), 0600);
}

bool UserDefaults::keepsChanges() const
{
    std::lock_guard lock(m_mutex);
    // In-memory settings have no file and so answer false.
    return m_file && !m_fileUnreadable && canWriteFilesIn(m_file->parent_path());
}

std::optional<Error> UserDefaults::loadError() const
{
    std::lock_guard lock(m_mutex);
    return m_loadError;
}

size_t UserDefaults::writeCount() const
{
    std::lock_guard lock(m_mutex);
    return m_writes;
}

}
