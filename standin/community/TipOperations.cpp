/*
 * Runs the life of a tip: it is posted against a stake, may be sold to other users, and is settled
 * once its match has finished. Handlers check their input before touching coins, then change the
 * balance, the store and the transaction ledger in that order. The read handlers collect pointers
 * to tips or users, sort them, cut out the requested page and render just that part. The return
 * rates ranked by rankList() and the right to charge checked by mayCharge() both rest on tips that
 * settle() has closed.
 */
#include "standin/community/TipOperations.h"

#include "standin/Context.h"
#include "standin/community/CommunityInput.h"
#include "standin/community/TipMarket.h"
#include "standin/matches/MatchesModule.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace standin {

namespace {

using nlohmann::json;

// Days of the rank list's period: "quarter", "month", else a week.
int periodDays(const Call& call)
{
    if (call.has("quarter"))
        return 91;
    if (call.has("month"))
        return 30;
    return 7;
}

}

void TipOperations::registerOn(OperationTable& table)
{
    table.add(
        "v1", "jingcai/list", [this](const Call& c) { return ofRace(c); }, Access::Reads);
    table.add(
        "v1", "user/jingcai", [this](const Call& c) { return ofUser(c); }, Access::Reads);
    table.add(
        "v1", "user/jingcai/buy_list", [this](const Call& c) { return bought(c); }, Access::Reads, SignIn::Required);
    table.add(
        "v1", "jingcai/post", [this](const Call& c) { return submit(c); }, Access::Changes, SignIn::Required);
    table.add(
        "v1", "jingcai/buy", [this](const Call& c) { return buy(c); }, Access::Changes, SignIn::Required);
    table.add(
        "v1", "jingcai/can_shoufei", [this](const Call& c) { return canCharge(c); }, Access::Reads, SignIn::Required);
    table.add(
        "v1", "paihang/zhuanjia", [this](const Call& c) { return rankList(c, false); }, Access::Reads);
    table.add(
        "v1", "paihang/mingdeng", [this](const Call& c) { return rankList(c, true); }, Access::Reads);
    table.add(
        "v1", "paihang/caifu", [this](const Call& c) { return wealthList(c); }, Access::Reads);
}

CommunityJson TipOperations::writer(const Call& call) const
{
    return CommunityJson(m_context, m_store, m_matches, call.now, call.userId);
}

Answer TipOperations::page(const Call& call, std::vector<const CommunityStore::Tip*> tips) const
{
    // Newest first; the stable sort keeps tips posted at the same moment in the order they were
    // collected, so page boundaries don't shift between requests.
    std::stable_sort(tips.begin(), tips.end(), [](auto* a, auto* b) { return a->addTime > b->addTime; });
    auto slice = CommunityInput::slice(call, tips.size());
    auto out = writer(call);
    json items = json::array();
    for (auto i = slice.first; i < slice.last; ++i)
        items.push_back(out.tip(*tips[i]));
    return Answer::ok(CommunityInput::page(slice, tips.size(), "jingcai", std::move(items)));
}

Answer TipOperations::ofRace(const Call& call) const
{
    Answer error;
    auto raceId = CommunityInput::id(call, "race_id", error);
    if (!raceId)
        return error;
    if (!m_matches.world().match(*raceId))
        return Answer::business("RACE_DELETED");
    std::vector<const CommunityStore::Tip*> tips;
    for (const auto& tip : m_store.tips) {
        // A tip dated later than the call's time is left out, as ofUser() and buy() also do.
        if (tip.raceId == *raceId && tip.addTime <= call.now)
            tips.push_back(&tip);
    }
    return page(call, std::move(tips));
}

Answer TipOperations::ofUser(const Call& call) const
{
    // Another user's tips with "user_id"; without it, the signed-in user's own.
    std::int64_t userId = 0;
    // An explicit "user_id" takes precedence over the signed-in user. The route doesn't require
    // sign-in, so a call with neither has to be refused here.
    if (call.has("user_id")) {
        Answer error;
        auto id = CommunityInput::id(call, "user_id", error);
        if (!id)
            return error;
        if (!m_context.users().find(*id))
            return Answer::notFound("用户不存在：" + std::to_string(*id));
        userId = *id;
    } else if (call.userId) {
        userId = *call.userId;
    } else {
        return Answer::failure(401, "LOGIN_REQUIRED", 401);
    }
    std::vector<const CommunityStore::Tip*> tips;
    for (auto index : m_store.tipsOf(userId)) {
        const auto& tip = m_store.tips[index];
        if (tip.addTime <= call.now)
            tips.push_back(&tip);
    }
    return page(call, std::move(tips));
}

