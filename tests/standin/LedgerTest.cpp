// The coin ledger in the stand-in's database: every charge and credit writes its row in the same
// change as the balance it moves, so that for every user the rows add up to the coins, each row's
// balance is the sum so far, and a refused operation moves nothing. Two purchases of one tip at
// once charge once.
#include "standin/Server.h"
#include "standin/community/CommunityModule.h"
#include "standin/community/TipMarket.h"
#include "standin/matches/MatchesModule.h"
#include "standin/storage/SqlConnection.h"
#include "tests/standin/DataFolderFixture.h"

#include <gtest/gtest.h>

#include <barrier>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace {

using nlohmann::json;

class LedgerTest : public standintest::DataFolderFixture {
protected:
    static constexpr double Start = 1797040800; // 2026-12-11 20:00 (UTC+8): matches before, on and after

    void SetUp() override
    {
        DataFolderFixture::SetUp();
        startServer();
    }
    // A server on the data folder (made, or read back after a restart).
    void startServer()
    {
        m_tokens.clear();
        m_server.reset();
        standin::ServerOptions options;
        options.seed = 11;
        options.userCount = 30;
        m_server = makeServer(std::move(options), Start);
        ASSERT_TRUE(m_server->dispatch(request("app/clear_badge")).kind == standin::Answer::Kind::Success) << m_server->failure();
    }

    standin::CommunityModule& community() { return static_cast<standin::CommunityModule&>(*m_server->module("community")); }
    standin::MatchesModule& matches() { return static_cast<standin::MatchesModule&>(*m_server->module("matches")); }

    static standin::Call request(const std::string& path, std::map<std::string, std::string> params = {}, const std::string& method = "GET")
    {
        params["request_time"] = "1797040800";
        return DataFolderFixture::request("v1", path, std::move(params), method);
    }
    // Called from the threads of a test that buys at once from two: the tokens are shared.
    std::string tokenOf(std::int64_t user)
    {
        std::lock_guard lock(m_tokensMutex);
        auto& token = m_tokens[user];
        if (token.empty())
            token = m_server->withWorld([&] { return m_server->sessions().issue(user, m_server->clock().now()).token; });
        return token;
    }
    json call(const std::string& path, std::map<std::string, std::string> params, std::optional<std::int64_t> user, const std::string& method = "GET")
    {
        if (user)
            params["token"] = tokenOf(*user);
        return json::parse(m_server->dispatch(request(path, std::move(params), method)).serialise());
    }
    static std::string outcome(const json& answer)
    {
        return answer.value("result", "") == "failure" ? std::to_string(answer.value("status", 0)) + " " + answer.value("error", "") : "success";
    }

    // The user's coins set through a change that records it in the ledger (a gift or a charge), as
    // a test's starting point.
    void setCoins(std::int64_t user, std::int64_t coins)
    {
        m_server->withWorld([&] {
            auto delta = coins - m_server->users().coins(user);
            if (delta == 0)
                return;
            ASSERT_TRUE(m_server->users().changeCoins(user, delta));
            community().recordCoinChange(user, delta > 0 ? "get_free_coin" : "exchange_product", std::abs(delta), m_server->clock().now(), 0);
        });
    }

    struct Ledger {
        std::int64_t rows = 0;
        std::int64_t sum = 0; // credits less charges
        std::int64_t coins = 0; // the users table's
        bool balancesRun = true; // each row's balance is the sum of the rows up to it
    };
    // Every user's ledger as the database holds it.
    std::map<std::int64_t, Ledger> ledgers()
    {
        std::map<std::int64_t, Ledger> out;
        m_server->storage().flush();
        m_server->storage().read([&](standin::SqlConnection& connection) {
            auto users = connection.prepare("SELECT id, coins FROM users");
            while (users.step())
                out[users.integer(0)].coins = users.integer(1);
            auto rows = connection.prepare("SELECT user_id, type, amount, balance FROM coin_transactions ORDER BY id");
            while (rows.step()) {
                auto& ledger = out[rows.integer(0)];
                ++ledger.rows;
                ledger.sum += standin::CommunityStore::isCredit(rows.text(1)) ? rows.integer(2) : -rows.integer(2);
                ledger.balancesRun = ledger.balancesRun && rows.integer(3) == ledger.sum;
            }
        });
        return out;
    }
    // Every user's rows add up to the coins in the database and in the world.
    void expectEveryLedgerAddsUp()
    {
        for (const auto& [user, ledger] : ledgers()) {
            EXPECT_EQ(ledger.sum, ledger.coins) << "user " << user;
            EXPECT_TRUE(ledger.balancesRun) << "user " << user;
            const std::int64_t id = user;
            EXPECT_EQ(m_server->withWorld([&] { return m_server->users().coins(id); }), ledger.coins) << "user " << user;
        }
    }

