#pragma once

#include "kit/store/SecureStore.h"

#include <filesystem>
#include <mutex>

namespace kit {

// Secret items in one JSON file readable only by the user (mode 0600) in the app's data folder,
// rewritten atomically on every change. Used where no Secret Service runs.
class FileSecureStore final : public SecureStore {
public:
    explicit FileSecureStore(std::filesystem::path file);

    Result<void> add(const std::string& service, const std::string& account, const Bytes& value) override;
    Result<std::optional<Bytes>> copy(const std::string& service, const std::string& account) override;
    Result<void> remove(const std::string& service, const std::string& account) override;

private:
    using Items = std::map<std::pair<std::string, std::string>, Bytes>;
    Result<Items> readItems() const;
    Result<void> writeItems(const Items&) const;

    std::filesystem::path m_file;
    mutable std::mutex m_mutex;
};

}
