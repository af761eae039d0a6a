#pragma once

#include "kit/base/Result.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

namespace kit {

// Small typed settings by key. Missing values read as false / 0 / none; a value of another type is
// converted where that makes sense (a boolean reads as 0 or 1, a numeric text as its number).
// The file-backed form is a JSON object in the app's config folder, rewritten atomically on every
// change. A file that exists but cannot be read (no permission, an I/O error, a folder, a FIFO or a
// device in its place) is never replaced: it is said on the error output (once a run) and in
// loadError(), changes then stay in memory and synchronize() reports the error. A damaged file
// (read, but not a JSON object) and a file longer than StoreFileLimit (not read) are moved aside
// ("<name>.damaged", "<name>.too-large"), said once on the error output and in loadError(), and
// the settings start empty (where such a file cannot be moved it is kept as one that cannot be
// read). Text values are kept as UTF-8 (invalid bytes become U+FFFD).
class UserDefaults {
public:
    using Value = std::variant<bool, int64_t, double, std::string>;

    static UserDefaults& standard();
    static std::shared_ptr<UserDefaults> standardShared();
    // Replaces the standard defaults (tests install an in-memory one); nullptr restores the file.
    static void setStandard(std::shared_ptr<UserDefaults>);

    static std::shared_ptr<UserDefaults> inMemory();
    static std::shared_ptr<UserDefaults> atPath(std::filesystem::path file);

    bool hasKey(const std::string& key) const;
    std::optional<Value> objectForKey(const std::string& key) const;
    bool boolForKey(const std::string& key) const;
    int64_t integerForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    std::optional<std::string> stringForKey(const std::string& key) const;

    void setBool(const std::string& key, bool);
    void setInteger(const std::string& key, int64_t);
    void setDouble(const std::string& key, double);
    void setString(const std::string& key, std::string);
    void setObject(const std::string& key, Value);
    void removeObjectForKey(const std::string& key);
    // Writes pending changes now; changes are also written as they are made. The error of the last
    // write that failed, while no later write succeeded.
    Result<void> synchronize();

    // Why the file could not be read at start, if it could not.
    std::optional<Error> loadError() const;
    // Whether changes are kept for the next run: the defaults are a file, which could be read at
    // start (or was not there), in a folder this user may write in.
    bool keepsChanges() const;
    // How many times the file was written (tests of "writes nothing").
    size_t writeCount() const;

private:
    UserDefaults() = default;
    void load();
    Result<void> writeLocked();

    mutable std::mutex m_mutex;
    std::optional<std::filesystem::path> m_file;
    std::map<std::string, Value> m_values;
    std::optional<Error> m_loadError;
    // The file exists but could not be read; it must not be overwritten.
    bool m_fileUnreadable = false;
    std::optional<Error> m_lastWriteError;
    size_t m_writes = 0;
};

}
