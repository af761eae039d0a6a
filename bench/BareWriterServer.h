#pragma once

// The baseline of the stand-in's purchases: a bare server of the same stack doing the work a
// purchase must do and nothing else. libmicrohttpd set up as the stand-in's front is (BareServer,
// whose thread of the pool waits for the purchase's commit, as the front's does). Under one mutex,
// as the stand-in's changes run under its world lock: the tip looked up, the duplicate check (an
// ordered set of (buyer, tip) pairs: a tip bought before costs nothing more and changes nothing, as
// in the stand-in), the buyer's coins checked (short: the stand-in's business error), both balances
// changed and two ledger rows kept in memory (the transactions as the stand-in records them, and
// each user's list of them), and the rows queued for the writer; what the answer shows of the
// world taken. SQLite in WAL mode with synchronous=NORMAL, pages of 1 KB and the stand-in's
// checkpoint interval (given); a purchase writes the stand-in's statements (both balances, the
// purchase, two ledger rows); one writer thread, asleep on a condition variable until purchases
// are queued, commits all of them queued in one transaction while their callers sleep until it is
// committed. Then, with no lock held, each call writes its own answer, of the stand-in's shape and
// about its size: the buyer's coins, the tip with its seller (their coins as they are now) and the
// tip's match, whose text is kept (the stand-in keeps a match's text for the second); a failure
// is the stand-in's envelope. No answer is kept from one call to the next.

#include "bench/standin_baseline.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace benchsupport {

