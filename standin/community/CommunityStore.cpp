#include "standin/community/CommunityStore.h"

#include "standin/StateReader.h"
#include "standin/community/Base64Text.h"
#include "standin/storage/SqlConnection.h"
#include "standin/storage/Storage.h"

#include <algorithm>

namespace standin {

namespace {

using nlohmann::json;

std::set<std::pair<std::int64_t, std::int64_t>> pairsFrom(const StateReader& list)
{
    std::set<std::pair<std::int64_t, std::int64_t>> set;
    for (const auto& item : list.elements())
        set.insert({ item.at(0).integer(), item.at(1).integer() });
    return set;
}

CommunityStore::Tip tipFrom(const StateReader& j)
{
    CommunityStore::Tip t;
    t.id = j["id"].integer();
    t.userId = j["user"].integer();
    t.raceId = j["race"].integer();
    t.type = j["type"].text();
    t.yazhu = j["yazhu"].text();
    t.pankou = j["pankou"].text();
    t.peilv = j["peilv"].text();
    t.allPeilv = j["all_peilv"].text();
    t.stake = j["stake"].integer();
    t.price = j["price"].integer();
    t.reason = j["reason"].text();
    t.addTime = j["time"].number();
    t.result = j["result"].smallInteger();
    t.resultCoin = j["result_coin"].integer();
    return t;
}

CommunityStore::NewsPost postFrom(const StateReader& j)
{
    CommunityStore::NewsPost p;
    p.id = j["id"].integer();
    p.userId = j["user"].integer();
    p.title = j["title"].text();
    p.text = j["text"].text();
    for (const auto& picture : j["pictures"].elements())
        p.pictures.push_back({ picture["id"].text(), picture["w"].smallInteger(), picture["h"].smallInteger() });
    p.addTime = j["time"].number();
    p.deleted = j["deleted"].boolean();
    return p;
}

CommunityStore::Comment commentFrom(const StateReader& j)
{
    CommunityStore::Comment c;
    c.id = j["id"].integer();
    c.userId = j["user"].integer();
    c.onRace = j["on_race"].boolean();
    c.ownerId = j["owner"].integer();
    c.replyTo = j["reply_to"].integer();
    c.text = j["text"].text();
    c.addTime = j["time"].number();
    c.deleted = j["deleted"].boolean();
    return c;
}

CommunityStore::Message messageFrom(const StateReader& j)
{
    CommunityStore::Message m;
    m.id = j["id"].integer();
    m.userId = j["user"].integer();
    m.type = j["type"].text();
    m.addTime = j["time"].number();
    m.read = j["read"].boolean();
    m.commentId = j["comment"].integer();
    m.newsId = j["news"].integer();
    m.raceId = j["race"].integer();
    m.followerId = j["follower"].integer();
    m.tipId = j["tip"].integer();
    m.teamId = j["team"].text();
    m.text = j["text"].text();
    return m;
}

CommunityStore::Transaction transactionFrom(const StateReader& j)
{
    CommunityStore::Transaction t;
    t.id = j["id"].integer();
    t.userId = j["user"].integer();
    t.tranType = j["type"].text();
    t.amount = j["amount"].integer();
    t.status = j["status"].text();
    t.balance = j["balance"].integer();
    t.addTime = j["time"].number();
    t.raceId = j["race"].integer();
    t.productId = j["product"].text();
    t.company = j["company"].text();
    t.number = j["number"].text();
    return t;
}

template<typename Record>
auto findById(std::deque<Record>& records, std::int64_t id) -> Record*
{
    // Records are appended with rising ids, so the list stays sorted by id.
    auto it = std::lower_bound(records.begin(), records.end(), id, [](const Record& r, std::int64_t v) { return r.id < v; });
    return it != records.end() && it->id == id ? &*it : nullptr;
}

const std::vector<std::size_t> kNone;

template<typename Map, typename Key>
const std::vector<std::size_t>& listIn(const Map& map, const Key& key)
{
    auto it = map.find(key);
    return it == map.end() ? kNone : it->second;
}

template<typename Map, typename Key>
std::int64_t countIn(const Map& map, const Key& key)
{
    auto it = map.find(key);
    return it == map.end() ? 0 : it->second;
}

}

CommunityStore::Tip* CommunityStore::tip(std::int64_t id)
{
    return findById(tips, id);
}
const CommunityStore::Tip* CommunityStore::tip(std::int64_t id) const
{
    return findById(const_cast<std::deque<Tip>&>(tips), id);
}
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

const CommunityStore::Product* CommunityStore::product(std::string_view id) const
{
    for (const auto& item : products) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

std::int64_t CommunityStore::followerCount(std::int64_t user) const
{
    return countIn(m_followerCounts, user);
}

std::int64_t CommunityStore::followingCount(std::int64_t user) const
{
    return countIn(m_followingCounts, user);
}

std::int64_t CommunityStore::postCount(std::int64_t user) const
{
    return countIn(m_postCounts, user);
}

std::int64_t CommunityStore::commentCount(std::int64_t post) const
{
    return countIn(m_commentCounts, post);
}

const std::vector<std::size_t>& CommunityStore::tipsOf(std::int64_t user) const
{
    return listIn(m_tipsByUser, user);
}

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

void CommunityStore::indexTip(std::size_t index)
{
    m_tipsByUser[tips[index].userId].push_back(index);
}

void CommunityStore::indexComment(std::size_t index)
{
    const auto& comment = comments[index];
    m_commentsByOwner[{ comment.onRace, comment.ownerId }].push_back(index);
    if (!comment.onRace && !comment.deleted)
        ++m_commentCounts[comment.ownerId];
}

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
    for (std::size_t i = 0; i < tips.size(); ++i)
        indexTip(i);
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

CommunityStore::Tip& CommunityStore::addTip(Tip item)
{
    item.id = nextTipId++;
    tips.push_back(std::move(item));
    indexTip(tips.size() - 1);
    writeTip(tips.back());
    return tips.back();
}

CommunityStore::NewsPost& CommunityStore::addPost(NewsPost item)
{
    item.id = nextNewsId++;
    news.push_back(std::move(item));
    if (!news.back().deleted)
        ++m_postCounts[news.back().userId];
    writePost(news.back());
    return news.back();
}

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
    m_messagesByUser[messages.back().userId].push_back(messages.size() - 1);
    writeMessage(messages.back());
    return messages.back();
}

CommunityStore::Transaction& CommunityStore::addTransaction(Transaction item)
{
    item.id = nextTransactionId++;
    transactions.push_back(std::move(item));
    m_transactionsByUser[transactions.back().userId].push_back(transactions.size() - 1);
    writeTransaction(transactions.back());
    return transactions.back();
}

void CommunityStore::settle(Tip& tip, int result, std::int64_t resultCoin)
{
    tip.result = result;
    tip.resultCoin = resultCoin;
    if (m_storage)
        m_storage->write("UPDATE tips SET result = ?, result_coin = ? WHERE id = ?", { result, resultCoin, tip.id });
}

void CommunityStore::remove(NewsPost& post)
{
    if (post.deleted)
        return;
    post.deleted = true;
    --m_postCounts[post.userId];
    if (m_storage)
        m_storage->write("UPDATE posts SET deleted = 1 WHERE id = ?", { post.id });
}

void CommunityStore::markRead(Message& message)
{
    if (message.read)
        return;
    message.read = true;
    if (m_storage)
        m_storage->write("UPDATE messages SET read = 1 WHERE id = ?", { message.id });
}

bool CommunityStore::addPurchase(std::int64_t buyer, std::int64_t tip)
{
    if (!purchases.insert({ buyer, tip }).second)
        return false;
    if (m_storage)
        m_storage->write("INSERT INTO purchases (buyer, tip_id) VALUES (?, ?)", { buyer, tip });
    return true;
}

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
    if (!follows.erase({ follower, followed }))
        return false;
    --m_followingCounts[follower];
    --m_followerCounts[followed];
    if (m_storage)
        m_storage->write("DELETE FROM follows WHERE follower = ? AND followed = ?", { follower, followed });
    return true;
}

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
    int position = 0;
    for (const auto& picture : p.pictures) {
        m_storage->write("INSERT INTO post_pictures (post_id, position, name, width, height) VALUES (?, ?, ?, ?, ?)",
            { p.id, position++, picture.id, picture.width, picture.height });
    }
}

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

