#pragma once

#include "standin/Operation.h"
#include "standin/community/CommunityJson.h"
#include "standin/community/CommunityStore.h"

namespace standin {

class Context;
class MatchesModule;

// The tips ("jingcai") and the rank lists ("paihang"): a match's tips, a user's posted and bought
// tips, posting a tip (the stake is paid in coins; a moved line or price is answered with the
// current odds instead), buying a priced tip (the coins go from the buyer to the tipster), the
// check whether a user may price tips, and the professional, loser and wealth rankings. settle()
// pays out the tips whose match has ended.
class TipOperations {
public:
    TipOperations(Context& context, CommunityStore& store, const MatchesModule& matches)
        : m_context(context)
        , m_store(store)
        , m_matches(matches)
    {
    }

    void registerOn(OperationTable& table);

    // Settles every open tip whose match has finished by `now`: result, coins back to the tipster
    // with a transaction, and a message.
    void settle(double now);

    // Settled tips a user needs before pricing tips; the smallest stake; tips close at kick-off.
    static constexpr int settledTipsToCharge = 5;
    static constexpr std::int64_t minimumCoins = 10;

    bool mayCharge(std::int64_t userId) const;

private:
    Answer ofRace(const Call&) const;
    Answer ofUser(const Call&) const;
    Answer bought(const Call&) const;
    Answer submit(const Call&);
    Answer buy(const Call&);
    Answer canCharge(const Call&) const;
    Answer rankList(const Call&, bool losers) const;
    Answer wealthList(const Call&) const;

    CommunityJson writer(const Call&) const;
    // A tip and the caller's coins, the answer of posting or buying it.
    Answer tipAnswer(const Call&, std::int64_t tipId) const;
    Answer page(const Call&, std::vector<const CommunityStore::Tip*> tips) const;
    void record(std::int64_t userId, const char* type, std::int64_t amount, double now, std::int64_t raceId);

    Context& m_context;
    CommunityStore& m_store;
    const MatchesModule& m_matches;
};

}