class BareWriterServer {
public:
    // `buyers` maps the "token" of a call to its buyer's id, `sellers` the "jingcai_id" to the id of
    // the user who sells it; users 1 to `users` are made with enough coins. `sample` is one of the
    // stand-in's purchase answers: every tip of `sellers` is given what its tip shows (with its own
    // id and seller), every seller what its user shows (with their own id and coins), and the text
    // of its match is kept as every tip's match. The database is `file`, its log copied into it once
    // it holds `checkpointFrames` pages.
    BareWriterServer(const std::string& sample, std::unordered_map<std::string, std::int64_t> buyers,
        const std::unordered_map<std::string, std::int64_t>& sellers, int users, const std::string& file, int checkpointFrames)
        : m_buyers(std::move(buyers))
    {
        learn(sample, sellers, users);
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
                                      "company, number) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        m_writer = std::thread([this] { writeLoop(); });

        m_server = std::make_unique<BareServer>([this](MHD_Connection* connection, const char*) {
            const char* token = MHD_lookup_connection_value(connection, MHD_GET_ARGUMENT_KIND, "token");
            const char* tip = MHD_lookup_connection_value(connection, MHD_GET_ARGUMENT_KIND, "jingcai_id");
            auto buyer = m_buyers.find(token ? token : "");
            if (buyer == m_buyers.end())
                return failure(401, "LOGIN_REQUIRED", 401);
            return buy(buyer->second, tip ? tip : "");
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
    // What a purchase's answer shows of a user, besides their coins (the ledger's).
    struct Profile {
        std::string userName, photo;
        std::string posts, followers, following, tips;
        std::string weekRate, monthRate, quarterRate;
    };
    // A tip on sale.
    struct Tip {
        std::int64_t id = 0;
        std::int64_t seller = 0;
        std::int64_t raceId = 0;
        std::int64_t addTime = 0; // in the service's time, as the answer shows it
        std::int64_t stake = 0;
        std::int64_t price = 0;
        std::int64_t result = 0;
        std::string type, yazhu, peilv, allPeilv, reason;
    };
    // A row of the coin ledger, as the stand-in keeps it.
    struct Transaction {
        std::int64_t id = 0;
        std::int64_t userId = 0;
        std::string tranType;
        std::int64_t amount = 0;
        std::string status;
        std::int64_t balance = 0;
        double addTime = 0;
        std::int64_t raceId = 0;
        std::string productId, company, number;
    };
    // The rows of one purchase, queued for the writer.
    struct Purchase {
        std::int64_t buyer, seller, tip, buyerCoins, sellerCoins;
        Transaction bought, sold;
    };
    // What an answer shows of the world, taken under the mutex.
    struct Facts {
        std::int64_t coins = 0; // the buyer's
        const Tip* tip = nullptr; // the records of tips and profiles never change
        const Profile* seller = nullptr;
        std::int64_t sellerCoins = 0;
    };

    static constexpr double PurchaseTime = 1797126000.25;

    // The records the answers are written from, filled from the stand-in's sample answer.
    void learn(const std::string& sample, const std::unordered_map<std::string, std::int64_t>& sellers, int users)
    {
        auto answer = nlohmann::json::parse(sample);
        const auto& tip = answer.at("jingcai");
        const auto& user = tip.at("user");
        const auto& rates = user.at("paihang");
        Profile profile { user.at("username"), user.at("photo"), user.at("dongtai_cnt"), user.at("follower_cnt"), user.at("following_cnt"),
            user.at("jingcai_cnt"), rates.at("week_yinglilv"), rates.at("month_yinglilv"), rates.at("quarter_yinglilv") };
        for (int id = 1; id <= users; ++id)
            m_profiles[id] = profile;
        m_raceText = tip.at("race").dump();
        for (const auto& [text, seller] : sellers) {
            Tip record;
            record.id = std::stoll(text);
            record.seller = seller;
            record.raceId = std::stoll(tip.at("race_id").get<std::string>());
            record.addTime = tip.at("add_time");
            record.stake = std::stoll(tip.at("yazhu_coin").get<std::string>());
            record.price = std::stoll(tip.at("shoufei_coin").get<std::string>());
            record.result = tip.at("jieguo");
            record.type = tip.at("type");
            record.yazhu = tip.at("yazhu");
            record.peilv = tip.at("peilv");
            record.allPeilv = tip.at("all_peilv");
            record.reason = tip.at("reason");
            m_tips[record.id] = std::move(record);
        }
    }

    // One purchase: checked, changed and its rows queued under the mutex, its commit waited for
    // (when it changed something), then its answer written.
    BareServer::Reply buy(std::int64_t buyer, std::string_view tipText)
    {
        std::int64_t tipId = 0;
        for (char c : tipText) {
            if (c < '0' || c > '9' || tipId > 100'000'000'000)
                return failure(400, "jingcai_id 不是整数");
            tipId = tipId * 10 + (c - '0');
        }
        if (tipText.empty())
            return failure(400, "缺少参数 jingcai_id");
        Facts facts;
        std::uint64_t ticket = 0;
        {
            std::unique_lock lock(m_mutex);
            auto found = m_tips.find(tipId);
            if (found == m_tips.end())
                return failure(404, "竞猜不存在：" + std::to_string(tipId));
            const Tip& tip = found->second;
            auto seller = m_profiles.find(tip.seller);
            if (seller == m_profiles.end())
                return failure(404, "该竞猜的发布者已不存在");
            // A free tip, one's own and one bought before cost nothing more.
            auto place = m_purchases.lower_bound({ buyer, tip.id });
            bool bought = tip.price == 0 || tip.seller == buyer || (place != m_purchases.end() && *place == std::pair(buyer, tip.id));
            if (!bought) {
                auto& buyerCoins = m_coins[buyer];
                if (buyerCoins < tip.price)
                    return failure(999, "JINGCAI_NOT_ENOUGH_COIN");
                buyerCoins -= tip.price;
                auto& sellerCoins = m_coins[tip.seller];
                sellerCoins += tip.price;
                m_purchases.emplace_hint(place, buyer, tip.id);
                m_queue.push_back({ buyer, tip.seller, tip.id, buyerCoins, sellerCoins, record(buyer, "buy_jingcai", tip.price, tip.raceId),
                    record(tip.seller, "sell_jingcai", tip.price, tip.raceId) });
                ticket = ++m_ended;
                m_queued.notify_one();
            }
            facts = { m_coins[buyer], &tip, &seller->second, m_coins[tip.seller] };
            if (ticket) {
                m_done.wait(lock, [&] { return m_finished >= ticket; });
                if (m_failed >= ticket)
                    return failure(500, "未能保存，请重试", 500);
            }
        }
        BareServer::Reply reply;
        reply.written = std::make_unique<std::string>(answer(facts));
        return reply;
    }

    // A row of the ledger kept in memory, for the writer too.
    const Transaction& record(std::int64_t user, const char* type, std::int64_t amount, std::int64_t raceId)
    {
        Transaction row;
        row.id = ++m_lastRow;
        row.userId = user;
        row.tranType = type;
        row.amount = amount;
        row.status = "COMPLETED";
        row.balance = m_coins[user];
        row.addTime = PurchaseTime;
        row.raceId = raceId;
        m_transactions.push_back(std::move(row));
        m_transactionsByUser[user].push_back(m_transactions.size() - 1);
        return m_transactions.back();
    }

    // The answer, written from the facts alone.
    std::string answer(const Facts& facts) const
    {
        const Tip& tip = *facts.tip;
        const Profile& seller = *facts.seller;
        std::string out;
        out.reserve(1024 + m_raceText.size());
        out += "{\"coin\":";
        out += std::to_string(facts.coins);
        out += ",\"jingcai\":{\"add_time\":";
        out += std::to_string(tip.addTime);
        member(out, "all_peilv", tip.allPeilv);
        out += ",\"can_view_jingcai\":1";
        member(out, "id", std::to_string(tip.id));
        out += ",\"jieguo\":";
        out += std::to_string(tip.result);
        member(out, "peilv", tip.peilv);
        member(out, "race_id", std::to_string(tip.raceId));
        member(out, "reason", tip.reason);
        member(out, "shoufei_coin", std::to_string(tip.price));
        member(out, "type", tip.type);
        out += ",\"user\":{\"coin\":";
        quoted(out, std::to_string(facts.sellerCoins));
        member(out, "dongtai_cnt", seller.posts);
        member(out, "follower_cnt", seller.followers);
        member(out, "following_cnt", seller.following);
        out += ",\"is_followed\":0";
        member(out, "jingcai_cnt", seller.tips);
        out += ",\"paihang\":{\"month_yinglilv\":";
        quoted(out, seller.monthRate);
        member(out, "quarter_yinglilv", seller.quarterRate);
        member(out, "week_yinglilv", seller.weekRate);
        out += '}';
        member(out, "photo", seller.photo);
        member(out, "photo_url", seller.photo);
        member(out, "user_id", std::to_string(tip.seller));
        member(out, "username", seller.userName);
        out += '}';
        member(out, "yazhu", tip.yazhu);
        member(out, "yazhu_coin", std::to_string(tip.stake));
        out += ",\"race\":";
        out += m_raceText;
        out += "},\"result\":\"ok\"}";
        return out;
    }

    // The stand-in's failure envelope, written for the call.
    static BareServer::Reply failure(int status, const std::string& message, unsigned httpStatus = 200)
    {
        BareServer::Reply reply;
        reply.status = httpStatus;
        reply.written = std::make_unique<std::string>("{\"error\":");
        quoted(*reply.written, message);
        *reply.written += ",\"result\":\"failure\",\"status\":" + std::to_string(status) + "}";
        return reply;
    }

    // ,"name":"text" after a member.
    static void member(std::string& out, std::string_view name, std::string_view text)
    {
        out += ",\"";
        out += name;
        out += "\":";
        quoted(out, text);
    }

    // `text` as a JSON string: quotes, backslashes and control characters escaped.
    static void quoted(std::string& out, std::string_view text)
    {
        out += '"';
        for (char c : text) {
            if (c == '"' || c == '\\') {
                out += '\\';
                out += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                static constexpr char Hex[] = "0123456789abcdef";
                out += "\\u00";
                out += Hex[(c >> 4) & 0xf];
                out += Hex[c & 0xf];
            } else {
                out += c;
            }
        }
        out += '"';
    }

    void writeLoop()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_queued.wait(lock, [&] { return !m_queue.empty() || m_stopping; });
            if (m_queue.empty())
                return;
            std::vector<Purchase> purchases(std::make_move_iterator(m_queue.begin()), std::make_move_iterator(m_queue.end()));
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
                && step(m_insertPurchase, { p.buyer, p.tip }) && transaction(p.bought) && transaction(p.sold);
        }
        if (ok)
            return sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }

    bool transaction(const Transaction& row)
    {
        sqlite3_bind_int64(m_insertTransaction, 1, row.id);
        sqlite3_bind_int64(m_insertTransaction, 2, row.userId);
        sqlite3_bind_text(m_insertTransaction, 3, row.tranType.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int64(m_insertTransaction, 4, row.amount);
        sqlite3_bind_text(m_insertTransaction, 5, row.status.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int64(m_insertTransaction, 6, row.balance);
        sqlite3_bind_double(m_insertTransaction, 7, row.addTime);
        sqlite3_bind_int64(m_insertTransaction, 8, row.raceId);
        sqlite3_bind_text(m_insertTransaction, 9, row.productId.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(m_insertTransaction, 10, row.company.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(m_insertTransaction, 11, row.number.c_str(), -1, SQLITE_STATIC);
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

    std::unordered_map<std::string, std::int64_t> m_buyers;
    // Never changed once made (read without the mutex once taken under it).
    std::unordered_map<std::int64_t, Tip> m_tips;
    std::unordered_map<std::int64_t, Profile> m_profiles;
    std::string m_raceText;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_updateCoins = nullptr;
    sqlite3_stmt* m_insertPurchase = nullptr;
    sqlite3_stmt* m_insertTransaction = nullptr;

    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_done;
    std::deque<Purchase> m_queue; // the rest guarded by m_mutex too
    // The ledger in memory: balances, purchases, transactions and each user's.
    std::unordered_map<std::int64_t, std::int64_t> m_coins;
    std::set<std::pair<std::int64_t, std::int64_t>> m_purchases; // (buyer, tip)
    std::deque<Transaction> m_transactions;
    std::unordered_map<std::int64_t, std::vector<std::size_t>> m_transactionsByUser;
    std::int64_t m_lastRow = 0;
    std::uint64_t m_ended = 0;
    std::uint64_t m_finished = 0;
    std::uint64_t m_failed = 0;
    bool m_stopping = false;
    std::thread m_writer;

    std::unique_ptr<BareServer> m_server;
};

} // namespace benchsupport
