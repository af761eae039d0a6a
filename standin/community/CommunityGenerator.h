#pragma once

#include "standin/community/CommunityStore.h"

#include <cstdint>

namespace standin {

class MatchWorld;
class Users;

// Fills a community store with sample data drawn from a seed: follows, tips (free and priced,
// settled and open) on the matches around `now` with their purchases, news posts with 0 to 6
// pictures, comments with replies on posts and matches (one post's running over two pages),
// messages of every type, coin transactions and the coin mall's products. The coin transactions
// add up to each user's coins (a user's first, the welcome gift, is as large as that needs), so
// the users' coins are set to where their history ends. The same seed, users, world and day give
// the same data.
class CommunityGenerator {
public:
    // The comments the long discussion adds to its post.
    static constexpr int LongThreadComments = 40;

    CommunityGenerator(std::uint64_t seed, Users& users, const MatchWorld& world, double now)
        : m_seed(seed)
        , m_users(users)
        , m_world(world)
        , m_now(now)
    {
    }

    void generate(CommunityStore& store) const;

    // The products of the coin mall (the same for every seed).
    static std::vector<CommunityStore::Product> products();

private:
    void makeFollows(CommunityStore&) const;
    void makeTips(CommunityStore&) const;
    void makeNews(CommunityStore&) const;
    void makeOfficialNotice(CommunityStore&) const;
    // A discussion longer than a page of comments, on one post.
    void makeLongThread(CommunityStore&) const;
    void makeRaceComments(CommunityStore&) const;
    void makeMessages(CommunityStore&) const;
    void makeTransactions(CommunityStore&) const;

    std::uint64_t m_seed = 0;
    Users& m_users;
    const MatchWorld& m_world;
    double m_now = 0;
};

}
