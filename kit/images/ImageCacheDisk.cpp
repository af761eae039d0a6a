/*
 * Stores each picture's bytes in a file whose head repeats the key and the lengths, so a read can
 * tell a damaged or foreign file from a hit. Calls that touch the folder take the mutex
 * themselves, while the helpers ending in Locked expect it to be held already. The folder's total
 * is counted when first needed and then adjusted by later calls, which saves a scan on each store.
 * A file's modification time stands for its last use, so a read also writes to the folder.
 */
#include "kit/images/ImageCacheDisk.h"

#include "kit/base/Crypto.h"
#include "kit/store/Files.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace kit {

namespace {

constexpr char Mark[4] = { 'K', 'X', 'I', 'C' };

// Appends the value lowest byte first, whatever the machine's byte order: 300 becomes 0x2C, 0x01
// and six zero bytes.
void putU64(Bytes& out, uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Does not check bounds: the caller makes sure that eight bytes follow `at`.
uint64_t getU64(const Bytes& in, size_t at)
{
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value |= static_cast<uint64_t>(in[at + i]) << (8 * i);
    return value;
}

// Limits counting, trimming and clearing to names of the form fileNameForKey gives, so other files
// in the folder are left alone.
bool isCacheFileName(const std::string& name)
{
    return name.size() == 40 && std::all_of(name.begin(), name.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}

ImageCacheDisk::ImageCacheDisk(std::filesystem::path folder, uint64_t byteLimit)
    : m_folder(std::move(folder))
    , m_byteLimit(byteLimit)
{
}

uint64_t ImageCacheDisk::byteLimit() const
{
    std::lock_guard lock(m_mutex);
    return m_byteLimit;
}

void ImageCacheDisk::setByteLimit(uint64_t limit)
{
    std::lock_guard lock(m_mutex);
    m_byteLimit = limit;
    trimLocked();
}

std::string ImageCacheDisk::fileNameForKey(const std::string& key)
{
    // The digest is 20 bytes, hence 40 digits, and gives a usable file name whatever characters or
    // length the key has.
    return hexString(sha1(key));
}

std::filesystem::path ImageCacheDisk::pathForKey(const std::string& key) const
{
    return m_folder / fileNameForKey(key);
}

std::optional<Bytes> ImageCacheDisk::dataForKey(const std::string& key)
{
    // The folder is const, so it can be tested before the lock is taken.
    if (m_folder.empty())
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    auto path = pathForKey(key);
    // storeData keeps no file longer than the bound: a longer one (damaged, or not the cache's) is
    // not read, and goes.
    auto file = readStoreFile(path, m_byteLimit);
    if (!file) {
        if (file.error().code == EFBIG) {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
            m_totalSize.reset(); // counted anew when next needed
        }
        return std::nullopt;
    }
    const Bytes& all = *file;
    // Mark, key length, key, data length: a key of 20 bytes gives 4 + 8 + 20 + 8 = 40.
    size_t head = sizeof Mark + 8 + key.size() + 8;
    // The order matters: the size test keeps the later reads inside the buffer, and the stored key
    // is compared only once its length matches.
    bool intact = all.size() >= head && std::memcmp(all.data(), Mark, sizeof Mark) == 0
        && getU64(all, sizeof Mark) == key.size()
        && std::equal(key.begin(), key.end(), all.begin() + sizeof Mark + 8)
        && getU64(all, sizeof Mark + 8 + key.size()) == all.size() - head;
    if (!intact) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        // Capped at the total, because an unsigned subtraction below zero would wrap to a huge
        // size.
        if (m_totalSize)
            *m_totalSize -= std::min<uint64_t>(*m_totalSize, all.size());
        return std::nullopt;
    }
    std::error_code ignored;
    // Marks the file as just used, which puts it behind older ones when the folder is trimmed; a
    // failure here does not spoil the hit.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), ignored);
    return Bytes(all.begin() + static_cast<long>(head), all.end());
}

void ImageCacheDisk::storeData(const std::string& key, const Bytes& data)
{
    if (m_folder.empty())
        return;
    std::lock_guard lock(m_mutex);
    Bytes file(std::begin(Mark), std::end(Mark));
    file.reserve(sizeof Mark + 16 + key.size() + data.size());
    putU64(file, key.size());
    file.insert(file.end(), key.begin(), key.end());
    putU64(file, data.size());
    file.insert(file.end(), data.begin(), data.end());
    // The head counts towards the bound too, as it does when dataForKey reads the file back.
    if (file.size() > m_byteLimit)
        return;
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    auto path = pathForKey(key);
    uint64_t previous = 0;
    // The old file's size has to be taken before the write replaces it.
    if (auto size = std::filesystem::file_size(path, error); !error)
        previous = size;
    if (!writeFileAtomically(path, file))
        return;
    // Set from the fine clock, so that files stored one after the other keep their order.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), error);
    scanLocked();
    *m_totalSize = *m_totalSize - std::min(*m_totalSize, previous) + file.size();
    trimLocked();
}

void ImageCacheDisk::removeDataForKey(const std::string& key)
{
    if (m_folder.empty())
        return;
    std::lock_guard lock(m_mutex);
    std::error_code error;
    auto path = pathForKey(key);
    auto size = std::filesystem::file_size(path, error);
    if (std::filesystem::remove(path, error) && m_totalSize && !error)
        *m_totalSize -= std::min(*m_totalSize, static_cast<uint64_t>(size));
}

void ImageCacheDisk::removeAll()
{
    if (m_folder.empty())
        return;
    std::lock_guard lock(m_mutex);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder, error))
        if (isCacheFileName(entry.path().filename().string()))
            std::filesystem::remove(entry.path(), error);
    m_totalSize = 0;
}

uint64_t ImageCacheDisk::totalSize()
{
    if (m_folder.empty())
        return 0;
    std::lock_guard lock(m_mutex);
    // Forces a fresh count, so changes made to the folder from outside are seen.
    m_totalSize.reset();
    scanLocked();
    return *m_totalSize;
}

void ImageCacheDisk::scanLocked()
{
    if (!m_totalSize)
        m_totalSize = folderBytes(m_folder, isCacheFileName);
}

void ImageCacheDisk::trimLocked()
{
    scanLocked();
    // The size trimFolder returns becomes the new total, so no second scan is needed.
    if (*m_totalSize > m_byteLimit)
        m_totalSize = trimFolder(m_folder, m_byteLimit, isCacheFileName);
}

}
