#include "kit/store/UserDefaults.h"

#include "kit/base/Bytes.h"
#include "kit/store/AppDirectories.h"
#include "kit/store/Files.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdlib>

namespace kit {

namespace {
std::mutex g_standardMutex;
std::shared_ptr<UserDefaults> g_standard;

template<typename T>
std::optional<T> parseNumber(const std::string& s)
{
    T v {};
    auto first = s.data();
    auto last = s.data() + s.size();
    while (first < last && *first == ' ')
        ++first;
    auto r = std::from_chars(first, last, v);
    if (r.ec != std::errc())
        return std::nullopt;
    return v;
}
}

UserDefaults& UserDefaults::standard()
{
    return *standardShared();
}

std::shared_ptr<UserDefaults> UserDefaults::standardShared()
{
    std::lock_guard lock(g_standardMutex);
    if (!g_standard)
        g_standard = atPath(AppDirectories::config() / "defaults.json");
    return g_standard;
}

void UserDefaults::setStandard(std::shared_ptr<UserDefaults> defaults)
{
    std::lock_guard lock(g_standardMutex);
    g_standard = std::move(defaults);
}

std::shared_ptr<UserDefaults> UserDefaults::inMemory()
{
    return std::shared_ptr<UserDefaults>(new UserDefaults);
}

std::shared_ptr<UserDefaults> UserDefaults::atPath(std::filesystem::path file)
{
    std::shared_ptr<UserDefaults> d(new UserDefaults);
    d->m_file = std::move(file);
    d->load();
    return d;
}

void UserDefaults::load()
{
    std::error_code ec;
    if (!m_file || !std::filesystem::exists(*m_file, ec))
        return;
    auto bytes = readFile(*m_file);
    if (!bytes) {
        m_loadError = bytes.error();
        return;
    }
    auto json = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!json.is_object()) {
        m_loadError = Error { "kit.defaults", 1, "settings file is not a JSON object: " + m_file->string() };
        return;
    }
    for (auto& [key, value] : json.items()) {
        if (value.is_boolean())
            m_values[key] = value.get<bool>();
        else if (value.is_number_integer())
            m_values[key] = value.get<int64_t>();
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
        return static_cast<int64_t>(*d);
    if (auto n = parseNumber<double>(std::get<std::string>(*v)))
        return static_cast<int64_t>(*n);
    return 0;
}

bool UserDefaults::boolForKey(const std::string& key) const
{
    auto v = objectForKey(key);
    if (!v)
        return false;
    if (auto* s = std::get_if<std::string>(&*v)) {
        if (*s == "YES" || *s == "yes" || *s == "true")
            return true;
        return integerForKey(key) != 0;
    }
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
    return nlohmann::json(std::get<double>(*v)).dump();
}

void UserDefaults::setObject(const std::string& key, Value v)
{
    std::lock_guard lock(m_mutex);
    m_values[key] = std::move(v);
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
    if (m_values.erase(key) == 0)
        return;
    if (auto r = writeLocked(); !r)
        m_lastWriteError = r.error();
}

Result<void> UserDefaults::synchronize()
{
    std::lock_guard lock(m_mutex);
    if (m_lastWriteError) {
        auto r = writeLocked();
        if (r)
            m_lastWriteError.reset();
        return r;
    }
    return {};
}

Result<void> UserDefaults::writeLocked()
{
    ++m_writes;
    if (!m_file)
        return {};
    nlohmann::json json = nlohmann::json::object();
    for (auto& entry : m_values)
        std::visit([&](auto& v) { json[entry.first] = v; }, entry.second);
    std::error_code ec;
    std::filesystem::create_directories(m_file->parent_path(), ec);
    return writeFileAtomically(*m_file, toBytes(json.dump(2)), 0600);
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
