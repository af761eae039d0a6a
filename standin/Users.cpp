/*
 * Keeps the accounts in a map by id and mirrors them to the table "users" when a storage is set.
 * New accounts go through add, which gives the id and writes the row. Fields changed through the
 * pointer from find reach the database only with a following write, while changeCoins checks,
 * changes and writes the balance itself. load and fromJson replace the whole map and set the next
 * id without writing rows; writeAll writes them, and needs the table to exist. Pointers and
 * references to users do not survive such a replacement.
 */
#include "standin/Users.h"

#include "standin/Random.h"
#include "standin/StateReader.h"
#include "standin/storage/SqlConnection.h"
#include "standin/storage/Storage.h"

#include <algorithm>

namespace standin {

namespace {

// Parts of made-up names in the service's language, as its users pick them: no real people.
const std::vector<std::string> kFirst = { "阿", "小", "老", "大", "青", "云", "风", "星", "雨", "石", "林", "山", "江", "月", "海", "木" };
const std::vector<std::string> kSecond = { "球", "哨", "门", "锋", "卫", "帅", "鹰", "狼", "虎", "豹", "马", "龙" };
const std::vector<std::string> kThird = { "", "迷", "仔", "哥", "侠", "客", "君" };

} // namespace

// All values are drawn from one seeded generator in turn, so adding, removing or moving a draw
// changes the sample users that come after it.
void Users::generate(std::uint64_t seed, int count)
{
    Random random(seed, "users");
    // Sample accounts were made over the last year before 2026-12-01.
    const double epoch = 1795996800.0;
    for (int i = 0; i < count; ++i) {
        User user;
        std::string name;
        // Draws again until no user has the name; findByName also sees the users added in earlier
        // rounds of the loop.
        do {
            name = random.pick(kFirst) + random.pick(kSecond) + random.pick(kThird);
            if (random.chance(0.4))
                name += std::to_string(random.between(1, 99));
        } while (findByName(name));
        user.userName = name;
        user.photoPath = random.chance(0.15) ? "/images/avatar/default.jpg"
                                             : "/images/avatar/" + std::to_string(m_nextId) + ".png";
        user.mobile = random.chance(0.6) ? "139" + std::to_string(10000000 + random.between(0, 89999999)) : "";
        user.email = "fan" + std::to_string(m_nextId) + "@example.net";
        user.password = "secret" + std::to_string(m_nextId);
        user.coins = random.between(0, 40) * 50;
        // Every seventeenth account has a name the service generated: the app offers a rename.
        user.nameGenerated = i % 17 == 16;
        // Replaces the picked name. The first such user comes at i = 16, which in an empty table
        // is id 17 and gives "kx100017".
        if (user.nameGenerated)
            user.userName = "kx" + std::to_string(100000 + m_nextId);
        user.createdAt = epoch - static_cast<double>(random.between(0, 365 * 86400));
        add(std::move(user));
    }
    // The service's own account, known to the app by its name alone: the third sample user.
    if (auto* official = find(OfficialUserId); official && count >= OfficialUserId)
        official->userName = OfficialUserName;
}

const User* Users::find(std::int64_t id) const
{
    auto it = m_users.find(id);
    return it == m_users.end() ? nullptr : &it->second;
}

User* Users::find(std::int64_t id)
{
    auto it = m_users.find(id);
    return it == m_users.end() ? nullptr : &it->second;
}

const User* Users::findByName(std::string_view name) const
{
    // Names have no index of their own: users are compared one by one in id order, and the first
    // exact match is returned.
    for (const auto& [id, user] : m_users) {
        if (user.userName == name)
            return &user;
    }
    return nullptr;
}

const User* Users::findByMobile(std::string_view mobile) const
{
    // An empty mobile means that no number is bound, so without this check a search for empty text
    // would return the first user without a number.
    if (mobile.empty())
        return nullptr;
    for (const auto& [id, user] : m_users) {
        if (user.mobile == mobile)
            return &user;
    }
    return nullptr;
}

const User* Users::findByEmail(std::string_view email) const
{
    if (email.empty())
        return nullptr;
    for (const auto& [id, user] : m_users) {
        if (user.email == email)
            return &user;
    }
    return nullptr;
}

const User* Users::findByUuid(std::string_view uuid) const
{
    if (uuid.empty())
        return nullptr;
    for (const auto& [id, user] : m_users) {
        // The guest flag must be set as well: an account that is no longer a guest is not found by
        // a uuid it still holds.
        if (user.guest && user.uuid == uuid)
            return &user;
    }
    return nullptr;
}

std::vector<const User*> Users::all() const
{
    std::vector<const User*> result;
    result.reserve(m_users.size());
    for (const auto& [id, user] : m_users)
        result.push_back(&user);
    return result;
}

User& Users::add(User user)
{
    user.id = m_nextId++;
    auto id = user.id;
    // Elements of a std::map stay in place when others are added, so the returned reference
    // remains valid across later calls of add.
    User& added = m_users[id] = std::move(user);
    writeRow(added);
    return added;
}

void Users::write(std::int64_t id)
{
    if (const User* user = find(id))
        writeRow(*user);
}

bool Users::changeCoins(std::int64_t id, std::int64_t delta)
{
    User* user = find(id);
    // Tested before anything changes: with 100 coins a delta of -150 is refused, while -100 is
    // accepted and leaves 0.
    if (!user || user->coins + delta < 0)
        return false;
    user->coins += delta;
    // Writes the coins column alone, so other fields changed through find still need write.
    if (m_storage)
        m_storage->write("UPDATE users SET coins = ? WHERE id = ?", { user->coins, id });
    return true;
}

// One statement serves new and changed users: an id already in the table has its other columns
// updated instead. The values must stand in the order of the column list, and a new field has to
// be added here, in createTable and in load.
void Users::writeRow(const User& user) const
{
    if (!m_storage)
        return;
    m_storage->write("INSERT INTO users (id, username, photo, mobile, email, password, guest, uuid, coins, name_generated, check_in_day, "
                     "push_on_followed, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO UPDATE SET "
                     "username = excluded.username, photo = excluded.photo, mobile = excluded.mobile, email = excluded.email, "
                     "password = excluded.password, guest = excluded.guest, uuid = excluded.uuid, coins = excluded.coins, "
                     "name_generated = excluded.name_generated, check_in_day = excluded.check_in_day, "
                     "push_on_followed = excluded.push_on_followed, created_at = excluded.created_at",
        { user.id, user.userName, user.photoPath, user.mobile, user.email, user.password, user.guest, user.uuid, user.coins,
            user.nameGenerated, user.checkInDay, user.pushOnFollowed, user.createdAt });
}

void Users::createTable() const
{
    if (!m_storage)
        return;
    // The CHECK on coins holds the database to the rule that changeCoins keeps in memory.
    m_storage->write("CREATE TABLE users (id INTEGER PRIMARY KEY, username TEXT NOT NULL, photo TEXT NOT NULL, mobile TEXT NOT NULL, "
                     "email TEXT NOT NULL, password TEXT NOT NULL, guest INTEGER NOT NULL, uuid TEXT NOT NULL, "
                     "coins INTEGER NOT NULL CHECK (coins >= 0), name_generated INTEGER NOT NULL, check_in_day INTEGER NOT NULL, "
                     "push_on_followed INTEGER NOT NULL, created_at REAL NOT NULL)");
}

void Users::writeAll() const
{
    for (const auto& [id, user] : m_users)
        writeRow(user);
}

void Users::load(SqlConnection& connection)
{
    std::map<std::int64_t, User> users;
    // The column numbers read below follow the order of this SELECT, so a column put in the middle
    // shifts all those after it. Flags are stored as integers, and any value but 0 reads as true.
    auto rows = connection.prepare("SELECT id, username, photo, mobile, email, password, guest, uuid, coins, name_generated, check_in_day, "
                                   "push_on_followed, created_at FROM users ORDER BY id");
    while (rows.step()) {
        User user;
        user.id = rows.integer(0);
        user.userName = rows.text(1);
        user.photoPath = rows.text(2);
        user.mobile = rows.text(3);
        user.email = rows.text(4);
        user.password = rows.text(5);
        user.guest = rows.integer(6) != 0;
        user.uuid = rows.text(7);
        user.coins = rows.integer(8);
        user.nameGenerated = rows.integer(9) != 0;
        user.checkInDay = rows.integer(10);
        user.pushOnFollowed = rows.integer(11) != 0;
        user.createdAt = rows.number(12);
        users[user.id] = std::move(user);
    }
    // Worked out before the map is moved from: ids 1, 2 and 7 give 8, and an empty table gives 1.
    m_nextId = users.empty() ? 1 : users.rbegin()->first + 1;
    m_users = std::move(users);
}

std::int64_t Users::coins(std::int64_t id) const
{
    const User* user = find(id);
    return user ? user->coins : 0;
}

// Reads all users into a map of its own and touches the members only at the end, so a StateError
// on the way leaves the present users as they were. The list and each user's id are required; the
// other keys fall back to the empty or zero value.
void Users::fromJson(const StateReader& state)
{
    std::map<std::int64_t, User> users;
    for (const auto& item : state["users"].elements()) {
        User user;
        // The reader is kept, not just its number, so that fail names this field in the error.
        auto id = item["id"];
        user.id = id.integer();
        if (user.id <= 0)
            id.fail("must be above 0");
        // Without this check the later of two users with the same id would silently replace the
        // earlier one in the map.
        if (users.contains(user.id))
            id.fail("is given to two users");
        user.userName = item.text("username", {});
        user.photoPath = item.text("photo", {});
        user.mobile = item.text("mobile", {});
        user.email = item.text("email", {});
        user.password = item.text("password", {});
        user.guest = item.boolean("guest", false);
        user.uuid = item.text("uuid", {});
        user.coins = item.integer("coins", 0);
        user.nameGenerated = item.boolean("name_generated", false);
        user.checkInDay = item.integer("check_in_day", 0);
        user.pushOnFollowed = item.boolean("push_on_followed", false);
        user.createdAt = item.number("created_at", 0.0);
        users[user.id] = std::move(user);
    }
    std::int64_t nextId = users.empty() ? 1 : users.rbegin()->first + 1;
    // The file's next_id can raise the next id but not lower it below a free one: with a highest
    // id of 7, next_id 12 gives 12 and next_id 5 gives 8.
    nextId = std::max(nextId, state.integer("next_id", 1));
    m_users = std::move(users);
    m_nextId = nextId;
}

} // namespace standin
