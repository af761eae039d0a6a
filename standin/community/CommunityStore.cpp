#include "standin/community/CommunityStore.h"

#include "standin/StateReader.h"
#include "standin/community/Base64Text.h"

#include <algorithm>

namespace standin {

namespace {

using nlohmann::json;

json pairs(const std::set<std::pair<std::int64_t, std::int64_t>>& set)
{
    json list = json::array();
    for (const auto& [a, b] : set)
        list.push_back(json::array({ a, b }));
    return list;
}

std::set<std::pair<std::int64_t, std::int64_t>> pairsFrom(const StateReader& list)
{
    std::set<std::pair<std::int64_t, std::int64_t>> set;
    for (const auto& item : list.elements())
        set.insert({ item.at(0).integer(), item.at(1).integer() });
    return set;
}

json recordJson(const CommunityStore::Tip& t)
{
    return { { "id", t.id }, { "user", t.userId }, { "race", t.raceId }, { "type", t.type }, { "yazhu", t.yazhu },
        { "pankou", t.pankou }, { "peilv", t.peilv }, { "all_peilv", t.allPeilv }, { "stake", t.stake },
        { "price", t.price }, { "reason", t.reason }, { "time", t.addTime }, { "result", t.result },
        { "result_coin", t.resultCoin } };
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

json recordJson(const CommunityStore::NewsPost& p)
{
    json pictures = json::array();
    for (const auto& picture : p.pictures)
        pictures.push_back({ { "id", picture.id }, { "w", picture.width }, { "h", picture.height } });
    return { { "id", p.id }, { "user", p.userId }, { "title", p.title }, { "text", p.text },
        { "pictures", pictures }, { "time", p.addTime }, { "deleted", p.deleted } };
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

json recordJson(const CommunityStore::Comment& c)
{
    return { { "id", c.id }, { "user", c.userId }, { "on_race", c.onRace }, { "owner", c.ownerId },
        { "reply_to", c.replyTo }, { "text", c.text }, { "time", c.addTime }, { "deleted", c.deleted } };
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

json recordJson(const CommunityStore::Message& m)
{
    return { { "id", m.id }, { "user", m.userId }, { "type", m.type }, { "time", m.addTime }, { "read", m.read },
        { "comment", m.commentId }, { "news", m.newsId }, { "race", m.raceId }, { "follower", m.followerId },
        { "tip", m.tipId }, { "team", m.teamId }, { "text", m.text } };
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

json recordJson(const CommunityStore::Transaction& t)
{
    return { { "id", t.id }, { "user", t.userId }, { "type", t.tranType }, { "amount", t.amount },
        { "status", t.status }, { "balance", t.balance }, { "time", t.addTime }, { "race", t.raceId },
        { "product", t.productId }, { "company", t.company }, { "number", t.number } };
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
auto findById(std::vector<Record>& records, std::int64_t id) -> Record*
{
    // Records are appended with rising ids, so the list stays sorted by id.
    auto it = std::lower_bound(records.begin(), records.end(), id, [](const Record& r, std::int64_t v) { return r.id < v; });
    return it != records.end() && it->id == id ? &*it : nullptr;
}

}

CommunityStore::Tip* CommunityStore::tip(std::int64_t id)
{
    return findById(tips, id);
}
const CommunityStore::Tip* CommunityStore::tip(std::int64_t id) const
{
    return findById(const_cast<std::vector<Tip>&>(tips), id);
}
CommunityStore::NewsPost* CommunityStore::post(std::int64_t id)
{
    return findById(news, id);
}
const CommunityStore::NewsPost* CommunityStore::post(std::int64_t id) const
{
    return findById(const_cast<std::vector<NewsPost>&>(news), id);
}
const CommunityStore::Comment* CommunityStore::comment(std::int64_t id) const
{
    return findById(const_cast<std::vector<Comment>&>(comments), id);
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
    return std::count_if(follows.begin(), follows.end(), [user](const auto& f) { return f.second == user; });
}

std::int64_t CommunityStore::followingCount(std::int64_t user) const
{
    return std::count_if(follows.begin(), follows.end(), [user](const auto& f) { return f.first == user; });
}

CommunityStore::Tip& CommunityStore::addTip(Tip item)
{
    item.id = nextTipId++;
    tips.push_back(std::move(item));
    return tips.back();
}

CommunityStore::NewsPost& CommunityStore::addPost(NewsPost item)
{
    item.id = nextNewsId++;
    news.push_back(std::move(item));
    return news.back();
}

CommunityStore::Comment& CommunityStore::addComment(Comment item)
{
    item.id = nextCommentId++;
    comments.push_back(std::move(item));
    return comments.back();
}

CommunityStore::Message& CommunityStore::addMessage(Message item)
{
    item.id = nextMessageId++;
    messages.push_back(std::move(item));
    return messages.back();
}

CommunityStore::Transaction& CommunityStore::addTransaction(Transaction item)
{
    item.id = nextTransactionId++;
    transactions.push_back(std::move(item));
    return transactions.back();
}

nlohmann::json CommunityStore::toJson() const
{
    json document = json::object();
    auto list = [](const auto& records) {
        json out = json::array();
        for (const auto& record : records)
            out.push_back(recordJson(record));
        return out;
    };
    document["tips"] = list(tips);
    document["news"] = list(news);
    document["comments"] = list(comments);
    document["messages"] = list(messages);
    document["transactions"] = list(transactions);
    document["follows"] = pairs(follows);
    document["purchases"] = pairs(purchases);
    document["blocks"] = pairs(blocks);
    document["reports"] = pairs(reports);
    json uploadList = json::object();
    for (const auto& [id, upload] : uploads)
        uploadList[id] = { { "type", upload.contentType }, { "bytes", Base64Text::encode(upload.bytes) } };
    document["uploads"] = uploadList;
    document["next"] = { nextTipId, nextNewsId, nextCommentId, nextMessageId, nextTransactionId, nextUploadId };
    return document;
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
    *this = std::move(read);
}

}