Answer TipOperations::bought(const Call& call) const
{
    // Purchases are pairs of buyer and tip id, so the walk starts at the buyer's first possible
    // pair and stops at the next buyer. Ids whose tip can't be found are skipped, and page() then
    // orders the rest by posting time, not by time of purchase.
    std::vector<const CommunityStore::Tip*> tips;
    // The purchases are ordered by buyer.
    for (auto it = m_store.purchases.lower_bound({ *call.userId, 0 }); it != m_store.purchases.end() && it->first == *call.userId; ++it) {
        if (const auto* tip = m_store.tip(it->second))
            tips.push_back(tip);
    }
    return page(call, std::move(tips));
}

bool TipOperations::mayCharge(std::int64_t userId) const
{
    // Starting from minus infinity counts settled tips of any age, won or lost alike.
    return m_store.settledSince(userId, -std::numeric_limits<double>::infinity()).count >= settledTipsToCharge;
}

Answer TipOperations::canCharge(const Call& call) const
{
    return Answer::ok({ { "can_shoufei", mayCharge(*call.userId) } });
}

void TipOperations::record(std::int64_t userId, const char* type, std::int64_t amount, double now, std::int64_t raceId)
{
    CommunityStore::Transaction transaction;
    transaction.userId = userId;
    transaction.tranType = type;
    transaction.amount = amount;
    transaction.status = "COMPLETED";
    // The balance is read at this moment, so the coins must be changed before record() is called;
    // otherwise the ledger shows the balance from before the movement.
    transaction.balance = m_context.users().coins(userId);
    transaction.addTime = now;
    transaction.raceId = raceId;
    m_store.addTransaction(std::move(transaction));
}

Answer TipOperations::submit(const Call& call)
{
    Answer error;
    if (!CommunityInput::mayWrite(call, m_context.users(), error))
        return error;
    auto raceId = CommunityInput::id(call, "race_id", error);
    if (!raceId)
        return error;
    auto match = m_matches.world().match(*raceId);
    if (!match)
        return Answer::business("RACE_DELETED");
    auto type = CommunityInput::text(call, "type", error);
    if (!type)
        return error;
    if (!TipMarket::isMarket(*type))
        return Answer::badInput("type须为玩法（rangfen、half_rangfen、daxiao、half_daxiao、corner、half_corner或win_lose），不能是\"" + *type + "\"");
    auto yazhu = CommunityInput::text(call, "yazhu", error);
    if (!yazhu)
        return error;
    if (!TipMarket::isSide(*type, *yazhu))
        return Answer::badInput("yazhu须为gt、lt（win_lose还可为eq），不能是\"" + *yazhu + "\"");
    auto stake = call.intParam("yazhu_coin");
    if (!stake || *stake < minimumCoins)
        return Answer::badInput("yazhu_coin须为整数，至少" + std::to_string(minimumCoins) + "金币");
    auto charged = call.intParam("shoufei");
    if (!charged || (*charged != 0 && *charged != 1))
        return Answer::badInput("shoufei须为0或1");
    std::int64_t price = 0;
    if (*charged == 1) {
        auto coin = call.intParam("shoufei_coin");
        // The price is bounded by the tipster's own stake: with 50 coins staked it may be 10 to
        // 50.
        if (!coin || *coin < minimumCoins || *coin > *stake)
            return Answer::badInput("shoufei_coin须为整数，从" + std::to_string(minimumCoins) + "到押注金币数");
        if (!mayCharge(*call.userId))
            return Answer::business("SHOUFEI_NOT_ALLOWED");
        price = *coin;
    }
    if (match->phase(call.now) != Match::Phase::NotBegun)
        return Answer::failure(403, "比赛已开始，不能再发竞猜");
    // There may be no odds at this time, or the chosen market may be closed in them; both end in
    // the same refusal.
    const OddsSnapshot* odds = match->currentOdds(call.now);
    auto pick = odds ? TipMarket::pick(*odds, *type, *yazhu) : std::nullopt;
    if (!pick)
        return Answer::failure(403, "该玩法暂无赔率");
    // A line or price that moved since the form was filled: the current odds go back, nothing is
    // posted and no coin is taken.
    bool lineMoved = call.has("pankou") && *call.param("pankou") != pick->pankou;
    // Odds are compared as numbers with a tolerance of 0.005, so "0.9" matches 0.90 while "0.90"
    // against 0.92 counts as moved. The line above is compared as text and must match exactly. A
    // form that omits either field skips that check.
    bool priceMoved = call.has("peilv") && std::abs(std::atof(call.param("peilv")->c_str()) - pick->odds) > 0.005;
    if (lineMoved || priceMoved) {
        json race = m_matches.raceJson(*raceId, call.now, call.userId);
        if (race.is_object() && race.contains("race_start"))
            return Answer::ok({ { "race_start", race["race_start"] } });
    }
    // This is the last step that can refuse the tip. Taking the stake before the tip is added
    // means a user short of coins leaves neither a tip nor a transaction behind.
    if (!m_context.users().changeCoins(*call.userId, -*stake))
        return Answer::business("JINGCAI_NOT_ENOUGH_COIN");
    CommunityStore::Tip tip;
    tip.userId = *call.userId;
    tip.raceId = *raceId;
    tip.type = *type;
    tip.yazhu = *yazhu;
    // The line and odds are stored as pick() wrote them, not as the form sent them;
    // TipMarket::settle() parses these texts again when the match is over.
    tip.pankou = pick->pankou;
    tip.peilv = pick->peilv;
    tip.allPeilv = pick->allPeilv;
    tip.stake = *stake;
    tip.price = price;
    tip.reason = call.param("reason").value_or("");
    tip.addTime = call.now;
    auto& added = m_store.addTip(std::move(tip));
    std::int64_t tipId = added.id;
    // The amount is recorded as a positive number although the coins were taken; the transaction
    // type tells the direction.
    record(*call.userId, "post_jingcai", *stake, call.now, *raceId);
    return tipAnswer(call, tipId);
}

