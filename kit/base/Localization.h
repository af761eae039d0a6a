#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kit {

class TestHooks;

// The app's strings tables: per language, the JSON objects of resources/strings/<language>/*.json
// (one file per area of the app), merged.
// Lookups fall back from the chosen language to the development language ("zh-Hans"); a key found
// in no table yields the key itself.
class Localization {
public:
    static constexpr const char* DevelopmentLanguage = "zh-Hans";

    static Localization& shared();

    // The user's preferred languages, most preferred first ("zh-Hans", "en"), from $LANGUAGE / $LANG
    // (read once, when first needed) or as set by setPreferredLanguages.
    std::vector<std::string> preferredLanguages() const;
    void setPreferredLanguages(std::vector<std::string>);
    // The language whose table is used first.
    std::string language() const;

    std::string localizedString(const std::string& key) const;
    // Moves on whenever a lookup could give another text (tables or languages set or dropped).
    uint64_t generation() const { return m_generation.load(std::memory_order_acquire); }
    // Replaces a language's table (tests), or adds entries to it.
    void setTable(const std::string& language, std::map<std::string, std::string> table);
    void addEntries(const std::string& language, const std::map<std::string, std::string>& entries);

private:
    friend class TestHooks;
    // Drops loaded tables and settings so the next lookup reads the files again.
    void reset();

    const std::map<std::string, std::string>& tableLocked(const std::string& language) const;
    // The chosen languages, or the environment's.
    const std::vector<std::string>& languagesLocked() const;

    mutable std::mutex m_mutex;
    mutable std::map<std::string, std::map<std::string, std::string>> m_tables;
    std::vector<std::string> m_preferred;
    // The environment's languages once read (models look texts up by the thousand).
    mutable std::optional<std::vector<std::string>> m_environment;
    std::atomic<uint64_t> m_generation { 1 };
};

// The localized text of a key in the app's strings tables.
std::string localizedString(const std::string& key);

}
