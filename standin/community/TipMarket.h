#pragma once

#include "standin/community/CommunityStore.h"
#include "standin/matches/Match.h"

#include <optional>
#include <string>
#include <string_view>

namespace standin {

// The markets a tip can be put on, and how a tip on one is settled once its match is over. Asian
// markets (handicap, over/under, corners) carry net odds ("0.92" pays 0.92 a coin staked);
// win-draw-lose carries decimal odds ("2.10" returns 2.10 a coin staked, the stake included).
class TipMarket {
public:
    // What a side of a market stands at in an odds snapshot.
    struct Pick {
        std::string pankou; // the line as the service writes it; empty for win-draw-lose
        std::string peilv; // the odds of the side
        std::string allPeilv; // the odds of every side, joined by ","
        double line = 0;
        double odds = 0;
    };

    static bool isMarket(std::string_view type);
    static bool isSide(std::string_view type, std::string_view yazhu);
    // The side's line and odds in `snapshot`; none when the market is closed there (a first-half
    // market after half time) or the side does not exist (a tie on a handicap).
    static std::optional<Pick> pick(const OddsSnapshot& snapshot, std::string_view type, std::string_view yazhu);

    struct Outcome {
        int result = -100; // the result code of a settled tip
        std::int64_t resultCoin = 0; // won (positive) or lost (negative), the stake not included
        std::int64_t returned = 0; // coins paid back to the tipster: stake plus winnings
    };
    // The outcome of `tip` on `match` at `now`; none while the match is not finished.
    static std::optional<Outcome> settle(const CommunityStore::Tip& tip, const Match& match, double now);
    // The result of a line bet whose margin (the side's goals or corners beyond the line) is
    // `margin`: a quarter line is two half bets on the lines next to it.
    static int lineResult(double margin, double line);
};

}
