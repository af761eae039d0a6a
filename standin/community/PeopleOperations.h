#pragma once

#include "standin/Operation.h"
#include "standin/community/CommunityJson.h"
#include "standin/community/CommunityStore.h"

namespace standin {

class Context;
class MatchesModule;

// Users as others see them and who follows whom: a user's profile, follow and unfollow (a new
// follower leaves a message in the followed user's box), and the pages of a user's followed users
// and followers.
class PeopleOperations {
public:
    PeopleOperations(Context& context, CommunityStore& store, const MatchesModule& matches)
        : m_context(context)
        , m_store(store)
        , m_matches(matches)
    {
    }

    void registerOn(OperationTable& table);

private:
    Answer info(const Call&) const;
    Answer follow(const Call&, bool follow);
    Answer circle(const Call&, bool followers) const;

    CommunityJson writer(const Call&) const;

    Context& m_context;
    CommunityStore& m_store;
    const MatchesModule& m_matches;
};

}
