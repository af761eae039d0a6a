#include "standin/community/CommunityJson.h"

#include "standin/Context.h"
#include "standin/community/CommunityPaths.h"
#include "standin/matches/MatchesModule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace standin {

namespace {

using nlohmann::json;

std::string percent(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

}

json CommunityJson::race(std::int64_t id) const
{
    return m_matches.raceJson(id, m_now, m_viewer);
}

json CommunityJson::user(std::int64_t id) const
{
    json object = m_context.users().publicJson(id, m_context.root());
    if (object.empty())
        return object;
    object["is_followed"] = m_viewer && m_store.isFollowing(*m_viewer, id) ? 1 : 0;
    object["dongtai_cnt"] = text(m_store.postCount(id));
    object["jingcai_cnt"] = text(m_store.tipCount(id));
    object["follower_cnt"] = text(m_store.followerCount(id));
    object["following_cnt"] = text(m_store.followingCount(id));
    json all = rates(id);
    object["paihang"] = { { "week_yinglilv", all["week_yinglilv"] }, { "month_yinglilv", all["month_yinglilv"] },
        { "quarter_yinglilv", all["quarter_yinglilv"] } };
    return object;
}

json CommunityJson::rates(std::int64_t id) const
{
    if (auto kept = m_rates.find(id); kept != m_rates.end())
        return kept->second;
    json out = json::object();
    const std::pair<const char*, int> periods[] = { { "week", 7 }, { "month", 30 }, { "quarter", 91 } };
    for (const auto& [name, days] : periods) {
        double since = m_now - days * 86400.0;
        std::int64_t count = 0, won = 0, staked = 0, result = 0;
        for (auto index : m_store.tipsOf(id)) {
            const auto& tip = m_store.tips[index];
            if (tip.result == -100 || tip.addTime < since)
                continue;
            ++count;
            if (tip.result > 0)
                ++won;
            staked += tip.stake;
            result += tip.resultCoin;
        }
        out[std::string(name) + "_cnt"] = text(count);
        out[std::string(name) + "_shenglv"] = percent(count ? 100.0 * static_cast<double>(won) / static_cast<double>(count) : 0);
        out[std::string(name) + "_yinglilv"] = percent(staked ? 100.0 * static_cast<double>(result) / static_cast<double>(staked) : 0);
    }
    m_rates.emplace(id, out);
    return out;
}

double CommunityJson::returnRate(std::int64_t id, int days) const
{
    double since = m_now - days * 86400.0;
    std::int64_t staked = 0, result = 0;
    for (auto index : m_store.tipsOf(id)) {
        const auto& tip = m_store.tips[index];
        if (tip.result == -100 || tip.addTime < since)
            continue;
        staked += tip.stake;
        result += tip.resultCoin;
    }
    return staked ? static_cast<double>(result) / static_cast<double>(staked) : 0;
}

json CommunityJson::rankRow(std::int64_t id) const
{
    json row = rates(id);
    json inner = user(id);
    row["user"] = { { "user_id", inner.value("user_id", "") }, { "username", inner.value("username", "") },
        { "photo_url", inner.value("photo_url", "") }, { "is_followed", inner.value("is_followed", 0) } };
    return row;
}

json CommunityJson::picture(const CommunityStore::Picture& picture) const
{
    return { { "f", m_context.url(CommunityPaths::newsPicture + picture.id) },
        { "t", m_context.url(CommunityPaths::newsThumbnail + picture.id) } };
}

json CommunityJson::post(const CommunityStore::NewsPost& post) const
{
    json object = { { "id", text(post.id) }, { "dongtai", post.text }, { "is_deleted", post.deleted ? 1 : 0 },
        { "add_time", serviceTime(post.addTime) } };
    if (!post.title.empty())
        object["title"] = post.title;
    json author = user(post.userId);
    if (!author.empty())
        object["user"] = std::move(author);
    json photos = json::array();
    for (const auto& item : post.pictures)
        photos.push_back(picture(item));
    object["photos"] = photos;
    object["comment_cnt"] = m_store.commentCount(post.id);
    return object;
}

json CommunityJson::comment(const CommunityStore::Comment& comment, int depth) const
{
    json object = { { "id", text(comment.id) }, { "comment", comment.deleted ? std::string() : comment.text },
        { "is_deleted", comment.deleted ? 1 : 0 }, { "add_time", serviceTime(comment.addTime) } };
    object[comment.onRace ? "race_id" : "dongtai_id"] = text(comment.ownerId);
    json author = user(comment.userId);
    if (!author.empty())
        object["user"] = std::move(author);
    if (comment.replyTo) {
        object["reply_to"] = text(comment.replyTo);
        if (const auto* answered = m_store.comment(comment.replyTo); answered && depth > 0)
            object["reply_to_comment"] = this->comment(*answered, depth - 1);
    }
    return object;
}

bool CommunityJson::canView(const CommunityStore::Tip& tip) const
{
    if (tip.price == 0)
        return true;
    return m_viewer && (*m_viewer == tip.userId || m_store.bought(*m_viewer, tip.id));
}

bool CommunityJson::matchIsOver(std::int64_t raceId) const
{
    auto match = m_matches.world().match(raceId);
    return match && match->phase(m_now) == Match::Phase::Finished;
}

json CommunityJson::tip(const CommunityStore::Tip& tip) const
{
    // A charged tip's pick (side, line and odds) goes out only to those who may read it: its
    // author, its buyers, and everybody once its match is over. Until then the others get the tip
    // without it ("can_view_jingcai" 0).
    const bool readable = canView(tip) || matchIsOver(tip.raceId);
    json object = { { "id", text(tip.id) }, { "race_id", text(tip.raceId) }, { "shoufei_coin", text(tip.price) },
        { "type", tip.type }, { "can_view_jingcai", canView(tip) ? 1 : 0 }, { "yazhu_coin", text(tip.stake) },
        { "jieguo", tip.result }, { "add_time", serviceTime(tip.addTime) } };
    if (readable) {
        object["yazhu"] = tip.yazhu;
        object["all_peilv"] = tip.allPeilv;
        object["peilv"] = tip.peilv;
        if (!tip.pankou.empty())
            object["pankou"] = tip.pankou;
    }
    if (!tip.reason.empty())
        object["reason"] = tip.reason;
    if (tip.result != -100)
        object["jieguo_coin"] = text(tip.resultCoin);
    json author = user(tip.userId);
    if (!author.empty())
        object["user"] = std::move(author);
    json match = race(tip.raceId);
    if (match.is_object())
        object["race"] = std::move(match);
    return object;
}

json CommunityJson::message(const CommunityStore::Message& message) const
{
    json object = { { "id", text(message.id) }, { "type", message.type }, { "add_time", serviceTime(message.addTime) },
        { "is_read", message.read ? 1 : 0 } };
    if (message.raceId) {
        json match = race(message.raceId);
        if (match.is_object())
            object["race"] = std::move(match);
    }
    if (message.newsId) {
        if (const auto* post = m_store.post(message.newsId))
            object["dongtai"] = this->post(*post);
    }
    if (message.commentId) {
        if (const auto* comment = m_store.comment(message.commentId))
            object["comment"] = this->comment(*comment);
    }
    if (message.followerId) {
        json follower = user(message.followerId);
        if (!follower.empty())
            object["follower"] = std::move(follower);
    }
    if (message.tipId) {
        if (const auto* tip = m_store.tip(message.tipId))
            object["jingcai"] = this->tip(*tip);
    }
    json data = json::object();
    if (!message.teamId.empty())
        data["team_id"] = message.teamId;
    if (!message.text.empty())
        data["text"] = message.text;
    object["data"] = data;
    return object;
}

json CommunityJson::transaction(const CommunityStore::Transaction& transaction) const
{
    json object = { { "id", text(transaction.id) }, { "amount", text(transaction.amount) }, { "status", transaction.status },
        { "tran_type", transaction.tranType }, { "balance", text(transaction.balance) },
        { "add_time", serviceTime(transaction.addTime) } };
    if (transaction.raceId) {
        json match = race(transaction.raceId);
        if (match.is_object())
            object["race"] = std::move(match);
    }
    if (!transaction.productId.empty()) {
        if (const auto* product = m_store.product(transaction.productId))
            object["product"] = this->product(*product);
    }
    if (!transaction.company.empty() || !transaction.number.empty())
        object["kuaidi"] = { { "company", transaction.company }, { "number", transaction.number } };
    return object;
}

json CommunityJson::product(const CommunityStore::Product& product) const
{
    return { { "id", product.id }, { "name", product.name }, { "desc", product.desc }, { "coin", product.coin },
        { "require_address", product.needAddress ? 1 : 0 },
        { "image", m_context.url(CommunityPaths::productPicture + product.id + ".png") },
        { "banner", m_context.url(CommunityPaths::productBanner + product.id + ".png") } };
}

}