Answer TipOperations::buy(const Call& call)
{
    Answer error;
    if (!CommunityInput::mayWrite(call, m_context.users(), error))
        return error;
    auto tipId = CommunityInput::id(call, "jingcai_id", error);
    if (!tipId)
        return error;
    const auto* tip = m_store.tip(*tipId);
    if (!tip || tip->addTime > call.now)
        return Answer::notFound("竞猜不存在：" + std::to_string(*tipId));
    std::int64_t buyer = *call.userId;
    // Free tips, one's own and those bought before cost nothing more.
    auto place = tip->price > 0 && tip->userId != buyer ? m_store.findPurchase(buyer, tip->id) : CommunityStore::PurchasePlace { {}, true };
    // For a free or own tip, place was made with found set to true, so the whole payment is
    // skipped and the tip is simply shown. Otherwise place comes from the lookup and is reused by
    // addPurchase(), so keep the purchases unchanged in between.
    if (!place.found) {
        // The tipster is looked up before the buyer pays, so coins aren't taken for a sale that
        // has nobody to credit.
        if (!m_context.users().find(tip->userId))
            return Answer::notFound("该竞猜的发布者已不存在");
        if (!m_context.users().changeCoins(buyer, -tip->price))
            return Answer::business("JINGCAI_NOT_ENOUGH_COIN");
        m_context.users().changeCoins(tip->userId, tip->price);
        m_store.addPurchase(buyer, tip->id, place);
        // Both ledger entries follow both coin movements, so each records the balance after the
        // sale.
        record(buyer, "buy_jingcai", tip->price, call.now, tip->raceId);
        record(tip->userId, "sell_jingcai", tip->price, call.now, tip->raceId);
    }
    return tipAnswer(call, *tipId);
}

