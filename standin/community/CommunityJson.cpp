/*
 * Turns the community's records into JSON as one viewer sees them at one moment. Users and tips
 * take two steps: userFacts() and tipFacts() gather plain values, then static writers put those
 * out without asking the stores again. writeUser and writeTip are templates, so one member list
 * serves both the JSON object and the appended text. Messages, transactions, posts and comments
 * are assembled from these smaller objects, and a related record that cannot be found leaves its
 * key out. Looked-up users are kept in m_users, so a writer goes on showing a user as first read.
 */
#include "standin/community/CommunityJson.h"

#include "standin/Context.h"
#include "standin/Decimals.h"
#include "standin/JsonMembers.h"
#include "standin/TextMembers.h"
#include "standin/community/CommunityPaths.h"
#include "standin/matches/MatchesModule.h"

#include <cmath>
#include <string_view>
#include <utility>

namespace standin {

namespace {

using nlohmann::json;

// One decimal, as "%.1f" writes it.
std::string percent(double value)
{
    return fixedDecimals(value, 1);
}

// The keys of the rates of each period (CommunityJson::UserFacts::rates): count, win rate, return.
constexpr const char* rateKeys[3][3] = {
    { "week_cnt", "week_shenglv", "week_yinglilv" },
    { "month_cnt", "month_shenglv", "month_yinglilv" },
    { "quarter_cnt", "quarter_shenglv", "quarter_yinglilv" },
};

std::string returnRate(const CommunityJson::RateTotals& totals)
{
    // A result of 30 coins on 200 staked gives "15.0"; a period with nothing staked gives "0.0"
    // instead of a division by zero.
    return percent(totals.staked ? 100.0 * static_cast<double>(totals.result) / static_cast<double>(totals.staked) : 0);
}

template<typename Members>
void writeRates(Members& out, const CommunityJson::RateTotals (&rates)[3])
{
    // The index picks both the totals and their row of keys, so the two arrays must keep the same
    // order of periods. Three tips won of four counted give a win rate of "75.0".
    for (int k = 0; k < 3; ++k) {
        const auto& totals = rates[k];
        out.add(rateKeys[k][0], CommunityJson::text(totals.count));
        out.add(rateKeys[k][1], percent(totals.count ? 100.0 * static_cast<double>(totals.won) / static_cast<double>(totals.count) : 0));
        out.add(rateKeys[k][2], returnRate(totals));
    }
}

// The writers list members in the order of their keys (TextMembers writes them as listed).
template<typename Members>
void writeUser(Members& out, const CommunityJson::UserFacts& facts)
{
    // The keys the app reads of any user ("user_id", "username", "photo", "photo_url", "coin"), and
    // the community's.
    out.add("coin", CommunityJson::text(facts.coins));
    out.add("dongtai_cnt", CommunityJson::text(facts.posts));
    out.add("follower_cnt", CommunityJson::text(facts.followers));
    out.add("following_cnt", CommunityJson::text(facts.following));
    out.add("is_followed", facts.followed ? 1 : 0);
    out.add("jingcai_cnt", CommunityJson::text(facts.tips));
    out.addObject("paihang", [&](Members& ranks) {
        // Month, quarter, week: the order of their keys.
        for (int k : { 1, 2, 0 })
            ranks.add(rateKeys[k][2], returnRate(facts.rates[k]));
    });
    out.add("photo", facts.photo);
    out.add("photo_url", facts.photo);
    out.add("user_id", CommunityJson::text(facts.id));
    out.add("username", facts.userName);
}

// A new key must go in at its alphabetical place. nlohmann::json sorts an object's members, while
// the text form keeps the order of these calls, so a misplaced key would make appendTipText differ
// from tipJson(facts).dump(). That is also why the check of `readable` is repeated instead of
// grouping the members it guards.
template<typename Members>
void writeTip(Members& out, const CommunityJson::TipFacts& facts)
{
    const auto& tip = facts.tip;
    out.add("add_time", CommunityJson::serviceTime(tip.addTime));
    if (facts.readable)
        out.add("all_peilv", tip.allPeilv);
    out.add("can_view_jingcai", facts.canView ? 1 : 0);
    out.add("id", CommunityJson::text(tip.id));
    out.add("jieguo", tip.result);
    // For a result of -100 the key is left out altogether, not sent as zero.
    if (tip.result != -100)
        out.add("jieguo_coin", CommunityJson::text(tip.resultCoin));
    if (facts.readable) {
        if (!tip.pankou.empty())
            out.add("pankou", tip.pankou);
        out.add("peilv", tip.peilv);
    }
    out.add("race_id", CommunityJson::text(tip.raceId));
    if (!tip.reason.empty())
        out.add("reason", tip.reason);
    out.add("shoufei_coin", CommunityJson::text(tip.price));
    out.add("type", tip.type);
    if (facts.user)
        out.addObject("user", [&](Members& user) { writeUser(user, *facts.user); });
    if (facts.readable)
        out.add("yazhu", tip.yazhu);
    out.add("yazhu_coin", CommunityJson::text(tip.stake));
}

}

json CommunityJson::race(std::int64_t id) const
{
    return m_matches.raceJson(id, m_now, m_viewer);
}

// Gathers a user's facts once per writer and answers later calls from m_users. The method is const
// but fills that map, so one writer must not be used by several threads at once.
std::optional<CommunityJson::UserFacts> CommunityJson::userFacts(std::int64_t id) const
{
    if (auto kept = m_users.find(id); kept != m_users.end())
        return kept->second;
    std::optional<UserFacts> facts;
    if (const User* user = m_context.users().find(id)) {
        UserFacts made;
        made.id = id;
        made.userName = user->userName;
        made.photo = m_context.root() + user->photoPath;
        made.coins = user->coins;
        // Without a signed-in viewer nobody counts as followed.
        made.followed = m_viewer && m_store.isFollowing(*m_viewer, id);
        made.posts = m_store.postCount(id);
        made.tips = m_store.tipCount(id);
        made.followers = m_store.followerCount(id);
        made.following = m_store.followingCount(id);
        rateTotals(id, made.rates);
        facts = std::move(made);
    }
    // An unknown id is kept too, as an empty optional, so a list that repeats it does not search
    // for it again.
    m_users.emplace(id, facts);
    return facts;
}

json CommunityJson::userJson(const UserFacts& facts)
{
    return JsonMembers::objectOf([&](JsonMembers& out) { writeUser(out, facts); });
}

json CommunityJson::user(std::int64_t id) const
{
    auto facts = userFacts(id);
    return facts ? userJson(*facts) : json::object();
}

void CommunityJson::rateTotals(std::int64_t id, RateTotals (&rates)[3]) const
{
    // Week, month and quarter in days, in the order of the rows of rateKeys. The first period
    // starts 7 * 86400 = 604800 seconds before m_now.
    const int days[] = { 7, 30, 91 };
    for (int k = 0; k < 3; ++k)
        rates[k] = m_store.settledSince(id, m_now - days[k] * 86400.0);
}

json CommunityJson::ratesJson(const RateTotals (&rates)[3])
{
    return JsonMembers::objectOf([&](JsonMembers& out) { writeRates(out, rates); });
}

json CommunityJson::rates(std::int64_t id) const
{
    RateTotals totals[3];
    rateTotals(id, totals);
    return ratesJson(totals);
}

double CommunityJson::returnRate(std::int64_t id, int days) const
{
    auto totals = m_store.settledSince(id, m_now - days * 86400.0);
    return totals.staked ? static_cast<double>(totals.result) / static_cast<double>(totals.staked) : 0;
}

json CommunityJson::rankRow(std::int64_t id) const
{
    json row = rates(id);
    json inner = user(id);
    // Only four of the user's members go into the row. For an unknown id `inner` is an empty
    // object, and the defaults then give empty texts and 0.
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
    // user() gives an empty object for an unknown author, and the post then goes out without the
    // key.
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
    // A deleted comment still goes out, marked and with its text emptied, so that the answers to
    // it keep their place.
    json object = { { "id", text(comment.id) }, { "comment", comment.deleted ? std::string() : comment.text },
        { "is_deleted", comment.deleted ? 1 : 0 }, { "add_time", serviceTime(comment.addTime) } };
    // The owner's id goes under one of two keys, depending on whether the comment was made on a
    // match or on a post.
    object[comment.onRace ? "race_id" : "dongtai_id"] = text(comment.ownerId);
    json author = user(comment.userId);
    if (!author.empty())
        object["user"] = std::move(author);
    if (comment.replyTo) {
        object["reply_to"] = text(comment.replyTo);
        // Each level passes on one less depth. From the default 4, up to four answered comments
        // are nested; the last of them carries only the "reply_to" id of the next. The limit also
        // ends a chain that would lead back to itself.
        if (const auto* answered = m_store.comment(comment.replyTo); answered && depth > 0)
            object["reply_to_comment"] = this->comment(*answered, depth - 1);
    }
    return object;
}

bool CommunityJson::canView(const CommunityStore::Tip& tip) const
{
    // A free tip is open to everybody, including callers who are not signed in.
    if (tip.price == 0)
        return true;
    return m_viewer && (*m_viewer == tip.userId || m_store.bought(*m_viewer, tip.id));
}

bool CommunityJson::matchIsOver(std::int64_t raceId) const
{
    // With no such match the answer is false, so a charged tip on it stays closed to all but its
    // author and buyers.
    auto match = m_matches.world().match(raceId);
    return match && match->phase(m_now) == Match::Phase::Finished;
}

CommunityJson::TipFacts CommunityJson::tipFacts(const CommunityStore::Tip& tip) const
{
    TipFacts facts;
    // The facts hold the whole tip, pick included, even when `readable` turns out false. Leaving
    // the pick out is up to writeTip, so other code that uses the facts must look at `readable`
    // itself.
    facts.tip = tip;
    facts.canView = canView(tip);
    // A charged tip's pick (side, line and odds) goes out only to those who may read it: its
    // author, its buyers, and everybody once its match is over. Until then the others get the tip
    // without it ("can_view_jingcai" 0).
    facts.readable = facts.canView || matchIsOver(tip.raceId);
    facts.user = userFacts(tip.userId);
    return facts;
}

json CommunityJson::tipJson(const TipFacts& facts)
{
    return JsonMembers::objectOf([&](JsonMembers& out) { writeTip(out, facts); });
}

void CommunityJson::appendTipText(std::string& out, const TipFacts& facts)
{
    TextMembers members(out);
    writeTip(members, facts);
    members.close();
}

json CommunityJson::tip(const CommunityStore::Tip& tip) const
{
    json object = tipJson(tipFacts(tip));
    // The match is added here because the facts do not hold it; the key is left out unless
    // raceJson gives an object.
    json match = race(tip.raceId);
    if (match.is_object())
        object["race"] = std::move(match);
    return object;
}

json CommunityJson::message(const CommunityStore::Message& message) const
{
    json object = { { "id", text(message.id) }, { "type", message.type }, { "add_time", serviceTime(message.addTime) },
        { "is_read", message.read ? 1 : 0 } };
    // A zero id means that the message refers to nothing of that kind. An id whose record is gone
    // drops only its own key, and the message still goes out.
    if (message.raceId) {
        json match = race(message.raceId);
        if (match.is_object())
            object["race"] = std::move(match);
    }
    if (message.newsId) {
        // The local pointer hides the method of the same name, hence the this-> in the call; the
        // comment and tip blocks below do the same.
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
    // "data" goes out even when there is neither a team nor a text, as an empty object.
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
    // Either value is enough to send both keys, so one of them may be an empty text.
    if (!transaction.company.empty() || !transaction.number.empty())
        object["kuaidi"] = { { "company", transaction.company }, { "number", transaction.number } };
    return object;
}

json CommunityJson::product(const CommunityStore::Product& product) const
{
    // The price goes out as a number here, unlike the amounts and balances that pass through
    // text().
    return { { "id", product.id }, { "name", product.name }, { "desc", product.desc }, { "coin", product.coin },
        { "require_address", product.needAddress ? 1 : 0 },
        { "image", m_context.url(CommunityPaths::productPicture + product.id + ".png") },
        { "banner", m_context.url(CommunityPaths::productBanner + product.id + ".png") } };
}

}
