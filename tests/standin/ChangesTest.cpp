// What the stand-in writes: a call that only reads leaves the database as it was (every reading
// operation of every module, the comment lists included, and the pictures and pages); a change
// that fails half-way leaves neither the world nor the database changed.
#include "standin/Server.h"
#include "standin/community/CommunityModule.h"
#include "standin/matches/MatchesModule.h"
#include "standin/storage/SqlConnection.h"
#include "tests/standin/DataFolderFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using nlohmann::json;

// Compares the database before and after calls to show which of them write. The first test sends
// the reading operations as GET with one shared set of parameters and then compares commits, rows
// and file bytes; the second runs a handler that throws after two changes and compares memory and
// rows. Both take their baseline only after the preparing writes, such as issuing a session, since
// those would otherwise count as changes. Reads of the world go through withWorld, and everyRow
// flushes the storage before it looks.
class ChangesTest : public standintest::DataFolderFixture {
protected:
    // Unix seconds. The request_time parameter below carries the same instant as text.
    static constexpr double Start = 1797040800;

    void SetUp() override
    {
        DataFolderFixture::SetUp();
        standin::ServerOptions options;
        // A fixed seed and user count give the same sample world on each run.
        options.seed = 5;
        options.userCount = 20;
        m_server = makeServer(std::move(options), Start);
    }

    standin::Answer dispatch(std::string version, std::string path, std::map<std::string, std::string> params, std::string method = "GET")
    {
        return m_server->dispatch(request(std::move(version), std::move(path), std::move(params), std::move(method)));
    }
    // Every row of every table, as text.
    std::string everyRow()
    {
        std::string out;
        // Changes still waiting to be written must reach the database first, or a later dump would
        // differ without any new change.
        m_server->storage().flush();
        m_server->storage().read([&](standin::SqlConnection& connection) {
            auto dump = [&](standin::SqlText sql) {
                auto rows = connection.prepare(sql);
                out += sql.text();
                out += "\n";
                while (rows.step()) {
                    // A null is spelled out so that it does not look like an empty text, and the
                    // bar keeps neighbouring columns apart: "a" and "bc" differ from "ab" and "c".
                    for (int column = 0; column < rows.columnCount(); ++column)
                        out += (rows.isNull(column) ? std::string("null") : rows.text(column)) + "|";
                    out += "\n";
                }
            };
            // Guards the list below: a table added to the schema makes 18 and fails here until it
            // gets its own dump.
            EXPECT_EQ(connection.integer("SELECT count(*) FROM sqlite_schema WHERE type = 'table'"), 17) << "every table is below";
            dump("SELECT * FROM meta");
            dump("SELECT * FROM users");
            dump("SELECT * FROM sessions");
            dump("SELECT * FROM uploads");
            dump("SELECT * FROM feedback");
            dump("SELECT * FROM favourites");
            dump("SELECT * FROM analyses");
            dump("SELECT * FROM tips");
            dump("SELECT * FROM posts");
            dump("SELECT * FROM post_pictures");
            dump("SELECT * FROM comments");
            dump("SELECT * FROM messages");
            dump("SELECT * FROM coin_transactions");
            dump("SELECT * FROM purchases");
            dump("SELECT * FROM follows");
            dump("SELECT * FROM blocks");
            dump("SELECT * FROM reports");
        });
        return out;
    }
};