void CommunityStore::createTables(Storage& storage)
{
    storage.write("CREATE TABLE tips (id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, race_id INTEGER NOT NULL, type TEXT NOT NULL, "
                  "yazhu TEXT NOT NULL, pankou TEXT NOT NULL, peilv TEXT NOT NULL, all_peilv TEXT NOT NULL, stake INTEGER NOT NULL, "
                  "price INTEGER NOT NULL, reason TEXT NOT NULL, add_time REAL NOT NULL, result INTEGER NOT NULL, result_coin INTEGER NOT NULL)");
    storage.write("CREATE TABLE posts (id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, title TEXT NOT NULL, text TEXT NOT NULL, "
                  "add_time REAL NOT NULL, deleted INTEGER NOT NULL)");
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
    storage.write("CREATE TABLE purchases (buyer INTEGER NOT NULL, tip_id INTEGER NOT NULL, PRIMARY KEY (buyer, tip_id)) WITHOUT ROWID");
    storage.write("CREATE TABLE follows (follower INTEGER NOT NULL, followed INTEGER NOT NULL, PRIMARY KEY (follower, followed)) WITHOUT ROWID");
    storage.write("CREATE TABLE blocks (user_id INTEGER NOT NULL, post_id INTEGER NOT NULL, PRIMARY KEY (user_id, post_id)) WITHOUT ROWID");
    storage.write("CREATE TABLE reports (user_id INTEGER NOT NULL, post_id INTEGER NOT NULL, PRIMARY KEY (user_id, post_id)) WITHOUT ROWID");
}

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

