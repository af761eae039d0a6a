#pragma once

#include "standin/Operation.h"
#include "standin/community/CommunityJson.h"
#include "standin/community/CommunityStore.h"

namespace standin {

class Context;
class MatchesModule;

// The signed-in user's own box and purse: the comment-reply messages and the notifications (a
// page read marks its messages read), the coin transactions, and the exchange of coins for a
// coin-mall product.
class AccountOperations {
public:
    AccountOperations(Context& context, CommunityStore& store, const MatchesModule& matches)
        : m_context(context)
        , m_store(store)
        , m_matches(matches)
    {
    }

    void registerOn(OperationTable& table);

    // The unread comment replies and notifications of a user.
    std::int64_t unreadComments(std::int64_t userId) const;
    std::int64_t unreadNotifications(std::int64_t userId) const;
    static bool isCommentMessage(const CommunityStore::Message& m) { return m.type == "race_comment" || m.type == "dongtai_comment"; }

private:
    Answer messages(const Call&, bool comments);
    Answer transactions(const Call&) const;
    Answer exchange(const Call&);

    CommunityJson writer(const Call&) const;

    Context& m_context;
    CommunityStore& m_store;
    const MatchesModule& m_matches;
};

}