Answer TipOperations::tipAnswer(const Call& call, std::int64_t tipId) const
{
    // What the answer shows of the world is taken now, with the world lock held; it is written
    // after the commit, outside the lock, its match (the larger part) from the text the matches
    // share for the second.
    const auto* tip = m_store.tip(tipId);
    auto facts = writer(call).tipFacts(*tip);
    auto match = m_matches.world().match(tip->raceId);
    bool faved = m_matches.isFaved(*call.userId, tip->raceId);
    std::int64_t coins = m_context.users().coins(*call.userId);
    double now = call.now;
    // The values are captured by copy or move, and neither the tip pointer nor the call is
    // captured, because the function runs when the lock no longer protects the store. Anything new
    // the answer needs from the world must be read above this point.
    return Answer::finishedLater([this, facts = std::move(facts), match, faved, coins, now] {
        const auto race = match ? m_matches.raceText(match, now, faved) : nullptr;
        // Written once into a string of about its final size: the match is the larger part.
        std::string body;
        body.reserve(2048 + (race ? race->size() : 0));
        body += "{\"coin\":";
        body += std::to_string(coins);
        body += ",\"jingcai\":";
        CommunityJson::appendTipText(body, facts);
        if (race) {
            // The tip's text ends with its closing brace. Removing it lets the match go in as the
            // tip's last field, and the brace is put back afterwards: {...} becomes
            // {...,"race":{...}}.
            body.pop_back();
            body += ",\"race\":";
            body += *race;
            body += '}';
        }
        body += ",\"result\":\"ok\"}";
        return Answer::raw("application/json; charset=utf-8", std::move(body));
    });
}

Answer TipOperations::rankList(const Call& call, bool losers) const
{
    int days = periodDays(call);
    auto out = writer(call);
    std::vector<std::pair<double, std::int64_t>> ranked;
    for (const auto* user : m_context.users().all()) {
        // Users without a settled tip in the period are left out of both rankings. The period is
        // converted to seconds, so a week reaches back 7 * 86400 = 604800 seconds from the call.
        if (m_store.settledSince(user->id, call.now - days * 86400.0).count > 0)
            ranked.push_back({ out.returnRate(user->id, days), user->id });
    }
    // Both rankings hold the same users; only the direction differs, with the lowest return rate
    // first for losers. Equal rates keep the order of the user list.
    std::stable_sort(ranked.begin(), ranked.end(), [losers](const auto& a, const auto& b) { return losers ? a.first < b.first : a.first > b.first; });
    auto slice = CommunityInput::slice(call, ranked.size());
    json items = json::array();
    for (auto i = slice.first; i < slice.last; ++i)
        items.push_back(out.rankRow(ranked[i].second));
    return Answer::ok(CommunityInput::page(slice, ranked.size(), "users", std::move(items)));
}

Answer TipOperations::wealthList(const Call& call) const
{
    std::vector<const User*> users;
    for (const auto* user : m_context.users().all()) {
        if (!user->guest)
            users.push_back(user);
    }
    // All non-guest users are sorted before the page is cut, since the richest could stand
    // anywhere in the user list.
    std::stable_sort(users.begin(), users.end(), [](auto* a, auto* b) { return a->coins > b->coins; });
    auto slice = CommunityInput::slice(call, users.size());
    auto out = writer(call);
    json items = json::array();
    for (auto i = slice.first; i < slice.last; ++i)
        items.push_back(out.user(users[i]->id));
    return Answer::ok(CommunityInput::page(slice, users.size(), "users", std::move(items)));
}

void TipOperations::settle(double now)
{
    std::vector<std::int64_t> due;
    for (const auto& tip : m_store.tips) {
        // A result of -100 marks an open tip. The ids are gathered first and each tip is looked up
        // again below, so the scan is over before tips, coins and messages are changed.
        if (tip.result == -100)
            due.push_back(tip.id);
    }
    for (auto id : due) {
        auto* tip = m_store.tip(id);
        auto match = m_matches.world().match(tip->raceId);
        // A tip whose match isn't found stays open, as does one whose match hasn't finished; a
        // later call tries them again.
        if (!match)
            continue;
        auto outcome = TipMarket::settle(*tip, *match, now);
        if (!outcome)
            continue;
        // The result is stored before the payout, and the scan above passes over tips that no
        // longer carry -100, which keeps a later call from paying them again.
        m_store.settle(*tip, outcome->result, outcome->resultCoin);
        std::int64_t userId = tip->userId;
        std::int64_t raceId = tip->raceId;
        // A run that comes late dates the payout and the message to the end of the match; the time
        // is never later than now.
        double at = std::min(now, match->end());
        // The amount includes the stake, so a stake of 100 that won 92 brings back 192. A full
        // loss returns 0 and gets no transaction, but its message is still left.
        if (outcome->returned > 0 && m_context.users().changeCoins(userId, outcome->returned))
            record(userId, "jingcai_return", outcome->returned, at, raceId);
        CommunityStore::Message message;
        message.userId = userId;
        message.type = "jingcai_end";
        message.tipId = id;
        message.raceId = raceId;
        message.addTime = at;
        m_store.addMessage(std::move(message));
    }
}

}
