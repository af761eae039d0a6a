#include "standin/community/CommunityStore.h"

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

std::set<std::pair<std::int64_t, std::int64_t>> pairsFrom(const json& list)
{
    std::set<std::pair<std::int64_t, std::int64_t>> set;
    for (const auto& item : list)
        set.insert({ item.at(0).get<std::int64_t>(), item.at(1).get<std::int64_t>() });
    return set;
}

json recordJson(const CommunityStore::Tip& t)
{
    return { { "id", t.id }, { "user", t.userId }, { "race", t.raceId }, { "type", t.type }, { "yazhu", t.yazhu },
        { "pankou", t.pankou }, { "peilv", t.peilv }, { "all_peilv", t.allPeilv }, { "stake", t.stake },
        { "price", t.price }, { "reason", t.reason }, { "time", t.addTime }, { "result", t.result },
        { "result_coin", t.resultCoin } };
}

CommunityStore::Tip tipFrom(const json& j)
{
    CommunityStore::Tip t;
    t.id = j.at("id");
    t.userId = j.at("user");
    t.raceId = j.at("race");
    t.type = j.at("type");
    t.yazhu = j.at("yazhu");
    t.pankou = j.at("pankou");
    t.peilv = j.at("peilv");
    t.allPeilv = j.at("all_peilv");
    t.stake = j.at("stake");
    t.price = j.at("price");
    t.reason = j.at("reason");
    t.addTime = j.at("time");
    t.result = j.at("result");
    t.resultCoin = j.at("result_coin");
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

CommunityStore::NewsPost postFrom(const json& j)
{
    CommunityStore::NewsPost p;
    p.id = j.at("id");
    p.userId = j.at("user");
    p.title = j.at("title");
    p.text = j.at("text");
    for (const auto& picture : j.at("pictures"))
        p.pictures.push_back({ picture.at("id"), picture.at("w"), picture.at("h") });
    p.addTime = j.at("time");
    p.deleted = j.at("deleted");
    return p;
}

json recordJson(const CommunityStore::Comment& c)
{
    return { { "id", c.id }, { "user", c.userId }, { "on_race", c.onRace }, { "owner", c.ownerId },
        { "reply_to", c.replyTo }, { "text", c.text }, { "time", c.addTime }, { "deleted", c.deleted } };
}

CommunityStore::Comment commentFrom(const json& j)
{
    CommunityStore::Comment c;
    c.id = j.at("id");
    c.userId = j.at("user");
    c.onRace = j.at("on_race");
    c.ownerId = j.at("owner");
    c.replyTo = j.at("reply_to");
    c.text = j.at("text");
    c.addTime = j.at("time");
    c.deleted = j.at("deleted");
    return c;
}

json recordJson(const CommunityStore::Message& m)
{
    return { { "id", m.id }, { "user", m.userId }, { "type", m.type }, { "time", m.addTime }, { "read", m.read },
        { "comment", m.commentId }, { "news", m.newsId }, { "race", m.raceId }, { "follower", m.followerId },
        { "tip", m.tipId }, { "team", m.teamId }, { "text", m.text } };
}

CommunityStore::Message messageFrom(const json& j)
{
    CommunityStore::Message m;
    m.id = j.at("id");
    m.userId = j.at("user");
    m.type = j.at("type");
    m.addTime = j.at("time");
    m.read = j.at("read");
    m.commentId = j.at("comment");
    m.newsId = j.at("news");
    m.raceId = j.at("race");
    m.followerId = j.at("follower");
    m.tipId = j.at("tip");
    m.teamId = j.at("team");
    m.text = j.at("text");
    return m;
}

json recordJson(const CommunityStore::Transaction& t)
{
    return { { "id", t.id }, { "user", t.userId }, { "type", t.tranType }, { "amount", t.amount },
        { "status", t.status }, { "balance", t.balance }, { "time", t.addTime }, { "race", t.raceId },
        { "product", t.productId }, { "company", t.company }, { "number", t.number } };
}

CommunityStore::Transaction transactionFrom(const json& j)
{
    CommunityStore::Transaction t;
    t.id = j.at("id");
    t.userId = j.at("user");
    t.tranType = j.at("type");
    t.amount = j.at("amount");
    t.status = j.at("status");
    t.balance = j.at("balance");
    t.addTime = j.at("time");
    t.raceId = j.at("race");
    t.productId = j.at("product");
    t.company = j.at("company");
    t.number = j.at("number");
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

bool CommunityStore::fromJson(const nlohmann::json& document)
{
    // Read into a copy first, so that a damaged document changes nothing.
    CommunityStore read;
    read.products = products;
    try {
        for (const auto& item : document.at("tips"))
            read.tips.push_back(tipFrom(item));
        for (const auto& item : document.at("news"))
            read.news.push_back(postFrom(item));
        for (const auto& item : document.at("comments"))
            read.comments.push_back(commentFrom(item));
        for (const auto& item : document.at("messages"))
            read.messages.push_back(messageFrom(item));
        for (const auto& item : document.at("transactions"))
            read.transactions.push_back(transactionFrom(item));
        read.follows = pairsFrom(document.at("follows"));
        read.purchases = pairsFrom(document.at("purchases"));
        read.blocks = pairsFrom(document.at("blocks"));
        read.reports = pairsFrom(document.at("reports"));
        for (const auto& [id, upload] : document.at("uploads").items()) {
            auto bytes = Base64Text::decode(upload.at("bytes").get<std::string>());
            if (!bytes)
                return false;
            read.uploads[id] = { upload.at("type").get<std::string>(), std::move(*bytes) };
        }
        const auto& next = document.at("next");
        read.nextTipId = next.at(0);
        read.nextNewsId = next.at(1);
        read.nextCommentId = next.at(2);
        read.nextMessageId = next.at(3);
        read.nextTransactionId = next.at(4);
        read.nextUploadId = next.at(5);
    } catch (const nlohmann::json::exception&) {
        return false;
    }
    auto sorted = [](const auto& records) {
        return std::is_sorted(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    };
    if (!sorted(read.tips) || !sorted(read.news) || !sorted(read.comments) || !sorted(read.messages) || !sorted(read.transactions))
        return false;
    *this = std::move(read);
    return true;
}

}
