#pragma once

// The baseline of the stand-in's purchases: a bare server of the same stack doing the same durable
// work and nothing else. libmicrohttpd set up as the stand-in's front is (BareServer, whose thread
// of the pool waits for the purchase's commit, as the front's does); SQLite in WAL mode with
// synchronous=NORMAL, pages of 1 KB and the stand-in's checkpoint interval (given); a purchase
// writes the stand-in's statements (both balances, the purchase, two ledger rows); one writer
// thread, asleep on a condition variable until purchases are queued, commits all of them queued
// in one transaction while their callers sleep until it is committed; the answer is a fixed body,
// the bytes of one of the stand-in's answers.

#include "bench/standin_baseline.h"

#include <sqlite3.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace benchsupport {

class BareWriterServer {
public:
    // `buyers` maps the "token" of a call to its buyer's id, `sellers` the "jingcai_id" to the id of
    // the user who sells it; users 1 to `users` are made with enough coins. The database is `file`,
    // its log copied into it once it holds `checkpointFrames` pages.
    BareWriterServer(std::string body, std::unordered_map<std::string, std::int64_t> buyers, std::unordered_map<std::string, std::int64_t> sellers,
        int users, const std::string& file, int checkpointFrames)
        : m_body(std::move(body))
        , m_buyers(std::move(buyers))
        , m_sellers(std::move(sellers))
    {
        if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            throw std::runtime_error("the baseline's database cannot be opened");
        run("PRAGMA page_size=1024; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA locking_mode=EXCLUSIVE");
        sqlite3_wal_autocheckpoint(m_db, checkpointFrames);
        run("CREATE TABLE users (id INTEGER PRIMARY KEY, coins INTEGER NOT NULL CHECK (coins >= 0));"
            "CREATE TABLE coin_transactions (id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, type TEXT NOT NULL, amount INTEGER NOT NULL, "
            "status TEXT NOT NULL, balance INTEGER NOT NULL, add_time REAL NOT NULL, race_id INTEGER NOT NULL, product_id TEXT NOT NULL, "
            "company TEXT NOT NULL, number TEXT NOT NULL);"
            "CREATE TABLE purchases (buyer INTEGER NOT NULL, tip_id INTEGER NOT NULL, PRIMARY KEY (buyer, tip_id)) WITHOUT ROWID");
        run("BEGIN");
        for (int id = 1; id <= users; ++id) {
            m_coins[id] = 1'000'000'000;
            run(("INSERT INTO users (id, coins) VALUES (" + std::to_string(id) + ", 1000000000)").c_str());
        }
        run("COMMIT");
        m_updateCoins = prepare("UPDATE users SET coins = ? WHERE id = ?");
        m_insertPurchase = prepare("INSERT INTO purchases (buyer, tip_id) VALUES (?, ?)");
        m_insertTransaction = prepare("INSERT INTO coin_transactions (id, user_id, type, amount, status, balance, add_time, race_id, product_id, "
                                      "company, number) VALUES (?, ?, ?, ?, 'COMPLETED', ?, ?, 0, '', '', '')");
        m_writer = std::thread([this] { writeLoop(); });

        m_server = std::make_unique<BareServer>([this](MHD_Connection* connection, const char*) {
            const char* token = MHD_lookup_connection_value(connection, MHD_GET_ARGUMENT_KIND, "token");
            const char* tip = MHD_lookup_connection_value(connection, MHD_GET_ARGUMENT_KIND, "jingcai_id");
            auto buyer = m_buyers.find(token ? token : "");
            auto seller = m_sellers.find(tip ? tip : "");
            if (buyer == m_buyers.end() || seller == m_sellers.end())
                return BareServer::Reply { 404 };
            if (!buy(buyer->second, seller->second, std::stoll(seller->first)))
                return BareServer::Reply { 500 };
            return BareServer::Reply { 200, &m_body };
        });
    }
    ~BareWriterServer()
    {
        m_server.reset();
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_queued.notify_one();
        m_writer.join();
        for (auto* statement : { m_updateCoins, m_insertPurchase, m_insertTransaction })
            sqlite3_finalize(statement);
        sqlite3_close_v2(m_db);
    }
    BareWriterServer(const BareWriterServer&) = delete;
    BareWriterServer& operator=(const BareWriterServer&) = delete;
    int port() const { return m_server->port(); }

private:
    struct Purchase {
        std::int64_t buyer, seller, tip, buyerCoins, sellerCoins, buyerRow, sellerRow;
    };

