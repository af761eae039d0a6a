// A tipster's rates are sums of their settled tips from a time on, kept as tips are posted and
// settled rather than counted again for every answer: after every kind of change the kept sums are
// what a count over all tips gives, for every user and from any time.
#include "standin/Server.h"
#include "standin/community/CommunityModule.h"
#include "tests/standin/DataFolderFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>
#include <vector>

namespace {

using Totals = standin::CommunityStore::SettledTotals;

// Works on a whole server with twelve sample users, changes its store step by step and compares
// settledSince with a fresh count after each step.
class CommunityRatesTest : public standintest::DataFolderFixture {
protected:
    static constexpr double Start = 1797040800;
    static constexpr double Day = 86400;

    void SetUp() override
    {
        DataFolderFixture::SetUp();
        startServer();
    }
    void startServer()
    {
        // The old server is destroyed before the next is made, so the two never run side by side.
        // Called again later, this is the restart, and the new server is given Start once more
        // although the clock had moved on.
        m_server.reset();
        standin::ServerOptions options;
        options.seed = 7;
        options.userCount = 12;
        m_server = makeServer(std::move(options), Start);
        // One simple request shows that the server came up; if not, its own failure text is
        // printed.
        ASSERT_EQ(m_server->dispatch(request("v1", "app/clear_badge")).kind, standin::Answer::Kind::Success) << m_server->failure();
    }
    standin::CommunityStore& store() { return static_cast<standin::CommunityModule&>(*m_server->module("community")).store(); }

    // The plain count that the kept sums are held against; it reads nothing but the tips. A result
    // of -100 marks a tip that is not settled. The time is inclusive: a tip added exactly at since
    // counts, one added a second earlier does not.
    static Totals recount(const standin::CommunityStore& store, std::int64_t user, double since)
    {
        Totals totals;
        for (const auto& tip : store.tips) {
            if (tip.userId != user || tip.result == -100 || tip.addTime < since)
                continue;
            ++totals.count;
            // Only a result above zero is a win. A void tip with -50 still adds to the count and
            // the stakes.
            totals.won += tip.result > 0 ? 1 : 0;
            totals.staked += tip.stake;
            totals.result += tip.resultCoin;
        }
        return totals;
    }
    // Every user's kept sums against a count, from every time that matters: each tip's own time
    // and the moments around it, the three periods back from now, and before and after all.
    void expectKeptSumsMatchACount()
    {
        m_server->withWorld([&] {
            const auto& kept = store();
            const double now = m_server->clock().now();
            // Two ids are checked whether or not they have tips, so asking about an unknown user
            // is covered as well.
            std::set<std::int64_t> users { 0, 999999 };
            // Minus infinity takes in every settled tip and plus infinity none.
            std::set<double> times { -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), now - 7 * Day,
                now - 30 * Day, now - 91 * Day };
            for (const auto& tip : kept.tips) {
                users.insert(tip.userId);
                times.insert({ tip.addTime - 1, tip.addTime, tip.addTime + 1 });
            }
            std::size_t settled = 0;
            for (auto user : users) {
                for (double since : times) {
                    auto expected = recount(kept, user, since);
                    auto got = kept.settledSince(user, since);
                    // Compared as vectors so that a failure prints all four numbers. A failed
                    // ASSERT leaves only this lambda, so the later cases still run.
                    ASSERT_EQ(std::vector<std::int64_t>({ got.count, got.won, got.staked, got.result }),
                        std::vector<std::int64_t>({ expected.count, expected.won, expected.staked, expected.result }))
                        << "user " << user << " since " << since;
                    // The same tip is added once for each start time it falls under, so this is no
                    // number of tips. It only shows that the sums compared were not all zero.
                    settled += static_cast<std::size_t>(expected.count);
                }
            }
            EXPECT_GT(settled, 0u) << "some tips are settled";
        });
    }
    // A tip of `user`'s added at `time`, settled with `result` unless it is -100.
    standin::CommunityStore::Tip& addTip(std::int64_t user, double time, int result = -100, std::int64_t resultCoin = 0)
    {
        standin::CommunityStore::Tip tip;
        tip.userId = user;
        tip.raceId = 1;
        tip.type = "win_lose";
        tip.yazhu = "gt";
        // Stakes run from 40 to 100 in steps of ten with the number of tips: nine tips give 9 % 7
        // = 2 and a stake of 60. Neighbouring tips differ, so a sum that takes in the wrong one is
        // likely to show.
        tip.stake = 40 + static_cast<std::int64_t>(store().tips.size() % 7) * 10;
        tip.addTime = time;
        tip.result = result;
        tip.resultCoin = resultCoin;
        return store().addTip(std::move(tip));
    }
    std::int64_t tipster()
    {
        // Needs at least one tip in the sample world, since front() of an empty list is undefined.
        return m_server->withWorld([&] { return store().tips.front().userId; });
    }
};

