#include "kit/base/Localization.h"

#include "kit/base/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unordered_map>

namespace kit {

namespace {

// "zh_CN.UTF-8" → "zh-Hans", "en_US" → "en"; other languages keep their first part.
std::string languageFromPosix(std::string tag)
{
    if (auto dot = tag.find('.'); dot != std::string::npos)
        tag.resize(dot);
    if (auto at = tag.find('@'); at != std::string::npos)
        tag.resize(at);
    if (tag.empty() || tag == "C" || tag == "POSIX")
        return {};
    std::string lang = tag.substr(0, tag.find_first_of("_-"));
    if (lang == "zh") {
        if (tag.find("TW") != std::string::npos || tag.find("HK") != std::string::npos || tag.find("Hant") != std::string::npos)
            return "zh-Hant";
        return "zh-Hans";
    }
    return lang;
}

std::vector<std::string> environmentLanguages()
{
    std::vector<std::string> out;
    auto push = [&](const std::string& l) {
        if (!l.empty() && std::find(out.begin(), out.end(), l) == out.end())
            out.push_back(l);
    };
    if (const char* list = std::getenv("LANGUAGE"); list && *list) {
        std::string s = list;
        size_t pos = 0;
        while (pos <= s.size()) {
            size_t colon = s.find(':', pos);
            push(languageFromPosix(s.substr(pos, colon == std::string::npos ? std::string::npos : colon - pos)));
            if (colon == std::string::npos)
                break;
            pos = colon + 1;
        }
    }
    for (const char* var : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        if (const char* v = std::getenv(var); v && *v) {
            push(languageFromPosix(v));
            break;
        }
    }
    if (out.empty())
        out.push_back(Localization::DevelopmentLanguage);
    return out;
}

}

Localization& Localization::shared()
{
    static auto* instance = new Localization;
    return *instance;
}

const std::vector<std::string>& Localization::languagesLocked() const
{
    if (!m_preferred.empty())
        return m_preferred;
    if (!m_environment)
        m_environment = environmentLanguages();
    return *m_environment;
}

std::vector<std::string> Localization::preferredLanguages() const
{
    std::lock_guard lock(m_mutex);
    return languagesLocked();
}

void Localization::setPreferredLanguages(std::vector<std::string> languages)
{
    std::lock_guard lock(m_mutex);
    m_preferred = std::move(languages);
    ++m_generation;
}

std::string Localization::language() const
{
    auto languages = preferredLanguages();
    std::lock_guard lock(m_mutex);
    for (auto& l : languages)
        if (!tableLocked(l).empty())
            return l;
    return DevelopmentLanguage;
}

const std::map<std::string, std::string>& Localization::tableLocked(const std::string& language) const
{
    auto it = m_tables.find(language);
    if (it != m_tables.end())
        return it->second;
    auto& table = m_tables[language];
    // Language tags name files; anything else could name a path.
    if (language.empty() || language.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_") != std::string::npos)
        return table;
    // A language's table is every JSON file of its folder (one per area of the app), merged.
    std::error_code ec;
    auto folder = Resources::path("strings") / language;
    std::vector<std::filesystem::path> files;
    for (auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (auto& file : files) {
        std::ifstream in(file);
        auto json = nlohmann::json::parse(in, nullptr, false);
        if (!json.is_object())
            continue;
        for (auto& [key, value] : json.items())
            if (value.is_string())
                table[key] = value.get<std::string>();
    }
    return table;
}

std::string Localization::localizedString(const std::string& key) const
{
    // Models read localized texts by the thousand, so the chosen languages are not copied.
    std::lock_guard lock(m_mutex);
    for (auto& l : languagesLocked()) {
        auto& table = tableLocked(l);
        if (auto it = table.find(key); it != table.end())
            return it->second;
    }
    auto& fallback = tableLocked(DevelopmentLanguage);
    if (auto it = fallback.find(key); it != fallback.end())
        return it->second;
    return key;
}

void Localization::setTable(const std::string& language, std::map<std::string, std::string> table)
{
    std::lock_guard lock(m_mutex);
    m_tables[language] = std::move(table);
    ++m_generation;
}

void Localization::addEntries(const std::string& language, const std::map<std::string, std::string>& entries)
{
    std::lock_guard lock(m_mutex);
    auto& table = const_cast<std::map<std::string, std::string>&>(tableLocked(language));
    for (auto& [k, v] : entries)
        table[k] = v;
    ++m_generation;
}

void Localization::reset()
{
    std::lock_guard lock(m_mutex);
    m_tables.clear();
    m_preferred.clear();
    m_environment.reset();
    ++m_generation;
}

std::string localizedString(const std::string& key)
{
    // Models and rows look the same few texts up by the thousand: each thread keeps the texts it
    // looked up until the tables or languages change (at most a few hundred; server texts used as
    // keys cannot make it grow without end).
    // Objects that live until the program ends (the shared image loader) may still ask for a
    // text after this thread's keep is gone: they are answered from the tables directly.
    static constexpr size_t KeptTexts = 512;
    thread_local bool keptGone = false;
    struct Kept {
        uint64_t generation = 0;
        std::unordered_map<std::string, std::string> texts;
        ~Kept() { keptGone = true; }
    };
    auto& localization = Localization::shared();
    if (keptGone)
        return localization.localizedString(key);
    thread_local Kept kept;
    const uint64_t generation = localization.generation();
    if (kept.generation != generation || kept.texts.size() >= KeptTexts) {
        kept.texts.clear();
        kept.generation = generation;
    }
    if (auto it = kept.texts.find(key); it != kept.texts.end())
        return it->second;
    std::string text = localization.localizedString(key);
    kept.texts.emplace(key, text);
    return text;
}

}