void CommunityStore::load(SqlConnection& connection)
{
    CommunityStore read;
    read.products = products;
    read.m_storage = m_storage;
    auto tipRows = connection.prepare("SELECT id, user_id, race_id, type, yazhu, pankou, peilv, all_peilv, stake, price, reason, add_time, result, "
                                      "result_coin FROM tips ORDER BY id");
    while (tipRows.step()) {
        Tip t;
        t.id = tipRows.integer(0);
        t.userId = tipRows.integer(1);
        t.raceId = tipRows.integer(2);
        t.type = tipRows.text(3);
        t.yazhu = tipRows.text(4);
        t.pankou = tipRows.text(5);
        t.peilv = tipRows.text(6);
        t.allPeilv = tipRows.text(7);
        t.stake = tipRows.integer(8);
        t.price = tipRows.integer(9);
        t.reason = tipRows.text(10);
        t.addTime = tipRows.number(11);
        t.result = static_cast<int>(tipRows.integer(12));
        t.resultCoin = tipRows.integer(13);
        read.tips.push_back(std::move(t));
    }
    auto postRows = connection.prepare("SELECT id, user_id, title, text, add_time, deleted FROM posts ORDER BY id");
    while (postRows.step()) {
        NewsPost p;
        p.id = postRows.integer(0);
        p.userId = postRows.integer(1);
        p.title = postRows.text(2);
        p.text = postRows.text(3);
        p.addTime = postRows.number(4);
        p.deleted = postRows.integer(5) != 0;
        read.news.push_back(std::move(p));
    }
    auto pictureRows = connection.prepare("SELECT post_id, name, width, height FROM post_pictures ORDER BY post_id, position");
    while (pictureRows.step()) {
        if (auto* post = read.post(pictureRows.integer(0)))
            post->pictures.push_back({ pictureRows.text(1), static_cast<int>(pictureRows.integer(2)), static_cast<int>(pictureRows.integer(3)) });
    }
    auto commentRows = connection.prepare("SELECT id, user_id, on_race, owner_id, reply_to, text, add_time, deleted FROM comments ORDER BY id");
    while (commentRows.step()) {
        Comment c;
        c.id = commentRows.integer(0);
        c.userId = commentRows.integer(1);
        c.onRace = commentRows.integer(2) != 0;
        c.ownerId = commentRows.integer(3);
        c.replyTo = commentRows.integer(4);
        c.text = commentRows.text(5);
        c.addTime = commentRows.number(6);
        c.deleted = commentRows.integer(7) != 0;
        read.comments.push_back(std::move(c));
    }
    auto messageRows = connection.prepare("SELECT id, user_id, type, add_time, read, comment_id, news_id, race_id, follower_id, tip_id, team_id, text "
                                          "FROM messages ORDER BY id");
    while (messageRows.step()) {
        Message m;
        m.id = messageRows.integer(0);
        m.userId = messageRows.integer(1);
        m.type = messageRows.text(2);
        m.addTime = messageRows.number(3);
        m.read = messageRows.integer(4) != 0;
        m.commentId = messageRows.integer(5);
        m.newsId = messageRows.integer(6);
        m.raceId = messageRows.integer(7);
        m.followerId = messageRows.integer(8);
        m.tipId = messageRows.integer(9);
        m.teamId = messageRows.text(10);
        m.text = messageRows.text(11);
        read.messages.push_back(std::move(m));
    }
    auto transactionRows = connection.prepare("SELECT id, user_id, type, amount, status, balance, add_time, race_id, product_id, company, number "
                                              "FROM coin_transactions ORDER BY id");
    while (transactionRows.step()) {
        Transaction t;
        t.id = transactionRows.integer(0);
        t.userId = transactionRows.integer(1);
        t.tranType = transactionRows.text(2);
        t.amount = transactionRows.integer(3);
        t.status = transactionRows.text(4);
        t.balance = transactionRows.integer(5);
        t.addTime = transactionRows.number(6);
        t.raceId = transactionRows.integer(7);
        t.productId = transactionRows.text(8);
        t.company = transactionRows.text(9);
        t.number = transactionRows.text(10);
        read.transactions.push_back(std::move(t));
    }
    auto pairs = [&connection](SqlText sql) {
        std::set<std::pair<std::int64_t, std::int64_t>> set;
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
    auto next = [](const auto& records, std::int64_t base) { return records.empty() ? base : std::max(base, records.back().id + 1); };
    read.nextTipId = next(read.tips, bases.nextTipId);
    read.nextNewsId = next(read.news, bases.nextNewsId);
    read.nextCommentId = next(read.comments, bases.nextCommentId);
    read.nextMessageId = next(read.messages, bases.nextMessageId);
    read.nextTransactionId = next(read.transactions, bases.nextTransactionId);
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
            if (!records.empty() && record.id <= records.back().id)
                item["id"].fail("must be above the id before it");
            records.push_back(std::move(record));
        }
    };
    readRecords("tips", read.tips, tipFrom);
    readRecords("news", read.news, postFrom);
    readRecords("comments", read.comments, commentFrom);
    readRecords("messages", read.messages, messageFrom);
    readRecords("transactions", read.transactions, transactionFrom);
    read.follows = pairsFrom(document["follows"]);
    read.purchases = pairsFrom(document["purchases"]);
    read.blocks = pairsFrom(document["blocks"]);
    read.reports = pairsFrom(document["reports"]);
    for (const auto& [id, upload] : document["uploads"].entries()) {
        auto bytes = Base64Text::decode(upload["bytes"].text());
        if (!bytes)
            upload["bytes"].fail("must be Base64 text");
        read.uploads[id] = { upload["type"].text(), std::move(*bytes) };
    }
    auto next = document["next"];
    read.nextTipId = next.at(0).integer();
    read.nextNewsId = next.at(1).integer();
    read.nextCommentId = next.at(2).integer();
    read.nextMessageId = next.at(3).integer();
    read.nextTransactionId = next.at(4).integer();
    read.nextUploadId = next.at(5).integer();
    read.m_storage = m_storage;
    read.reindex();
    *this = std::move(read);
}

}