    // A user with a bound mobile number (allowed to write), the `skip`th.
    std::int64_t writer(int skip = 0)
    {
        return m_server->withWorld([&]() -> std::int64_t {
            for (const auto* user : m_server->users().all()) {
                if (!user->mobile.empty() && !user->guest && skip-- == 0)
                    return user->id;
            }
            return 0;
        });
    }
    // A priced tip of another user that `buyer` has not bought, its id, price and tipster.
    struct PricedTip {
        std::int64_t id = 0;
        std::int64_t price = 0;
        std::int64_t tipster = 0;
    };
    PricedTip pricedTipFor(std::int64_t buyer, int skip = 0)
    {
        return m_server->withWorld([&]() -> PricedTip {
            for (const auto& tip : community().store().tips) {
                if (tip.price > 0 && tip.userId != buyer && !community().store().bought(buyer, tip.id) && tip.addTime <= Start && skip-- == 0)
                    return { tip.id, tip.price, tip.userId };
            }
            return {};
        });
    }
    // A match not begun whose win-draw-lose odds are out.
    std::int64_t openMatch()
    {
        auto found = matches().world().matchesAround(Start, [](const standin::Match& match) {
            const auto* odds = match.currentOdds(Start);
            return match.phase(Start) == standin::Match::Phase::NotBegun && odds && standin::TipMarket::pick(*odds, "win_lose", "gt");
        });
        return found.empty() ? 0 : found.front()->id();
    }
    // A user who may price tips (five settled), with a bound mobile number.
    std::int64_t tipster()
    {
        return m_server->withWorld([&]() -> std::int64_t {
            const auto& store = community().store();
            for (const auto* user : m_server->users().all()) {
                const auto& tips = store.tipsOf(user->id);
                auto settled = std::count_if(tips.begin(), tips.end(), [&](std::size_t i) { return store.tips[i].result != -100; });
                if (!user->mobile.empty() && settled >= 5)
                    return user->id;
            }
            return 0;
        });
    }

    std::map<std::int64_t, std::string> m_tokens;
    std::mutex m_tokensMutex;
};