    // Queues the purchase and sleeps until it is committed; whether it was.
    bool buy(std::int64_t buyer, std::int64_t seller, std::int64_t tip)
    {
        constexpr std::int64_t Price = 10;
        std::unique_lock lock(m_mutex);
        Purchase purchase { buyer, seller, tip, m_coins[buyer] -= Price, m_coins[seller] += Price, ++m_lastRow, ++m_lastRow };
        m_queue.push_back(purchase);
        std::uint64_t ticket = ++m_ended;
        m_queued.notify_one();
        m_done.wait(lock, [&] { return m_finished >= ticket; });
        return m_failed < ticket;
    }

    void writeLoop()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_queued.wait(lock, [&] { return !m_queue.empty() || m_stopping; });
            if (m_queue.empty())
                return;
            std::vector<Purchase> purchases(m_queue.begin(), m_queue.end());
            m_queue.clear();
            std::uint64_t last = m_ended;
            lock.unlock();
            bool ok = commit(purchases);
            lock.lock();
            if (!ok)
                m_failed = last;
            m_finished = last;
            m_done.notify_all();
        }
    }

    bool commit(const std::vector<Purchase>& purchases)
    {
        bool ok = sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (const auto& p : purchases) {
            ok = ok && step(m_updateCoins, { p.buyerCoins, p.buyer }) && step(m_updateCoins, { p.sellerCoins, p.seller })
                && step(m_insertPurchase, { p.buyer, p.tip }) && transaction(p.buyerRow, p.buyer, "buy_jingcai", p.buyerCoins)
                && transaction(p.sellerRow, p.seller, "sell_jingcai", p.sellerCoins);
        }
        if (ok)
            return sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }

    bool transaction(std::int64_t row, std::int64_t user, const char* type, std::int64_t balance)
    {
        sqlite3_bind_int64(m_insertTransaction, 1, row);
        sqlite3_bind_int64(m_insertTransaction, 2, user);
        sqlite3_bind_text(m_insertTransaction, 3, type, -1, SQLITE_STATIC);
        sqlite3_bind_int64(m_insertTransaction, 4, 10);
        sqlite3_bind_int64(m_insertTransaction, 5, balance);
        sqlite3_bind_double(m_insertTransaction, 6, 1797126000.25);
        bool ok = sqlite3_step(m_insertTransaction) == SQLITE_DONE;
        sqlite3_reset(m_insertTransaction);
        return ok;
    }

    static bool step(sqlite3_stmt* statement, std::initializer_list<std::int64_t> values)
    {
        int index = 1;
        for (auto value : values)
            sqlite3_bind_int64(statement, index++, value);
        bool ok = sqlite3_step(statement) == SQLITE_DONE;
        sqlite3_reset(statement);
        return ok;
    }

    void run(const char* sql)
    {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("the baseline's database: ") + sqlite3_errmsg(m_db));
    }

    sqlite3_stmt* prepare(const char* sql)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("the baseline's statement: ") + sqlite3_errmsg(m_db));
        return statement;
    }

    std::string m_body;
    std::unordered_map<std::string, std::int64_t> m_buyers;
    std::unordered_map<std::string, std::int64_t> m_sellers;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_updateCoins = nullptr;
    sqlite3_stmt* m_insertPurchase = nullptr;
    sqlite3_stmt* m_insertTransaction = nullptr;

    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_done;
    std::deque<Purchase> m_queue; // the rest guarded by m_mutex too
    std::unordered_map<std::int64_t, std::int64_t> m_coins;
    std::int64_t m_lastRow = 0;
    std::uint64_t m_ended = 0;
    std::uint64_t m_finished = 0;
    std::uint64_t m_failed = 0;
    bool m_stopping = false;
    std::thread m_writer;

    std::unique_ptr<BareServer> m_server;
};

} // namespace benchsupport