TEST_F(CommunityRatesTest, KeptSumsAreACountOfTheSettledTipsAfterEveryChange)
{
    const auto user = tipster();
    // Set by the second case and used by later ones, so the cases depend on their order.
    std::int64_t newest = 0;
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // Each case builds on the world the earlier ones left. When the tip won with 36 coins is
    // settled again as lost with -40, the count and stake stay, the wins fall by one and the coins
    // by 76, so the old result must be taken out first.
    const Case cases[] = {
        { "the sample world", [] {} },
        { "a tip posted, not settled", [&] { m_server->withWorld([&] { newest = addTip(user, Start).id; }); } },
        { "that tip settled, won",
            [&] { m_server->withWorld([&] { store().settle(*store().tip(newest), 10, 36); }); } },
        { "a tip of weeks ago posted and settled, lost", [&] {
             // Its time lies before that of tips already there, inside the thirty days back from
             // now but outside the seven.
             m_server->withWorld([&] {
                 auto& tip = addTip(user, Start - 20 * Day);
                 store().settle(tip, -10, -tip.stake);
             });
         } },
        { "a tip added settled already, void, older than all", [&] { m_server->withWorld([&] { addTip(user, Start - 200 * Day, -50); }); } },
        { "two tips of one moment settled", [&] {
             // Both tips have the same time and are settled in the opposite order to their
             // posting. Ids are kept instead of references, so nothing depends on the first tip
             // staying in place when the second is added.
             m_server->withWorld([&] {
                 auto first = addTip(user, Start - 3 * Day).id;
                 auto second = addTip(user, Start - 3 * Day).id;
                 store().settle(*store().tip(second), 5, 9);
                 store().settle(*store().tip(first), -5, -20);
             });
         } },
        { "a settled tip settled again", [&] { m_server->withWorld([&] { store().settle(*store().tip(newest), -10, -40); }); } },
        { "another user's first tip settled", [&] {
             m_server->withWorld([&] {
                 auto& tip = addTip(user + 1, Start - Day);
                 store().settle(tip, 10, 50);
             });
         } },
        { "the matches of the sample world played out and their tips settled", [&] {
             // Stepping the clock settles nothing by itself; advance lets the server catch up with
             // the new time.
             m_server->clock().step(4 * Day);
             m_server->advance();
         } },
        { "read back from the database at a restart", [&] { startServer(); } },
        { "imported from a state file", [&] {
             m_server->withWorld([&] {
                 nlohmann::json tips = nlohmann::json::array();
                 for (const auto& tip : store().tips)
                     tips.push_back({ { "id", tip.id }, { "user", tip.userId }, { "race", tip.raceId }, { "type", tip.type }, { "yazhu", tip.yazhu },
                         { "pankou", tip.pankou }, { "peilv", tip.peilv }, { "all_peilv", tip.allPeilv }, { "stake", tip.stake },
                         { "price", tip.price }, { "reason", tip.reason }, { "time", tip.addTime }, { "result", tip.result },
                         { "result_coin", tip.resultCoin } });
                 // The tips were copied into JSON before this call, so the store can be replaced
                 // from its own content. Only tips are given, no sums, so the sums have to follow
                 // from the tips.
                 store().fromJson({ { "tips", tips }, { "news", nlohmann::json::array() }, { "comments", nlohmann::json::array() },
                     { "messages", nlohmann::json::array() }, { "transactions", nlohmann::json::array() }, { "follows", nlohmann::json::array() },
                     { "purchases", nlohmann::json::array() }, { "blocks", nlohmann::json::array() }, { "reports", nlohmann::json::array() },
                     { "uploads", nlohmann::json::object() }, { "next", { store().nextTipId, 1001, 20001, 70001, 90001, 1 } } });
             });
         } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        expectKeptSumsMatchACount();
    }
}

}