TEST_F(ChangesTest, ACallThatOnlyReadsLeavesTheDatabaseAsItWas)
{
    // A first plain call shows that the server came up, and prints its own failure text if it did
    // not, before the modules are used.
    ASSERT_EQ(dispatch("v1", "app/clear_badge", {}).kind, standin::Answer::Kind::Success) << m_server->failure();
    auto& community = static_cast<standin::CommunityModule&>(*m_server->module("community"));
    auto& matches = static_cast<standin::MatchesModule&>(*m_server->module("matches"));
    // A signed-in user with messages, posts, tips and favourites to read, and what the lists name.
    std::map<std::string, std::string> params = m_server->withWorld([&] {
        const auto& store = community.store();
        // The author of a tip becomes the signed-in user, and the ids of that tip, its match and a
        // post fill the parameters, so that one map serves many different operations.
        const auto& tip = store.tips.front();
        const auto& post = store.news.back();
        auto token = m_server->sessions().issue(tip.userId, Start).token;
        return std::map<std::string, std::string> {
            { "token", token },
            { "user_id", std::to_string(tip.userId) },
            { "race_id", std::to_string(tip.raceId) },
            { "dongtai_id", std::to_string(post.id) },
            { "jingcai_id", std::to_string(tip.id) },
            { "day", "20261211" },
            { "mt", "0" },
            { "league_id", matches.world().leagues().front().id },
            { "country_id", matches.world().countries().front().id },
            { "name", "联" },
            { "per_page", "30" },
            { "page", "1" },
            { "request_time", "1797040800" },
        };
    });
    // Adds a favourite for the reads to find. It is a change, so it has to come before the
    // baseline.
    ASSERT_EQ(dispatch("v1", "race/fav", params).kind, standin::Answer::Kind::Success);

    // The log is copied into the file once no change has come for a while: the files' bytes are
    // taken after that (bounded wait), so that only a write of a read could change them.
    const auto log = m_dataDir / "standin.db-wal";
    // Ends as soon as the log is empty, or after 20 seconds at the latest. The wait uses the real
    // steady clock, not the server's Start time.
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         std::filesystem::file_size(log) != 0 && std::chrono::steady_clock::now() < end;)
        std::this_thread::yield();
    // The rows come first because everyRow flushes; the commit count and the bytes taken after it
    // then describe a settled database.
    const auto rows = everyRow();
    const auto commits = m_server->storage().commits();
    const auto file = contentsOf(m_dataDir / "standin.db");
    const auto logBytes = contentsOf(log);
    // The comment lists read on the path a comment is posted to.
    EXPECT_EQ(m_server->operations().find("v1", "dongtai/comment")->access, standin::Access::PostChanges);
    EXPECT_EQ(m_server->operations().find("v1", "race/comment")->access, standin::Access::PostChanges);
    int reads = 0;
    int answered = 0;
    for (const auto& key : m_server->operations().paths()) {
        // Splits at the first slash only, as the path has slashes of its own: "v1/race/comment"
        // gives "v1" and "race/comment".
        auto slash = key.find('/');
        auto version = key.substr(0, slash);
        auto path = key.substr(slash + 1);
        const auto* operation = m_server->operations().find(version, path);
        ASSERT_TRUE(operation);
        if (operation->access == standin::Access::Changes)
            continue;
        SCOPED_TRACE(key);
        auto answer = dispatch(version, path, params);
        // A refusal is allowed, since the shared parameters need not suit each operation, but a
        // 500 is not: that is also how a write from a reading handler shows.
        EXPECT_NE(answer.httpStatus, 500) << answer.error;
        ++reads;
        answered += answer.kind != standin::Answer::Kind::Failure;
    }
    // Pictures and pages are not in the list of operations, so they are called by their full path
    // with a Call built by hand.
    for (const char* picture : { "/images/avatar/1.png", "/images/news/t/g1001_1_640x480.png", "/images/product/p1.png", "/app/mall", "/jingcai_rule.html" }) {
        standin::Call call;
        call.httpMethod = "GET";
        call.path = picture;
        call.params = params;
        m_server->dispatch(std::move(call));
    }
    // Without these floors the comparison would also pass if the loop had found nothing to call,
    // or if the calls had all been refused before reading.
    EXPECT_GT(reads, 25);
    EXPECT_GT(answered, 25) << "the reads found what they read";
    // Four views of the same claim: no commit counted, no row different, and neither the main file
    // nor the log changed by a byte. A write that put back equal rows would still show in the
    // commits.
    EXPECT_EQ(m_server->storage().commits(), commits);
    EXPECT_EQ(everyRow(), rows);
    EXPECT_EQ(contentsOf(m_dataDir / "standin.db"), file);
    EXPECT_EQ(contentsOf(log), logBytes);

    // A handler registered as reading that writes is refused, and writes nothing.
    m_server->operations().add(
        "v1", "test/sneaky", [&](const standin::Call& call) {
            // Stands for any change made inside a handler that was registered with Access::Reads.
            community.store().report(*call.userId, 1001);
            return standin::Answer::ok();
        },
        standin::Access::Reads, standin::SignIn::Required);
    EXPECT_EQ(dispatch("v1", "test/sneaky", params).httpStatus, 500);
    EXPECT_EQ(m_server->storage().commits(), commits);
}

TEST_F(ChangesTest, AChangeThatFailsHalfWayLeavesNothingChanged)
{
    bool charged = false;
    m_server->operations().add("v1", "test/half", [&](const standin::Call& call) -> standin::Answer {
        // Charges the coins and records them, then fails before the rest.
        m_server->users().changeCoins(*call.userId, -50);
        m_server->module("community")->recordCoinChange(*call.userId, "exchange_product", 50, call.now);
        // Set after both changes and just before the throw, so the test can tell a failure
        // half-way from a call that was refused before the handler ran.
        charged = true;
        throw std::runtime_error("the rest is missing");
    });
    ASSERT_EQ(dispatch("v1", "app/clear_badge", {}).kind, standin::Answer::Kind::Success) << m_server->failure();
    const std::int64_t user = 2;
    // Issued before the baseline, since the sessions are among the dumped tables.
    auto token = m_server->withWorld([&] { return m_server->sessions().issue(user, Start).token; });
    auto& store = static_cast<standin::CommunityModule&>(*m_server->module("community")).store();
    // The balance and the number of transactions are read from memory, the rows from the database:
    // undoing only one of the two would leave them apart.
    auto coins = m_server->withWorld([&] { return m_server->users().coins(user); });
    auto transactions = m_server->withWorld([&] { return store.transactions.size(); });
    const auto rows = everyRow();

    auto answer = dispatch("v1", "test/half", { { "token", token } });
    EXPECT_TRUE(charged);
    // The exception does not leave dispatch; it comes back as an answer with status 500.
    EXPECT_EQ(answer.httpStatus, 500);
    EXPECT_EQ(m_server->withWorld([&] { return m_server->users().coins(user); }), coins);
    EXPECT_EQ(m_server->withWorld([&] { return store.transactions.size(); }), transactions);
    EXPECT_EQ(everyRow(), rows);
    // And the next change goes through as usual.
    auto checkIn = json::parse(dispatch("v1", "user/qiandao", { { "token", token } }, "POST").serialise());
    // The check-in pays 10 coins on top of the old balance. Had the charge of 50 stayed in memory,
    // this would read coins - 40.
    EXPECT_EQ(checkIn["coin"], coins + 10);
}

}
