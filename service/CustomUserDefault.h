#pragma once

#include "kit/store/KeyedArchive.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

// The settings of one user: a small dictionary kept as a keyed archive in the file
// <app data>/UserDefault/<user id>. The user id comes from the server, so it is used as a file name
// only when kit::isSafeFileName accepts it; a store for any other id lives in memory only. Main thread.
class CustomUserDefault {
public:
    // The store of that user, loaded from its file; null without a user id.
    static std::shared_ptr<CustomUserDefault> initWithUserId(const std::optional<std::string>& userId);

    const std::string& userId() const { return m_userId; }
    const std::map<std::string, kit::ArchiveValue>& dictionary() const { return m_dictionary; }

    // Reads the file; a missing file gives an empty dictionary. A file that exists but cannot be
    // read (no permission, an I/O error, a folder in its place) also gives an empty dictionary, but
    // is kept and said on the error output (once a run, however often it is loaded): saves then
    // leave it alone until a later load reads it.
    // An undecodable file and one longer than kit::StoreFileLimit (not read) are moved aside
    // ("<user id>.damaged", "<user id>.too-large", said once on the error output) and the store
    // starts empty (where such a file cannot be moved, it is kept as one that cannot be read).
    void load();
    // Writes the dictionary, creating the folder when needed. Failures are ignored: the values stay
    // in memory for this run.
    void save();
    void setObject(kit::ArchiveValue, const std::string& key);
    std::optional<kit::ArchiveValue> objectForKey(const std::string& key) const;

    // The file of the store; none when the user id is not a safe file name or the app has no private
    // data folder.
    std::optional<std::filesystem::path> filePath() const;

    explicit CustomUserDefault(std::string userId)
        : m_userId(std::move(userId))
    {
    }

private:
    std::string m_userId;
    std::map<std::string, kit::ArchiveValue> m_dictionary;
    // The last load found a file it could not read; saving would lose what it holds.
    bool m_fileUnreadable = false;
};