TEST_F(LedgerTest, EveryChargeAndCreditAddsUpToTheBalances)
{
    // The sample world's histories add up from the start.
    expectEveryLedgerAddsUp();

    // One operation: who calls it with how many coins, what it is, what it should answer and move.
    struct Step {
        std::int64_t user = 0;
        std::int64_t coins = 0;
        std::string path;
        std::map<std::string, std::string> params;
        std::string method = "GET";
        std::string outcome = "success";
        std::map<std::int64_t, std::int64_t> moved; // coins by user
        std::int64_t rows = 0; // ledger rows added
    };
    struct Case {
        const char* name;
        std::function<Step()> make;
    };
    const std::string race = std::to_string(matches().world().matchesAround(Start, [](const standin::Match&) { return true; }).front()->id());
    const Case cases[] = {
        { "buy a priced tip", [&] {
             auto buyer = writer(0);
             auto tip = pricedTipFor(buyer);
             return Step { buyer, 1000, "jingcai/buy", { { "jingcai_id", std::to_string(tip.id) } }, "GET", "success", { { buyer, -tip.price }, { tip.tipster, tip.price } }, 2 };
         } },
        { "buy a priced tip with too few coins", [&] {
             auto buyer = writer(1);
             auto tip = pricedTipFor(buyer);
             return Step { buyer, tip.price - 1, "jingcai/buy", { { "jingcai_id", std::to_string(tip.id) } }, "GET", "999 JINGCAI_NOT_ENOUGH_COIN", {}, 0 };
         } },
        { "buy a match analysis", [&] {
             auto buyer = writer(2);
             return Step { buyer, 100, "race/buy", { { "race_id", race } }, "GET", "success", { { buyer, -10 } }, 1 };
         } },
        { "buy a match analysis with too few coins", [&] {
             auto buyer = writer(3);
             return Step { buyer, 9, "race/buy", { { "race_id", race } }, "GET", "999 JINGCAI_NOT_ENOUGH_COIN", {}, 0 };
         } },
        { "post a priced tip", [&] {
             auto user = tipster();
             return Step { user, 500, "jingcai/post",
                 { { "race_id", std::to_string(openMatch()) }, { "type", "win_lose" }, { "yazhu", "gt" }, { "yazhu_coin", "50" }, { "shoufei", "1" }, { "shoufei_coin", "20" } },
                 "POST", "success", { { user, -50 } }, 1 };
         } },
        { "post a tip with too few coins", [&] {
             auto user = tipster();
             return Step { user, 49, "jingcai/post",
                 { { "race_id", std::to_string(openMatch()) }, { "type", "win_lose" }, { "yazhu", "gt" }, { "yazhu_coin", "50" }, { "shoufei", "0" } },
                 "POST", "999 JINGCAI_NOT_ENOUGH_COIN", {}, 0 };
         } },
        { "check in", [&] {
             auto user = writer(4);
             return Step { user, 0, "user/qiandao", {}, "POST", "success", { { user, 10 } }, 1 };
         } },
        { "check in again the same day", [&] {
             auto user = writer(4);
             return Step { user, 0, "user/qiandao", {}, "POST", "success", {}, 0 };
         } },
        { "exchange coins for a product", [&] {
             auto user = writer(5);
             return Step { user, 400, "app/exchange_product", { { "product_id", "p3" } }, "POST", "success", { { user, -300 } }, 1 };
         } },
        { "exchange with too few coins", [&] {
             auto user = writer(6);
             return Step { user, 299, "app/exchange_product", { { "product_id", "p3" } }, "POST", "999 JINGCAI_NOT_ENOUGH_COIN", {}, 0 };
         } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Step step = c.make();
        ASSERT_NE(step.user, 0);
        if (step.coins)
            setCoins(step.user, step.coins);
        auto before = ledgers();
        auto answer = call(step.path, step.params, step.user, step.method);
        EXPECT_EQ(outcome(answer), step.outcome) << answer.dump().substr(0, 300);
        auto after = ledgers();
        std::int64_t rows = 0;
        for (const auto& [user, ledger] : after) {
            rows += ledger.rows - before[user].rows;
            auto moved = step.moved.count(user) ? step.moved.at(user) : 0;
            EXPECT_EQ(ledger.coins - before[user].coins, moved) << "user " << user;
        }
        EXPECT_EQ(rows, step.rows);
        expectEveryLedgerAddsUp();
    }

    // A guest's first sign-in: a new account whose coins are a gift in its ledger.
    auto guest = call("user/login_by_uuid", { { "uuid", "ledger-guest" } }, std::nullopt, "POST");
    ASSERT_EQ(outcome(guest), "success");
    auto guestId = std::stoll(guest["user_id"].get<std::string>());
    EXPECT_EQ(ledgers()[guestId].rows, 1);
    EXPECT_EQ(ledgers()[guestId].coins, 100);

    // Matches end: their tips are settled and what they return is credited, row by row.
    auto returnsBefore = m_server->withWorld([&] {
        return std::count_if(community().store().transactions.begin(), community().store().transactions.end(), [](auto& t) { return t.tranType == "jingcai_return"; });
    });
    m_server->clock().step(6 * 3600);
    call("app/clear_badge", {}, std::nullopt);
    auto returnsAfter = m_server->withWorld([&] {
        return std::count_if(community().store().transactions.begin(), community().store().transactions.end(), [](auto& t) { return t.tranType == "jingcai_return"; });
    });
    EXPECT_GT(returnsAfter, returnsBefore);
    expectEveryLedgerAddsUp();

    // What the database holds is what a restart reads.
    auto kept = ledgers();
    m_server.reset();
    startServer();
    auto read = ledgers();
    ASSERT_EQ(read.size(), kept.size());
    for (const auto& [user, ledger] : kept) {
        EXPECT_EQ(read[user].rows, ledger.rows) << "user " << user;
        EXPECT_EQ(read[user].coins, ledger.coins) << "user " << user;
    }
    expectEveryLedgerAddsUp();
}

TEST_F(LedgerTest, TwoPurchasesOfOneTipAtOnceChargeOnce)
{
    const auto buyer = writer(0);
    setCoins(buyer, 100000);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        auto tip = pricedTipFor(buyer);
        ASSERT_NE(tip.id, 0);
        auto before = ledgers();
        std::barrier together(2);
        json answers[2];
        std::thread first([&] {
            together.arrive_and_wait();
            answers[0] = call("jingcai/buy", { { "jingcai_id", std::to_string(tip.id) } }, buyer);
        });
        std::thread second([&] {
            together.arrive_and_wait();
            answers[1] = call("jingcai/buy", { { "jingcai_id", std::to_string(tip.id) } }, buyer);
        });
        first.join();
        second.join();
        // Both see the tip bought; one paid for it.
        for (const auto& answer : answers) {
            EXPECT_EQ(outcome(answer), "success");
            EXPECT_EQ(answer["jingcai"]["can_view_jingcai"], 1);
        }
        auto after = ledgers();
        EXPECT_EQ(after[buyer].coins, before[buyer].coins - tip.price);
        EXPECT_EQ(after[buyer].rows, before[buyer].rows + 1);
        EXPECT_EQ(after[tip.tipster].coins, before[tip.tipster].coins + tip.price);
        std::int64_t purchases = 0;
        m_server->storage().read([&](standin::SqlConnection& connection) {
            auto rows = connection.prepare("SELECT count(*) FROM purchases WHERE buyer = ? AND tip_id = ?");
            rows.bind(1, buyer).bind(2, tip.id);
            purchases = rows.step() ? rows.integer(0) : 0;
        });
        EXPECT_EQ(purchases, 1);
    }
    expectEveryLedgerAddsUp();
}

}
