#include "standin/Uploads.h"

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
    std::string cap = m_bytesPerUser % megabyte == 0 ? std::to_string(m_bytesPerUser / megabyte) + " MB" : std::to_string(m_bytesPerUser / 1024) + " KB";
    return "图片已达上限：每位用户最多上传" + cap + "图片";
}

std::string Uploads::put(std::int64_t userId, const std::string& bytes, std::string_view extension)
{
    std::string name = m_files.put(bytes, extension);
    auto& mine = m_byUser[userId];
    if (mine.emplace(name, static_cast<std::int64_t>(bytes.size())).second && m_storage)
        m_storage->write("INSERT INTO uploads (user_id, name, bytes) VALUES (?, ?, ?)", { userId, name, static_cast<std::int64_t>(bytes.size()) });
    return name;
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
    decltype(m_byUser) byUser;
    auto rows = connection.prepare("SELECT user_id, name, bytes FROM uploads");
    while (rows.step())
        byUser[rows.integer(0)][rows.text(1)] = rows.integer(2);
    m_byUser = std::move(byUser);
}

} // namespace standin
