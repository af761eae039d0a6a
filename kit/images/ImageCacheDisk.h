#pragma once

#include "kit/base/Bytes.h"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace kit {

// The image loader's files: the downloaded bytes of each picture, one file per address in one
// folder (by default "images" in the user's cache folder), named by the SHA-1 of the address, so
// they survive restarts. A file holds a short head (a mark, the address, the length) before the
// bytes. A file that cannot be read is a miss; one whose head does not match its address or length
// is a miss and is removed, and so is one longer than the bound (no file the cache writes is),
// unread: its length is taken from the open file. The folder is bounded in bytes: a store past the
// bound removes the files used least recently (by modification time, renewed on every read) until
// it fits again. Without a folder (none could be made) nothing is kept.
//
// Threads: any; one lock covers every call, so the decoding queue and the loader may share it.
class ImageCacheDisk {
public:
    ImageCacheDisk(std::filesystem::path folder, uint64_t byteLimit);

    const std::filesystem::path& folder() const { return m_folder; }
    uint64_t byteLimit() const;
    void setByteLimit(uint64_t);

    std::optional<Bytes> dataForKey(const std::string& key);
    void storeData(const std::string& key, const Bytes& data);
    void removeDataForKey(const std::string& key);
    void removeAll();
    // Bytes of all the cache's files.
    uint64_t totalSize();

    // The file name for an address: 40 lower-case hexadecimal digits.
    static std::string fileNameForKey(const std::string& key);

private:
    std::filesystem::path pathForKey(const std::string& key) const;
    void scanLocked();
    void trimLocked();

    const std::filesystem::path m_folder;
    mutable std::mutex m_mutex;
    uint64_t m_byteLimit = 0; // guarded
    std::optional<uint64_t> m_totalSize; // guarded; none until the folder was scanned
};

}
