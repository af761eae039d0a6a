/*
 * Keeps the community's records in memory, together with counts and indexes derived from them, and
 * answers look-ups from there. Methods that add or change a record update the memory first and
 * then, if a storage is attached, write the same change to its SQL tables. Indexes hold positions
 * in the record lists and look-ups by id are binary searches, so records are appended with rising
 * ids and never erased or reordered; a deleted post is only marked. load and fromJson fill a
 * separate store, rebuild its indexes with reindex and move it over this one at the end. No lock
 * is taken here, so callers must keep changes apart from other use.
 */
#include "standin/community/CommunityStore.h"

#include "standin/StateReader.h"
#include "standin/community/Base64Text.h"
#include "standin/storage/SqlConnection.h"
#include "standin/storage/SqlStatement.h"
#include "standin/storage/Storage.h"

#include <algorithm>

namespace standin {

namespace {

using nlohmann::json;

// Expects a settled tip; callers leave out those whose result is still -100. A result of zero or
// below counts as settled but not as won.
void addTo(CommunityStore::SettledTotals& sums, const CommunityStore::Tip& tip)
{
    ++sums.count;
    sums.won += tip.result > 0 ? 1 : 0;
    sums.staked += tip.stake;
    sums.result += tip.resultCoin;
}

// Takes the first two elements of each item as a pair; a pair listed twice ends up in the set
// once.
CommunityStore::IdPairs pairsFrom(const StateReader& list)
{
    CommunityStore::IdPairs set;
    for (const auto& item : list.elements())
        set.insert({ item.at(0).integer(), item.at(1).integer() });
    return set;
}

// A record's fields in the order of its table's columns, read from a row of the table (column
// after column) or from an object of a state file (by key), so that one reader of each record
// serves both.
class RowFields {
public:
    // Starts at the first column, so every row needs a new RowFields.
    explicit RowFields(const SqlStatement& row)
        : m_row(row)
    {
    }
    // The key is ignored: each read takes the next column, so the order of the calls alone decides
    // which value lands where.
    std::int64_t integer(const char*) { return m_row.integer(m_column++); }
    int smallInteger(const char* key) { return static_cast<int>(integer(key)); }
    double number(const char*) { return m_row.number(m_column++); }
    std::string text(const char*) { return m_row.text(m_column++); }
    bool boolean(const char* key) { return integer(key) != 0; }

private:
    // Refers to the statement itself, so the fields must be read before it steps on to another
    // row.
    const SqlStatement& m_row;
    int m_column = 0;
};

// Finds values by key, so here the order of the calls doesn't matter. It has the same methods as
// RowFields, which lets the templates below take either.
class StateFields {
public:
    explicit StateFields(const StateReader& state)
        : m_state(state)
    {
    }
    std::int64_t integer(const char* key) { return m_state[key].integer(); }
    int smallInteger(const char* key) { return m_state[key].smallInteger(); }
    double number(const char* key) { return m_state[key].number(); }
    std::string text(const char* key) { return m_state[key].text(); }
    bool boolean(const char* key) { return m_state[key].boolean(); }

private:
    const StateReader& m_state;
};

// The order of these reads has to match the SELECT in load: the second call reads user_id because
// that is the second column. Swapping two lines would still work for a state file but would mix up
// the columns of a table row. The same holds for the other record readers below.
template<typename Fields>
CommunityStore::Tip tipFrom(Fields fields)
{
    CommunityStore::Tip t;
    t.id = fields.integer("id");
    t.userId = fields.integer("user");
    t.raceId = fields.integer("race");
    t.type = fields.text("type");
    t.yazhu = fields.text("yazhu");
    t.pankou = fields.text("pankou");
    t.peilv = fields.text("peilv");
    t.allPeilv = fields.text("all_peilv");
    t.stake = fields.integer("stake");
    t.price = fields.integer("price");
    t.reason = fields.text("reason");
    t.addTime = fields.number("time");
    t.result = fields.smallInteger("result");
    t.resultCoin = fields.integer("result_coin");
    return t;
}

// Without its pictures, which are rows of their own.
template<typename Fields>
CommunityStore::NewsPost postFrom(Fields fields)
{
    CommunityStore::NewsPost p;
    p.id = fields.integer("id");
    p.userId = fields.integer("user");
    p.title = fields.text("title");
    p.text = fields.text("text");
    p.addTime = fields.number("time");
    p.deleted = fields.boolean("deleted");
    return p;
}

// The state file nests the pictures in their post, in order; load gets them from post_pictures
// instead.
CommunityStore::NewsPost postWithPicturesFrom(const StateReader& j)
{
    auto p = postFrom(StateFields(j));
    for (const auto& picture : j["pictures"].elements())
        p.pictures.push_back({ picture["id"].text(), picture["w"].smallInteger(), picture["h"].smallInteger() });
    return p;
}

// The owner is a race or a news post, as on_race tells, so an owner id means nothing without that
// flag.
template<typename Fields>
CommunityStore::Comment commentFrom(Fields fields)
{
    CommunityStore::Comment c;
    c.id = fields.integer("id");
    c.userId = fields.integer("user");
    c.onRace = fields.boolean("on_race");
    c.ownerId = fields.integer("owner");
    c.replyTo = fields.integer("reply_to");
    c.text = fields.text("text");
    c.addTime = fields.number("time");
    c.deleted = fields.boolean("deleted");
    return c;
}

// A new field needs a place here, in the SELECT of load, in writeMessage and in createTables, at
// matching positions in the first two.
template<typename Fields>
CommunityStore::Message messageFrom(Fields fields)
{
    CommunityStore::Message m;
    m.id = fields.integer("id");
    m.userId = fields.integer("user");
    m.type = fields.text("type");
    m.addTime = fields.number("time");
    m.read = fields.boolean("read");
    m.commentId = fields.integer("comment");
    m.newsId = fields.integer("news");
    m.raceId = fields.integer("race");
    m.followerId = fields.integer("follower");
    m.tipId = fields.integer("tip");
    m.teamId = fields.text("team");
    m.text = fields.text("text");
    return m;
}

// The strings are keys of the state file and may differ from the column names: "product" is filled
// from product_id.
template<typename Fields>
CommunityStore::Transaction transactionFrom(Fields fields)
{
    CommunityStore::Transaction t;
    t.id = fields.integer("id");
    t.userId = fields.integer("user");
    t.tranType = fields.text("type");
    t.amount = fields.integer("amount");
    t.status = fields.text("status");
    t.balance = fields.integer("balance");
    t.addTime = fields.number("time");
    t.raceId = fields.integer("race");
    t.productId = fields.text("product");
    t.company = fields.text("company");
    t.number = fields.text("number");
    return t;
}

// Every row `sql` selects, as records, in order.
template<typename Records, typename Record>
void readRows(SqlConnection& connection, SqlText sql, Records& records, Record (*from)(RowFields))
{
    // Appends in the order of the statement, so it takes ORDER BY id in the SQL to give the sorted
    // list that findById needs.
    auto rows = connection.prepare(sql);
    while (rows.step())
        records.push_back(from(RowFields(rows)));
}

// Gives a null pointer for an unknown id. Among ids 1, 2 and 5 a search for 3 stops at 5, and the
// comparison afterwards turns that into a miss. A pointer found stays valid while records are
// appended, since a deque doesn't move its elements when it grows at the end.
template<typename Record>
auto findById(std::deque<Record>& records, std::int64_t id) -> Record*
{
    // Records are appended with rising ids, so the list stays sorted by id.
    auto it = std::lower_bound(records.begin(), records.end(), id, [](const Record& r, std::int64_t v) { return r.id < v; });
    return it != records.end() && it->id == id ? &*it : nullptr;
}

// Stands in for a missing list, since listIn returns a reference and needs an object that outlives
// the call.
const std::vector<std::size_t> kNone;

// Uses find so that asking about an unknown key adds no entry and works on a const map. The list
// returned is the live one: a later add for the same key may move its elements, so don't hold
// iterators across it.
template<typename Map, typename Key>
const std::vector<std::size_t>& listIn(const Map& map, const Key& key)
{
    auto it = map.find(key);
    return it == map.end() ? kNone : it->second;
}

// A key without an entry counts as 0, the same as one whose count has gone back down to 0.
template<typename Map, typename Key>
std::int64_t countIn(const Map& map, const Key& key)
{
    auto it = map.find(key);
    return it == map.end() ? 0 : it->second;
}

}

// Change a result through settle and not through this pointer, or the settled totals and the table
// row fall behind.
CommunityStore::Tip* CommunityStore::tip(std::int64_t id)
{
    return findById(tips, id);
}
const CommunityStore::Tip* CommunityStore::tip(std::int64_t id) const
{
    // The const is cast away only so that one findById serves both overloads; nothing is changed,
    // and the pointer returned is const again.
    return findById(const_cast<std::deque<Tip>&>(tips), id);
}
// Finds deleted posts too, so callers that must not show them have to check the flag.
CommunityStore::NewsPost* CommunityStore::post(std::int64_t id)
{
    return findById(news, id);
}
const CommunityStore::NewsPost* CommunityStore::post(std::int64_t id) const
{
    return findById(const_cast<std::deque<NewsPost>&>(news), id);
}
const CommunityStore::Comment* CommunityStore::comment(std::int64_t id) const
{
    return findById(const_cast<std::deque<Comment>&>(comments), id);
}

// Walks the list in order, so the first product with the id wins; a null pointer means there is
// none.
const CommunityStore::Product* CommunityStore::product(std::string_view id) const
{
    for (const auto& item : products) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

// Read from a count that follow and unfollow keep up to date, so the set of follows isn't walked.
std::int64_t CommunityStore::followerCount(std::int64_t user) const
{
    return countIn(m_followerCounts, user);
}

std::int64_t CommunityStore::followingCount(std::int64_t user) const
{
    return countIn(m_followingCounts, user);
}

// Leaves out deleted posts: remove takes them off the count, and reindex skips them.
std::int64_t CommunityStore::postCount(std::int64_t user) const
{
    return countIn(m_postCounts, user);
}

// Covers comments on news posts that aren't deleted; comments on a race with the same id are not
// mixed in.
std::int64_t CommunityStore::commentCount(std::int64_t post) const
{
    return countIn(m_commentCounts, post);
}

// The numbers are positions in tips, not ids, in the order the tips were added.
const std::vector<std::size_t>& CommunityStore::tipsOf(std::int64_t user) const
{
    return listIn(m_tipsByUser, user);
}

// The flag is part of the key because a race and a post can share an id. Deleted comments are in
// this list, although commentCount leaves them out.
const std::vector<std::size_t>& CommunityStore::commentsOn(bool onRace, std::int64_t owner) const
{
    return listIn(m_commentsByOwner, std::make_pair(onRace, owner));
}

const std::vector<std::size_t>& CommunityStore::messagesOf(std::int64_t user) const
{
    return listIn(m_messagesByUser, user);
}

const std::vector<std::size_t>& CommunityStore::transactionsOf(std::int64_t user) const
{
    return listIn(m_transactionsByUser, user);
}

// Entry i of from holds the totals of tip i and of those after it, so one binary search answers
// the question. With times 10, 20 and 30 and since 20 the search stops at 1, and from[1] covers
// the tips at 20 and 30. With since 31 it runs off the end and the totals are zero.
CommunityStore::SettledTotals CommunityStore::settledSince(std::int64_t user, double since) const
{
    auto found = m_settledByUser.find(user);
    if (found == m_settledByUser.end())
        return {};
    const auto& times = found->second.times;
    auto first = static_cast<std::size_t>(std::lower_bound(times.begin(), times.end(), since) - times.begin());
    return first < times.size() ? found->second.from[first] : SettledTotals {};
}

void CommunityStore::indexTip(std::size_t index)
{
    m_tipsByUser[tips[index].userId].push_back(index);
}

// Must be called once for a tip, when it becomes settled; a second call would count it twice.
void CommunityStore::addSettled(const Tip& tip)
{
    auto& mine = m_settledByUser[tip.userId];
    // After the tips added at the same time, before those added later.
    auto at = static_cast<std::size_t>(std::upper_bound(mine.times.begin(), mine.times.end(), tip.addTime) - mine.times.begin());
    // Starts from the totals of the tips after the new one, read before the inserts shift them.
    // With times 10 and 30, a tip at 20 gets place 1 and starts from the totals of the tip at 30.
    SettledTotals sums = at < mine.from.size() ? mine.from[at] : SettledTotals {};
    addTo(sums, tip);
    mine.times.insert(mine.times.begin() + static_cast<std::ptrdiff_t>(at), tip.addTime);
    mine.from.insert(mine.from.begin() + static_cast<std::ptrdiff_t>(at), sums);
    // Entries before the new tip cover it too, so it is added to each. In the example the one at
    // 10 then covers three tips, while the one at 30 stays as it was.
    for (std::size_t i = 0; i < at; ++i)
        addTo(mine.from[i], tip);
}

// Builds one user's totals anew from the tips, for when the old ones can't simply be added to.
void CommunityStore::sumSettled(std::int64_t user)
{
    std::vector<const Tip*> settled;
    for (auto index : tipsOf(user)) {
        if (tips[index].result != -100)
            settled.push_back(&tips[index]);
    }
    // The totals need rising times, and a tip's time need not follow the order of the ids.
    std::stable_sort(settled.begin(), settled.end(), [](const Tip* a, const Tip* b) { return a->addTime < b->addTime; });
    SettledTips mine;
    mine.times.resize(settled.size());
    mine.from.resize(settled.size());
    SettledTotals sums;
    // Goes from the latest tip back, so the running sum at i already covers the later ones. The
    // test comes before the decrement, which lets an unsigned index reach 0 and skips an empty
    // list.
    for (auto i = settled.size(); i-- > 0;) {
        addTo(sums, *settled[i]);
        mine.times[i] = settled[i]->addTime;
        mine.from[i] = sums;
    }
    // Replaces the user's old totals whole; without settled tips the lists are empty and
    // settledSince gives zeros.
    m_settledByUser[user] = std::move(mine);
}

// Puts the comment in its owner's list whatever its state, but counts it only if it is on a news
// post and not deleted.
void CommunityStore::indexComment(std::size_t index)
{
    const auto& comment = comments[index];
    m_commentsByOwner[{ comment.onRace, comment.ownerId }].push_back(index);
    if (!comment.onRace && !comment.deleted)
        ++m_commentCounts[comment.ownerId];
}

// Rebuilds the derived maps from the records alone. They are cleared first, as the loops below add
// to what is there and a second run would double the counts.
void CommunityStore::reindex()
{
    m_postCounts.clear();
    m_commentCounts.clear();
    m_followerCounts.clear();
    m_followingCounts.clear();
    m_tipsByUser.clear();
    m_commentsByOwner.clear();
    m_messagesByUser.clear();
    m_transactionsByUser.clear();
    m_settledByUser.clear();
    for (std::size_t i = 0; i < tips.size(); ++i)
        indexTip(i);
    // Has to wait until the tips are indexed, since sumSettled finds a user's tips through that
    // index. One pass per user also spares the repeated updates of earlier entries that addSettled
    // would make.
    for (const auto& [user, indexes] : m_tipsByUser)
        sumSettled(user);
    for (const auto& post : news) {
        if (!post.deleted)
            ++m_postCounts[post.userId];
    }
    for (std::size_t i = 0; i < comments.size(); ++i)
        indexComment(i);
    for (std::size_t i = 0; i < messages.size(); ++i)
        m_messagesByUser[messages[i].userId].push_back(i);
    for (std::size_t i = 0; i < transactions.size(); ++i)
        m_transactionsByUser[transactions[i].userId].push_back(i);
    for (const auto& [follower, followed] : follows) {
        ++m_followingCounts[follower];
        ++m_followerCounts[followed];
    }
}

// Any id in the item is replaced by the next free one. The reference returned stays valid through
// later adds, but not once load or fromJson replaces the records.
CommunityStore::Tip& CommunityStore::addTip(Tip item)
{
    item.id = nextTipId++;
    tips.push_back(std::move(item));
    indexTip(tips.size() - 1);
    // A tip may arrive already settled, and then it goes into the totals at once.
    if (tips.back().result != -100)
        addSettled(tips.back());
    writeTip(tips.back());
    return tips.back();
}

CommunityStore::NewsPost& CommunityStore::addPost(NewsPost item)
{
    item.id = nextNewsId++;
    news.push_back(std::move(item));
    // Counted by the same rule as in reindex, so the count comes out the same after a restart.
    if (!news.back().deleted)
        ++m_postCounts[news.back().userId];
    writePost(news.back());
    return news.back();
}

// The comment is indexed after it is appended, because indexComment reads it back from its
// position.
CommunityStore::Comment& CommunityStore::addComment(Comment item)
{
    item.id = nextCommentId++;
    comments.push_back(std::move(item));
    indexComment(comments.size() - 1);
    writeComment(comments.back());
    return comments.back();
}

CommunityStore::Message& CommunityStore::addMessage(Message item)
{
    item.id = nextMessageId++;
    messages.push_back(std::move(item));
    // Keeps positions in the order of adding, so a user's latest message is at the end of the
    // list.
    m_messagesByUser[messages.back().userId].push_back(messages.size() - 1);
    writeMessage(messages.back());
    return messages.back();
}

// Records the amount and the balance as given; no coins are moved here and the balance isn't
// checked.
CommunityStore::Transaction& CommunityStore::addTransaction(Transaction item)
{
    item.id = nextTransactionId++;
    transactions.push_back(std::move(item));
    m_transactionsByUser[transactions.back().userId].push_back(transactions.size() - 1);
    writeTransaction(transactions.back());
    return transactions.back();
}

// The tip must be the one kept in tips and not a copy, since sumSettled reads the results from
// there again.
void CommunityStore::settle(Tip& tip, int result, std::int64_t resultCoin)
{
    // Has to be read before the result is overwritten, as it decides how the totals are brought up
    // to date.
    bool settledBefore = tip.result != -100;
    tip.result = result;
    tip.resultCoin = resultCoin;
    // A tip settled before is already in the totals with its old result, and one set back to -100
    // must leave them, so both need a new sum. A first settling can just be added.
    if (settledBefore || result == -100)
        sumSettled(tip.userId);
    else
        addSettled(tip);
    if (m_storage)
        m_storage->write("UPDATE tips SET result = ?, result_coin = ? WHERE id = ?", { result, resultCoin, tip.id });
}

// Marks the post and keeps it, so positions and the binary search by id stay right. The early
// return keeps a second call from lowering the author's count again.
void CommunityStore::remove(NewsPost& post)
{
    if (post.deleted)
        return;
    post.deleted = true;
    --m_postCounts[post.userId];
    if (m_storage)
        m_storage->write("UPDATE posts SET deleted = 1 WHERE id = ?", { post.id });
}

// A message already read costs no write.
void CommunityStore::markRead(Message& message)
{
    if (message.read)
        return;
    message.read = true;
    if (m_storage)
        m_storage->write("UPDATE messages SET read = 1 WHERE id = ?", { message.id });
}

// Gives false and writes nothing if the buyer already has the tip. The table's primary key would
// refuse a second row for the pair, so the set is asked first.
bool CommunityStore::addPurchase(std::int64_t buyer, std::int64_t tip)
{
    if (!purchases.insert({ buyer, tip }).second)
        return false;
    if (m_storage)
        m_storage->write("INSERT INTO purchases (buyer, tip_id) VALUES (?, ?)", { buyer, tip });
    return true;
}

// Gives the pair's place in the set, or the place where it would go, and whether it is there. The
// place can be passed on to addPurchase to save a second search.
CommunityStore::PurchasePlace CommunityStore::findPurchase(std::int64_t buyer, std::int64_t tip) const
{
    auto at = purchases.lower_bound({ buyer, tip });
    return { at, at != purchases.end() && *at == std::pair(buyer, tip) };
}

// Only for a pair that findPurchase did not find: the row is written without another check. The
// place is a hint, so one that no longer fits costs time but doesn't put the pair in the wrong
// order.
void CommunityStore::addPurchase(std::int64_t buyer, std::int64_t tip, PurchasePlace place)
{
    purchases.emplace_hint(place.at, buyer, tip);
    if (m_storage)
        m_storage->write("INSERT INTO purchases (buyer, tip_id) VALUES (?, ?)", { buyer, tip });
}

// The counts change only when the pair is new; counting a repeated follow would leave them out of
// step with the set.
bool CommunityStore::follow(std::int64_t follower, std::int64_t followed)
{
    if (!follows.insert({ follower, followed }).second)
        return false;
    ++m_followingCounts[follower];
    ++m_followerCounts[followed];
    if (m_storage)
        m_storage->write("INSERT INTO follows (follower, followed) VALUES (?, ?)", { follower, followed });
    return true;
}

bool CommunityStore::unfollow(std::int64_t follower, std::int64_t followed)
{
    // erase gives the number of pairs removed, so 0 means there was no such follow and the counts
    // must stay.
    if (!follows.erase({ follower, followed }))
        return false;
    --m_followingCounts[follower];
    --m_followerCounts[followed];
    if (m_storage)
        m_storage->write("DELETE FROM follows WHERE follower = ? AND followed = ?", { follower, followed });
    return true;
}

// Blocking the same post again does nothing, and the set's answer also keeps a second row from
// being written.
void CommunityStore::block(std::int64_t user, std::int64_t post)
{
    if (blocks.insert({ user, post }).second && m_storage)
        m_storage->write("INSERT INTO blocks (user_id, post_id) VALUES (?, ?)", { user, post });
}

void CommunityStore::report(std::int64_t user, std::int64_t post)
{
    if (reports.insert({ user, post }).second && m_storage)
        m_storage->write("INSERT INTO reports (user_id, post_id) VALUES (?, ?)", { user, post });
}

// Without a storage the tip lives in memory alone. This is a plain INSERT, so it may run once per
// id; later changes go through the UPDATE in settle.
void CommunityStore::writeTip(const Tip& t) const
{
    if (m_storage)
        m_storage->write("INSERT INTO tips (id, user_id, race_id, type, yazhu, pankou, peilv, all_peilv, stake, price, reason, add_time, result, "
                         "result_coin) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            { t.id, t.userId, t.raceId, t.type, t.yazhu, t.pankou, t.peilv, t.allPeilv, t.stake, t.price, t.reason, t.addTime, t.result, t.resultCoin });
}

void CommunityStore::writePost(const NewsPost& p) const
{
    if (!m_storage)
        return;
    m_storage->write("INSERT INTO posts (id, user_id, title, text, add_time, deleted) VALUES (?, ?, ?, ?, ?, ?)",
        { p.id, p.userId, p.title, p.text, p.addTime, p.deleted });
    // The position keeps the pictures in their order, counted from 0 in each post; load sorts by
    // it.
    int position = 0;
    for (const auto& picture : p.pictures) {
        m_storage->write("INSERT INTO post_pictures (post_id, position, name, width, height) VALUES (?, ?, ?, ?, ?)",
            { p.id, position++, picture.id, picture.width, picture.height });
    }
}

// The values follow the column names in the statement one by one, so a new column needs its name,
// a question mark and a value at the same place.
void CommunityStore::writeComment(const Comment& c) const
{
    if (m_storage)
        m_storage->write("INSERT INTO comments (id, user_id, on_race, owner_id, reply_to, text, add_time, deleted) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            { c.id, c.userId, c.onRace, c.ownerId, c.replyTo, c.text, c.addTime, c.deleted });
}

void CommunityStore::writeMessage(const Message& m) const
{
    if (m_storage)
        m_storage->write("INSERT INTO messages (id, user_id, type, add_time, read, comment_id, news_id, race_id, follower_id, tip_id, team_id, text) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            { m.id, m.userId, m.type, m.addTime, m.read, m.commentId, m.newsId, m.raceId, m.followerId, m.tipId, m.teamId, m.text });
}

void CommunityStore::writeTransaction(const Transaction& t) const
{
    if (m_storage)
        m_storage->write("INSERT INTO coin_transactions (id, user_id, type, amount, status, balance, add_time, race_id, product_id, company, number) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            { t.id, t.userId, t.tranType, t.amount, t.status, t.balance, t.addTime, t.raceId, t.productId, t.company, t.number });
}

// There is no IF NOT EXISTS, so this is for a database that doesn't have these tables yet.
void CommunityStore::createTables(Storage& storage)
{
    storage.write("CREATE TABLE tips (id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, race_id INTEGER NOT NULL, type TEXT NOT NULL, "
                  "yazhu TEXT NOT NULL, pankou TEXT NOT NULL, peilv TEXT NOT NULL, all_peilv TEXT NOT NULL, stake INTEGER NOT NULL, "
                  "price INTEGER NOT NULL, reason TEXT NOT NULL, add_time REAL NOT NULL, result INTEGER NOT NULL, result_coin INTEGER NOT NULL)");
    storage.write("CREATE TABLE posts (id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, title TEXT NOT NULL, text TEXT NOT NULL, "
                  "add_time REAL NOT NULL, deleted INTEGER NOT NULL)");
    // The key is the post and the position, so two pictures can't share a place in one post.
    storage.write("CREATE TABLE post_pictures (post_id INTEGER NOT NULL, position INTEGER NOT NULL, name TEXT NOT NULL, "
                  "width INTEGER NOT NULL, height INTEGER NOT NULL, PRIMARY KEY (post_id, position)) WITHOUT ROWID");
    storage.write("CREATE TABLE comments (id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, on_race INTEGER NOT NULL, owner_id INTEGER NOT NULL, "
                  "reply_to INTEGER NOT NULL, text TEXT NOT NULL, add_time REAL NOT NULL, deleted INTEGER NOT NULL)");
    storage.write("CREATE TABLE messages (id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, type TEXT NOT NULL, add_time REAL NOT NULL, "
                  "read INTEGER NOT NULL, comment_id INTEGER NOT NULL, news_id INTEGER NOT NULL, race_id INTEGER NOT NULL, "
                  "follower_id INTEGER NOT NULL, tip_id INTEGER NOT NULL, team_id TEXT NOT NULL, text TEXT NOT NULL)");
    // The coin ledger: every charge and credit of a user's coins, with the balance after it.
    storage.write("CREATE TABLE coin_transactions (id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, type TEXT NOT NULL, amount INTEGER NOT NULL, "
                  "status TEXT NOT NULL, balance INTEGER NOT NULL, add_time REAL NOT NULL, race_id INTEGER NOT NULL, product_id TEXT NOT NULL, "
                  "company TEXT NOT NULL, number TEXT NOT NULL)");
    // The pair itself is the key in this table and the three after it, which allows one row per
    // pair, just as the sets in memory do.
    storage.write("CREATE TABLE purchases (buyer INTEGER NOT NULL, tip_id INTEGER NOT NULL, PRIMARY KEY (buyer, tip_id)) WITHOUT ROWID");
    storage.write("CREATE TABLE follows (follower INTEGER NOT NULL, followed INTEGER NOT NULL, PRIMARY KEY (follower, followed)) WITHOUT ROWID");
    storage.write("CREATE TABLE blocks (user_id INTEGER NOT NULL, post_id INTEGER NOT NULL, PRIMARY KEY (user_id, post_id)) WITHOUT ROWID");
    storage.write("CREATE TABLE reports (user_id INTEGER NOT NULL, post_id INTEGER NOT NULL, PRIMARY KEY (user_id, post_id)) WITHOUT ROWID");
}

// Writes the records and pairs held in memory with the same plain INSERTs, so rows with the same
// keys must not be in the tables yet. fromJson changes memory only, so its records reach the
// tables this way.
void CommunityStore::writeAll() const
{
    if (!m_storage)
        return;
    for (const auto& tip : tips)
        writeTip(tip);
    for (const auto& post : news)
        writePost(post);
    for (const auto& comment : comments)
        writeComment(comment);
    for (const auto& message : messages)
        writeMessage(message);
    for (const auto& transaction : transactions)
        writeTransaction(transaction);
    for (const auto& [buyer, tip] : purchases)
        m_storage->write("INSERT INTO purchases (buyer, tip_id) VALUES (?, ?)", { buyer, tip });
    for (const auto& [follower, followed] : follows)
        m_storage->write("INSERT INTO follows (follower, followed) VALUES (?, ?)", { follower, followed });
    for (const auto& [user, post] : blocks)
        m_storage->write("INSERT INTO blocks (user_id, post_id) VALUES (?, ?)", { user, post });
    for (const auto& [user, post] : reports)
        m_storage->write("INSERT INTO reports (user_id, post_id) VALUES (?, ?)", { user, post });
}

// Reads into a separate store, so an exception on the way leaves this one as it was.
void CommunityStore::load(SqlConnection& connection)
{
    CommunityStore read;
    // The products are not in the tables, so they are carried over, and so is the storage; without
    // it later changes would no longer be written.
    read.products = products;
    read.m_storage = m_storage;
    // The columns of each record in the order its reader takes them.
    readRows(connection,
        "SELECT id, user_id, race_id, type, yazhu, pankou, peilv, all_peilv, stake, price, reason, add_time, result, result_coin FROM tips ORDER BY id",
        read.tips, tipFrom<RowFields>);
    readRows(connection, "SELECT id, user_id, title, text, add_time, deleted FROM posts ORDER BY id", read.news, postFrom<RowFields>);
    // Comes after the posts, which must be there for the look-up by id. Sorting by position
    // restores the order in which writePost numbered the pictures.
    auto pictureRows = connection.prepare("SELECT post_id, name, width, height FROM post_pictures ORDER BY post_id, position");
    while (pictureRows.step()) {
        // A picture row whose post isn't found is passed over.
        if (auto* post = read.post(pictureRows.integer(0)))
            post->pictures.push_back({ pictureRows.text(1), static_cast<int>(pictureRows.integer(2)), static_cast<int>(pictureRows.integer(3)) });
    }
    readRows(connection, "SELECT id, user_id, on_race, owner_id, reply_to, text, add_time, deleted FROM comments ORDER BY id", read.comments,
        commentFrom<RowFields>);
    readRows(connection,
        "SELECT id, user_id, type, add_time, read, comment_id, news_id, race_id, follower_id, tip_id, team_id, text FROM messages ORDER BY id",
        read.messages, messageFrom<RowFields>);
    readRows(connection,
        "SELECT id, user_id, type, amount, status, balance, add_time, race_id, product_id, company, number FROM coin_transactions ORDER BY id",
        read.transactions, transactionFrom<RowFields>);
    // Reads a table of two id columns; the order of the columns in the SELECT is the order in the
    // pair.
    auto pairs = [&connection](SqlText sql) {
        IdPairs set;
        auto rows = connection.prepare(sql);
        while (rows.step())
            set.insert({ rows.integer(0), rows.integer(1) });
        return set;
    };
    read.purchases = pairs("SELECT buyer, tip_id FROM purchases");
    read.follows = pairs("SELECT follower, followed FROM follows");
    read.blocks = pairs("SELECT user_id, post_id FROM blocks");
    read.reports = pairs("SELECT user_id, post_id FROM reports");
    // Ids go on after the highest kept; nothing is ever removed, so none is given twice.
    const CommunityStore bases;
    // The last record has the highest id because the rows came sorted. If it is 41, the next id is
    // 42 unless the starting value is higher; an empty table begins at the starting value.
    auto next = [](const auto& records, std::int64_t base) { return records.empty() ? base : std::max(base, records.back().id + 1); };
    read.nextTipId = next(read.tips, bases.nextTipId);
    read.nextNewsId = next(read.news, bases.nextNewsId);
    read.nextCommentId = next(read.comments, bases.nextCommentId);
    read.nextMessageId = next(read.messages, bases.nextMessageId);
    read.nextTransactionId = next(read.transactions, bases.nextTransactionId);
    // The indexes hold positions and not pointers, so they stay right when the store is moved.
    read.reindex();
    *this = std::move(read);
}

void CommunityStore::fromJson(const nlohmann::json& json)
{
    // Read into a copy first, so that a damaged document changes nothing.
    StateReader document(json);
    CommunityStore read;
    read.products = products;
    // Records keep the order of their ids, which the look-ups rely on.
    auto readRecords = [&document](const char* key, auto& records, auto from) {
        for (const auto& item : document[key].elements()) {
            auto record = from(item);
            // Ids must rise strictly, so a repeated one is refused as well: 3, 5, 5 fails at the
            // third record. The message points at the id of that record.
            if (!records.empty() && record.id <= records.back().id)
                item["id"].fail("must be above the id before it");
            records.push_back(std::move(record));
        }
    };
    readRecords("tips", read.tips, [](const StateReader& item) { return tipFrom(StateFields(item)); });
    // Uses the reader that also takes the nested pictures; postFrom alone would lose them.
    readRecords("news", read.news, postWithPicturesFrom);
    readRecords("comments", read.comments, [](const StateReader& item) { return commentFrom(StateFields(item)); });
    readRecords("messages", read.messages, [](const StateReader& item) { return messageFrom(StateFields(item)); });
    readRecords("transactions", read.transactions, [](const StateReader& item) { return transactionFrom(StateFields(item)); });
    read.follows = pairsFrom(document["follows"]);
    read.purchases = pairsFrom(document["purchases"]);
    read.blocks = pairsFrom(document["blocks"]);
    read.reports = pairsFrom(document["reports"]);
    // The bytes of an upload stand in the document as Base64, since JSON text can't hold arbitrary
    // bytes.
    for (const auto& [id, upload] : document["uploads"].entries()) {
        auto bytes = Base64Text::decode(upload["bytes"].text());
        if (!bytes)
            upload["bytes"].fail("must be Base64 text");
        read.uploads[id] = { upload["type"].text(), std::move(*bytes) };
    }
    // The six counters are stored by position, so their order here is part of the format of the
    // state file.
    auto next = document["next"];
    read.nextTipId = next.at(0).integer();
    read.nextNewsId = next.at(1).integer();
    read.nextCommentId = next.at(2).integer();
    read.nextMessageId = next.at(3).integer();
    read.nextTransactionId = next.at(4).integer();
    read.nextUploadId = next.at(5).integer();
    // The storage isn't part of the document; it is kept so that later changes still reach the
    // tables.
    read.m_storage = m_storage;
    // Done before the move, so this store never holds new records with old indexes.
    read.reindex();
    *this = std::move(read);
}

}
