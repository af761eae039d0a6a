/*
 * Turns a market and side into a line and odds, and later turns a finished match into coins won or
 * lost. pick() reads an odds snapshot and yields the texts that a tip stores. settle() parses
 * those texts back, works out by how much the side beat its line, and gets a result code from
 * lineResult(): 10 full win, 5 half win, 0 stake back, -5 half loss, -10 full loss. All functions
 * are static and keep no state, so the same input gives the same outcome.
 */
#include "standin/community/TipMarket.h"

#include "standin/matches/MatchJson.h"

#include <cmath>
#include <cstdlib>

namespace standin {

namespace {

const MarketOdds* marketOf(const OddsSnapshot& snapshot, std::string_view type)
{
    // Handicap and over/under need all full-time lines open, while corners stay available in any
    // state but None. A null result means the market is closed.
    const bool lines = snapshot.fullTimeLines == FullTimeLines::All;
    if (type == "rangfen")
        return lines ? &snapshot.rangfen : nullptr;
    if (type == "daxiao")
        return lines ? &snapshot.daxiao : nullptr;
    if (type == "corner")
        return snapshot.fullTimeLines != FullTimeLines::None ? &snapshot.corner : nullptr;
    if (type == "half_rangfen")
        return snapshot.halfRangfen ? &*snapshot.halfRangfen : nullptr;
    if (type == "half_daxiao")
        return snapshot.halfDaxiao ? &*snapshot.halfDaxiao : nullptr;
    if (type == "half_corner")
        return snapshot.halfCorner ? &*snapshot.halfCorner : nullptr;
    return nullptr;
}

int single(double margin)
{
    // The tolerance absorbs floating-point error, so a margin that should be exactly zero counts
    // as a tie with the line.
    if (margin > 1e-9)
        return 1;
    if (margin < -1e-9)
        return -1;
    return 0;
}

}

bool TipMarket::isMarket(std::string_view type)
{
    return type == "rangfen" || type == "half_rangfen" || type == "daxiao" || type == "half_daxiao" || type == "corner"
        || type == "half_corner" || type == "win_lose";
}

bool TipMarket::isSide(std::string_view type, std::string_view yazhu)
{
    if (yazhu == "gt" || yazhu == "lt")
        return true;
    return yazhu == "eq" && type == "win_lose";
}

std::optional<TipMarket::Pick> TipMarket::pick(const OddsSnapshot& snapshot, std::string_view type, std::string_view yazhu)
{
    if (!isMarket(type) || !isSide(type, yazhu))
        return std::nullopt;
    Pick pick;
    if (type == "win_lose") {
        pick.odds = yazhu == "gt" ? snapshot.hostWin : yazhu == "eq" ? snapshot.tie
                                                                     : snapshot.guestWin;
        pick.peilv = MatchJson::oddsText(pick.odds);
        pick.allPeilv = MatchJson::oddsText(snapshot.hostWin) + "," + MatchJson::oddsText(snapshot.tie) + "," + MatchJson::oddsText(snapshot.guestWin);
        return pick;
    }
    const MarketOdds* market = marketOf(snapshot, type);
    if (!market)
        return std::nullopt;
    pick.line = market->line;
    pick.pankou = MatchJson::lineText(market->line);
    // isSide() has already refused "eq" for these markets, so anything but "gt" here is "lt".
    pick.odds = yazhu == "gt" ? market->first : market->second;
    pick.peilv = MatchJson::oddsText(pick.odds);
    pick.allPeilv = MatchJson::oddsText(market->first) + "," + MatchJson::oddsText(market->second);
    return pick;
}

int TipMarket::lineResult(double margin, double line)
{
    // Doubling tells the lines apart: 0.5 becomes 1, a whole number, and is one bet; 0.75 becomes
    // 1.5 and is split. With "gt" on 0.75 and a total of 1, the margin is 0.25: the halves see 0
    // and 0.5, giving (0 + 1) * 5 = 5, a half win.
    double twice = line * 2;
    if (twice == std::floor(twice))
        return single(margin) * 10;
    // A quarter line: half the stake on each neighbouring half line.
    int a = single(margin - 0.25);
    int b = single(margin + 0.25);
    return (a + b) * 5;
}

std::optional<TipMarket::Outcome> TipMarket::settle(const CommunityStore::Tip& tip, const Match& match, double now)
{
    if (match.phase(now) != Match::Phase::Finished)
        return std::nullopt;
    bool firstHalf = tip.type.rfind("half_", 0) == 0;
    MatchCounts counts = firstHalf ? match.halfCounts(now).value_or(MatchCounts {}) : match.counts(now);
    // The odds and line come from the tip's own texts, so later movements of the market don't
    // change what it pays.
    double odds = std::atof(tip.peilv.c_str());
    double line = 0;
    // The line as written: a split line "0.5,1" stands for its middle.
    if (auto comma = tip.pankou.find(','); comma != std::string::npos)
        line = (std::atof(tip.pankou.substr(0, comma).c_str()) + std::atof(tip.pankou.substr(comma + 1).c_str())) / 2;
    else
        line = std::atof(tip.pankou.c_str());
    bool over = tip.yazhu == "gt";

    Outcome outcome;
    double net = odds; // winnings a coin staked on a full win
    if (tip.type == "win_lose") {
        int diff = counts.hostGoal - counts.guestGoal;
        bool won = (tip.yazhu == "gt" && diff > 0) || (tip.yazhu == "eq" && diff == 0) || (tip.yazhu == "lt" && diff < 0);
        outcome.result = won ? 10 : -10;
        // Decimal odds include the stake: at 2.10, a stake of 100 wins 110 and returns 210.
        net = odds - 1;
    } else if (tip.type == "rangfen" || tip.type == "half_rangfen") {
        // The line is added to the host's lead, so a line of -0.5 at 1:0 leaves 0.5: "gt" wins,
        // and "lt", with the sign turned, loses.
        double hostMargin = counts.hostGoal - counts.guestGoal + line;
        outcome.result = lineResult(over ? hostMargin : -hostMargin, line);
    } else {
        bool goals = tip.type == "daxiao" || tip.type == "half_daxiao";
        int total = goals ? counts.hostGoal + counts.guestGoal : counts.hostCorner + counts.guestCorner;
        double margin = total - line;
        outcome.result = lineResult(over ? margin : -margin, line);
    }
    double stake = static_cast<double>(tip.stake);
    switch (outcome.result) {
    case 10:
        outcome.resultCoin = std::llround(stake * net);
        break;
    case 5:
        outcome.resultCoin = std::llround(stake * net / 2);
        break;
    case 0:
        outcome.resultCoin = 0;
        break;
    case -5:
        outcome.resultCoin = -std::llround(stake / 2);
        break;
    default:
        outcome.resultCoin = -tip.stake;
        break;
    }
    // At net odds 0.92 and a stake of 100, a full win returns 192, a half win 146, a half loss 50
    // and a full loss 0.
    outcome.returned = tip.stake + outcome.resultCoin;
    return outcome;
}

}
