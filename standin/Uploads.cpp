/*
 * Stores uploaded pictures through PictureFiles and keeps a map of names and sizes for each user,
 * from which the room left under the cap is worked out. An upload goes through keep, which writes
 * files but records nothing, and then through add, which checks the cap again, since another
 * upload may have used the room meanwhile. Recording goes to the map and, when a storage is set,
 * to a row. load fills the map from the rows, and writeAll writes the rows from the map.
 */
#include "standin/Uploads.h"

#include "standin/FileBody.h"

#include "standin/storage/SqlConnection.h"
#include "standin/storage/Storage.h"

namespace standin {

Uploads::Uploads(std::filesystem::path folder, std::int64_t bytesPerUser)
    : m_files(std::move(folder))
    , m_bytesPerUser(bytesPerUser)
{
}

std::int64_t Uploads::bytesOf(std::int64_t userId) const
{
    auto found = m_byUser.find(userId);
    if (found == m_byUser.end())
        return 0;
    std::int64_t total = 0;
    for (const auto& [name, bytes] : found->second)
        total += bytes;
    return total;
}

std::string Uploads::refusal() const
{
    constexpr std::int64_t megabyte = 1024 * 1024;
    // A cap of whole megabytes is shown in MB, any other in KB: 67108864 gives "64 MB", 1572864
    // gives "1536 KB".
    std::string cap = m_bytesPerUser % megabyte == 0 ? std::to_string(m_bytesPerUser / megabyte) + " MB" : std::to_string(m_bytesPerUser / 1024) + " KB";
    return "图片已达上限：每位用户最多上传" + cap + "图片";
}

// Takes the room as an argument because m_byUser may not be read without the world lock. The sizes
// are summed before the first write, so a refused call leaves no files.
std::optional<std::string> Uploads::keep(const std::vector<Picture>& pictures, std::int64_t room, std::vector<KeptPicture>& kept)
{
    std::int64_t bytes = 0;
    for (const auto& picture : pictures)
        bytes += static_cast<std::int64_t>(picture.bytes.size());
    if (bytes > room)
        return refusal();
    kept.clear();
    for (const auto& picture : pictures) {
        if (m_beforeWrite)
            m_beforeWrite();
        kept.push_back({ m_files.put(picture.bytes, picture.extension), static_cast<std::int64_t>(picture.bytes.size()) });
    }
    return std::nullopt;
}

std::optional<std::string> Uploads::add(std::int64_t userId, const std::vector<KeptPicture>& pictures)
{
    std::int64_t bytes = 0;
    for (const auto& picture : pictures)
        bytes += picture.bytes;
    if (bytes > room(userId))
        return refusal();
    // Reached only when the whole set fits, so a refusal records none of the pictures.
    for (const auto& picture : pictures)
        record(userId, picture);
    return std::nullopt;
}

std::optional<Answer> Uploads::answer(std::string_view name, const std::string& contentType) const
{
    if (auto file = m_files.file(name))
        return Answer::rawFile(contentType, std::move(file));
    // With a folder set, a name without a file is no picture; only pictures kept in memory go on
    // to get().
    if (!m_files.folder().empty())
        return std::nullopt;
    if (auto bytes = m_files.get(name))
        return Answer::raw(contentType, std::move(bytes));
    return std::nullopt;
}

std::string Uploads::put(std::int64_t userId, const std::string& bytes, std::string_view extension)
{
    KeptPicture picture { m_files.put(bytes, extension), static_cast<std::int64_t>(bytes.size()) };
    record(userId, picture);
    return picture.name;
}

void Uploads::record(std::int64_t userId, const KeptPicture& picture)
{
    // emplace adds nothing for a name the user already has, so a picture sent twice counts once
    // and its row is not inserted against the primary key again.
    if (m_byUser[userId].emplace(picture.name, picture.bytes).second && m_storage)
        m_storage->write("INSERT INTO uploads (user_id, name, bytes) VALUES (?, ?, ?)", { userId, picture.name, picture.bytes });
}

void Uploads::createTable() const
{
    if (m_storage)
        m_storage->write("CREATE TABLE uploads (user_id INTEGER NOT NULL, name TEXT NOT NULL, bytes INTEGER NOT NULL, "
                         "PRIMARY KEY (user_id, name)) WITHOUT ROWID");
}

void Uploads::writeAll() const
{
    if (!m_storage)
        return;
    for (const auto& [userId, names] : m_byUser) {
        for (const auto& [name, bytes] : names)
            m_storage->write("INSERT INTO uploads (user_id, name, bytes) VALUES (?, ?, ?)", { userId, name, bytes });
    }
}

void Uploads::load(SqlConnection& connection)
{
    // Filled aside, so that a read that throws leaves the present records in place.
    decltype(m_byUser) byUser;
    auto rows = connection.prepare("SELECT user_id, name, bytes FROM uploads");
    while (rows.step())
        byUser[rows.integer(0)][rows.text(1)] = rows.integer(2);
    m_byUser = std::move(byUser);
}

} // namespace standin
