#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

class SqlConnection;
class StateReader;
class Storage;

// One account of the stand-in.
struct User {
    std::int64_t id = 0;
    std::string userName;
    // The avatar's path on the stand-in's own host, such as "/images/avatar/12.png"; made into an
    // address with Context::url(). A path ending in "default.jpg" means no photo of one's own.
    std::string photoPath;
    std::string mobile; // empty when no number is bound
    std::string email; // the placeholder domain's address for automatically created accounts
    std::string password; // as the user chose it (the stand-in keeps it plain: a test tool)
    bool guest = false;
    std::string uuid; // the guest's device UUID
    std::int64_t coins = 0;
    // The server generated the name: the app offers a rename once.
    bool nameGenerated = false;
    // The day (days since 1970, UTC+8) of the last daily check-in, 0 for never.
    std::int64_t checkInDay = 0;
    bool pushOnFollowed = false;
    double createdAt = 0; // seconds since 1970
};

// The user table, shared by every module. Guarded by the server's world lock like the modules'
// state: look-ups from any handler, changes only from handlers registered with Access::Changes.
// With a storage, every change of a user is written to its row ("users") in the change being made.
class Users {
public:
    // The service's own account among the sample users, which the app recognises by its name.
    static constexpr std::int64_t OfficialUserId = 3;
    static constexpr const char* OfficialUserName = "VOdodu";

    // ~count sample users from `seed`, ids from 1, each with coins and an avatar path.
    void generate(std::uint64_t seed, int count = 50);

    const User* find(std::int64_t id) const;
    User* find(std::int64_t id);
    const User* findByName(std::string_view name) const;
    const User* findByMobile(std::string_view mobile) const;
    const User* findByEmail(std::string_view email) const;
    const User* findByUuid(std::string_view uuid) const;
    // Every user, in id order.
    std::vector<const User*> all() const;
    std::size_t size() const { return m_users.size(); }

    // Adds a user with the next free id (the given id is ignored) and returns it.
    User& add(User user);
    // Writes the user's row as it is now, after a change of its fields.
    void write(std::int64_t id);

    // Adds `delta` coins (negative to take). False, with nothing changed, when the user is
    // unknown or would go below zero. The caller records the change in the coin ledger.
    bool changeCoins(std::int64_t id, std::int64_t delta);
    std::int64_t coins(std::int64_t id) const;

    // Where changes are written; none for a table in memory only (tests of single modules).
    void setStorage(Storage* storage) { m_storage = storage; }
    // The table of a new database, and every user written into it.
    void createTable() const;
    void writeAll() const;
    // Replaces the users with the database's.
    void load(SqlConnection&);
    // Replaces the table with the users of a state file of an earlier stand-in; throws StateError
    // for a value not of its type.
    void fromJson(const StateReader&);

private:
    void writeRow(const User&) const;

    std::map<std::int64_t, User> m_users;
    std::int64_t m_nextId = 1;
    Storage* m_storage = nullptr;
};

} // namespace standin
