#pragma once

#include "standin/storage/PictureFiles.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace standin {

class SqlConnection;
class Storage;

// The pictures users upload (post photos, profile photos): files named by their content
// (PictureFiles), and who uploaded which (the table "uploads"), so that one user's pictures stay
// under a cap. Changes under the server's world lock held alone; pictures are read by any call.
class Uploads {
public:
    // The most bytes of distinct pictures one user may upload.
    static constexpr std::int64_t DefaultBytesPerUser = 64 * 1024 * 1024;

    // `folder` empty: the pictures are kept in memory.
    explicit Uploads(std::filesystem::path folder = {}, std::int64_t bytesPerUser = DefaultBytesPerUser);

    std::int64_t bytesPerUser() const { return m_bytesPerUser; }
    // The bytes of the distinct pictures the user has uploaded.
    std::int64_t bytesOf(std::int64_t userId) const;
    // Whether the user may upload these bytes more (a picture uploaded before costs nothing).
    bool fits(std::int64_t userId, std::int64_t bytes) const { return bytesOf(userId) + bytes <= m_bytesPerUser; }
    // The error of an upload that does not fit, with the cap.
    std::string refusal() const;
    // Keeps the picture as the user's, its file written and its row in the change being made; its
    // name. Throws std::runtime_error when the file cannot be written.
    std::string put(std::int64_t userId, const std::string& bytes, std::string_view extension);
    // The bytes of the picture named `name`, or null.
    std::shared_ptr<const std::string> get(std::string_view name) const { return m_files.get(name); }

    void setStorage(Storage* storage) { m_storage = storage; }
    void createTable() const;
    void writeAll() const;
    void load(SqlConnection&);

private:
    PictureFiles m_files;
    std::int64_t m_bytesPerUser;
    std::map<std::int64_t, std::map<std::string, std::int64_t, std::less<>>> m_byUser; // user -> name -> bytes
    Storage* m_storage = nullptr;
};

} // namespace standin
