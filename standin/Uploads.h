#pragma once

#include "standin/Operation.h"
#include "standin/storage/PictureFiles.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

class SqlConnection;
class Storage;

// The pictures users upload (post photos, profile photos): files named by their content
// (PictureFiles), and who uploaded which (the table "uploads"), so that one user's pictures stay
// under a cap. A call's pictures are kept as files before its change, with no lock held (keep);
// the change then records them as the user's under the server's world lock held alone (add).
// Pictures are read by any call.
class Uploads {
public:
    // The most bytes of distinct pictures one user may upload.
    static constexpr std::int64_t DefaultBytesPerUser = 64 * 1024 * 1024;

    // A picture a call uploads, checked, before its file is kept.
    struct Picture {
        std::string bytes;
        std::string extension; // "png" or "jpg"
    };

    // `folder` empty: the pictures are kept in memory.
    explicit Uploads(std::filesystem::path folder = {}, std::int64_t bytesPerUser = DefaultBytesPerUser);

    std::int64_t bytesPerUser() const { return m_bytesPerUser; }
    // The bytes of the distinct pictures the user has uploaded.
    std::int64_t bytesOf(std::int64_t userId) const;
    // The bytes the user may still upload. Under the world lock.
    std::int64_t room(std::int64_t userId) const { return m_bytesPerUser - bytesOf(userId); }
    // The error of an upload that does not fit, with the cap.
    std::string refusal() const;
    // Keeps the files of a call's pictures, before its change and with no lock held: `room` is
    // what the user could still upload when the call was prepared. The refusal, with the cap, when
    // they do not fit; else none, and `kept` holds them in order. Throws std::system_error when a
    // file cannot be written (a full disk).
    std::optional<std::string> keep(const std::vector<Picture>& pictures, std::int64_t room, std::vector<KeptPicture>& kept);
    // Records kept pictures as the user's, their rows in the change being made; the refusal, with
    // the cap, when they no longer fit (another upload of the user's came first).
    std::optional<std::string> add(std::int64_t userId, const std::vector<KeptPicture>& pictures);
    // Keeps the picture as the user's, its file written and its row in the change being made,
    // whatever the cap (a state file of an earlier stand-in, imported); its name.
    std::string put(std::int64_t userId, const std::string& bytes, std::string_view extension);
    // The bytes of the picture named `name`, or null.
    std::shared_ptr<const std::string> get(std::string_view name) const { return m_files.get(name); }
    // The picture named `name` as an answer of `contentType`: sent from its file (nothing read into
    // memory), or its bytes when pictures are kept in memory; none for a name that is no picture
    // kept here. Throws std::system_error when no more files may be opened.
    std::optional<Answer> answer(std::string_view name, const std::string& contentType) const;

    // Tests: runs before each picture's file is written, with no lock held, so that a test can hold
    // a write and see what goes on meanwhile.
    void setBeforeWrite(std::function<void()> hook) { m_beforeWrite = std::move(hook); }

    void setStorage(Storage* storage) { m_storage = storage; }
    void createTable() const;
    void writeAll() const;
    void load(SqlConnection&);

private:
    // The picture as the user's, its row written unless it was so already.
    void record(std::int64_t userId, const KeptPicture& picture);

    PictureFiles m_files;
    std::int64_t m_bytesPerUser;
    std::map<std::int64_t, std::map<std::string, std::int64_t, std::less<>>> m_byUser; // user -> name -> bytes
    Storage* m_storage = nullptr;
    std::function<void()> m_beforeWrite;
};

} // namespace standin
