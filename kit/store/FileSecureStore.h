#pragma once

#include "kit/store/SecureStore.h"

#include <filesystem>
#include <mutex>

namespace kit {

// Secret items in one JSON file readable only by the user (mode 0600) in the app's data folder,
// rewritten atomically on every change. Used where no Secret Service runs.
//
// The file is read only when it is a regular file of this user reached without a symbolic link
// (read through one descriptor, which also clears any group or other permission bits); anything
// else at the path is an error, for reads and changes alike, and is left in place. A file that was
// read but is damaged is replaced by the next change. A file longer than StoreFileLimit is never
// read: the call that finds it moves it aside ("<name>.too-large", said on the error output) and
// reports it as it would a damaged one; the store then starts empty. Services and accounts must
// be UTF-8 text.
class FileSecureStore final : public SecureStore {
public:
    explicit FileSecureStore(std::filesystem::path file);

    Result<void> add(const std::string& service, const std::string& account, const Bytes& value) override;
    Result<std::optional<Bytes>> copy(const std::string& service, const std::string& account) override;
    Result<void> remove(const std::string& service, const std::string& account) override;
    // While the file's folder takes new files.
    bool keepsItems() const override;
    std::string description() const override { return "the file " + m_file.string(); }

private:
    using Items = std::map<std::pair<std::string, std::string>, Bytes>;
    // The items of the file (none when there is no file). `damaged` tells an error of a file that
    // was read but cannot be understood, which a change may replace, from one that was not read.
    Result<Items> readItems(bool& damaged) const;
    Result<void> writeItems(const Items&) const;

    std::filesystem::path m_file;
    mutable std::mutex m_mutex;
};

}
