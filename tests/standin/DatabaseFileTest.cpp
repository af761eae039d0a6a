// The stand-in's data folder: a state file of the earlier stand-in (the fixture was written by it)
// is imported into a new database at the first start and kept under another name; a state file or
// a database it cannot use stops the start with a message naming the file, which is left exactly
// as it was; reading calls go on while a change is being committed. A data folder taken away while
// the stand-in runs (the folder deleted or renamed, the database deleted or replaced) makes it
// refuse changes, saying so once, while reads go on; its log deleted alone does not: what the log
// held goes into the database, a new log is made, and every change acknowledged after it survives
// the process being killed. A full disk is said once while commits fail, not at every refusal.
#include "standin/Server.h"
#include "standin/Services.h"
#include "standin/community/Base64Text.h"
#include "standin/core/Accounts.h"
#include "standin/storage/SqlConnection.h"
#include "tests/standin/DataFolderFixture.h"
#include "tests/standin/StandinProcess.h"
#include "tests/support/SourceTree.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

using nlohmann::json;

// What the earlier stand-in wrote after a user ("Fixture", id 5) signed up, checked in, sent
// feedback, took a profile photo, posted two pictures, commented, followed user 2, bought tip 5003,
// favoured and bought the analysis of match 207930057 and exchanged coins for product p3.
constexpr std::uint64_t FixtureSeed = 7;
constexpr double FixtureTime = 1797040800;
constexpr const char* FixtureToken = "833e6882315a92ba2c4316bb63ca1e53e3baede5";
constexpr std::int64_t FixtureRace = 207930057;

class DatabaseFileTest : public standintest::DataFolderFixture {
protected:
    std::unique_ptr<standin::Server> makeServer(std::function<void()> beforeCommit = {})
    {
        standin::ServerOptions options;
        options.userCount = 4;
        options.seed = FixtureSeed;
        options.beforeCommit = std::move(beforeCommit);
        return DataFolderFixture::makeServer(std::move(options), FixtureTime + 60);
    }

    static json call(standin::Server& server, const std::string& path, std::map<std::string, std::string> params = {},
        const std::string& version = "v1", const std::string& method = "GET")
    {
        params["request_time"] = std::to_string(server.clock().now());
        return json::parse(server.dispatch(request(version, path, std::move(params), method)).serialise(), nullptr, false);
    }
    static std::string picture(standin::Server& server, const std::string& address)
    {
        standin::Call call;
        call.httpMethod = "GET";
        call.path = address.substr(server.root().size());
        auto answer = server.dispatch(std::move(call));
        return answer.kind == standin::Answer::Kind::Raw ? answer.serialise() : std::string();
    }

    static std::string fixture() { return contentsOf(testsupport::SourceTree::testData() / "standin" / "standin-state.json"); }
    std::filesystem::path stateFile() const { return m_dataDir / "standin-state.json"; }
    std::filesystem::path database() const { return m_dataDir / "standin.db"; }
};

// A call as the app sends it (sign-up asks for a code).
standin::Call signUp()
{
    return standintest::DataFolderFixture::request("v2", "user/signup", { { "mobile", "13900003333" }, { "request_time", "1800000000" } }, "POST");
}

// A change: a guest's first sign-in makes its account.
standin::Call guestSignIn()
{
    return standintest::DataFolderFixture::request("v1", "user/login_by_uuid", { { "uuid", "0b1c2d3e-guest" }, { "request_time", "1800000000" } }, "POST");
}

TEST_F(DatabaseFileTest, AStateFileOfTheEarlierStandInIsImportedAndKeptAside)
{
    const std::string text = fixture();
    ASSERT_FALSE(text.empty());
    const json state = json::parse(text);
    writeBytes(stateFile(), text);

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "imported" : "read back after a restart");
        auto server = makeServer();
        ASSERT_GT(server->start(), 0) << server->failure();
        EXPECT_FALSE(std::filesystem::exists(stateFile()));
        EXPECT_EQ(contentsOf(m_dataDir / "standin-state.json.imported"), text) << "kept as it was";
        EXPECT_TRUE(std::filesystem::is_regular_file(database()));

        // The session, the account and its coins.
        auto me = call(*server, "user", { { "token", FixtureToken } });
        ASSERT_EQ(me["result"], "ok") << me.dump();
        EXPECT_EQ(me["username"], "Fixture");
        EXPECT_EQ(me["mobile"], "13900001111");
        EXPECT_EQ(me["coin"], 1610);
        EXPECT_EQ(me["is_qiandao_done"], true);
        // The profile photo, now a file named by its content.
        std::string photo = me["photo"];
        EXPECT_EQ(picture(*server, photo), *standin::Base64Text::decode(state["modules"]["accounts"]["photos"]["u5-1.png"].get<std::string>()));
        EXPECT_NE(photo.find(standin::PictureFiles::nameOf(picture(*server, photo), "png")), std::string::npos) << photo;

        // The coin transactions, the bought tip, the favourite and the bought analysis.
        auto history = call(*server, "user/transaction", { { "token", FixtureToken } });
        ASSERT_EQ(history["transactions"].size(), 3u) << history.dump();
        EXPECT_EQ(history["transactions"][0]["tran_type"], "exchange_product");
        EXPECT_EQ(history["transactions"][2]["tran_type"], "qiandao");
        auto bought = call(*server, "user/jingcai/buy_list", { { "token", FixtureToken } });
        ASSERT_EQ(bought["jingcai"].size(), 1u);
        EXPECT_EQ(bought["jingcai"][0]["id"], "5003");
        auto favourites = call(*server, "user/fav", { { "token", FixtureToken } });
        ASSERT_EQ(favourites["races"].size(), 1u);
        EXPECT_EQ(favourites["races"][0]["id"], std::to_string(FixtureRace));
        EXPECT_EQ(call(*server, "race/view", { { "token", FixtureToken }, { "race_id", std::to_string(FixtureRace) } }, "v3")["can_view_race"], 1);
        auto following = call(*server, "user/following", { { "user_id", "5" } });
        ASSERT_EQ(following["users"].size(), 1u);
        EXPECT_EQ(following["users"][0]["user_id"], "2");

        // The post with its two pictures, served as they were sent, and the comments.
        auto posts = call(*server, "user/dongtai", { { "user_id", "5" } });
        ASSERT_EQ(posts["dongtai"].size(), 1u) << posts.dump();
        const auto& post = posts["dongtai"][0];
        EXPECT_EQ(post["id"], "1142");
        ASSERT_EQ(post["photos"].size(), 2u);
        const auto& uploads = state["modules"]["community"]["uploads"];
        EXPECT_EQ(picture(*server, post["photos"][0]["f"]), *standin::Base64Text::decode(uploads["u1.png"]["bytes"].get<std::string>()));
        EXPECT_EQ(picture(*server, post["photos"][1]["t"]), *standin::Base64Text::decode(uploads["u2.png"]["bytes"].get<std::string>()));
        // Newest first: after the restart, the one the first run added.
        auto comments = call(*server, "dongtai/comment", { { "dongtai_id", "1142" } })["comments"];
        ASSERT_EQ(comments.size(), static_cast<std::size_t>(run + 1));
        EXPECT_EQ(comments.back()["comment"], "First!");
        EXPECT_EQ(call(*server, "race/comment", { { "race_id", std::to_string(FixtureRace) } })["comments"][0]["comment"], "Come on");
        auto& accounts = static_cast<standin::core::Accounts&>(*server->module("accounts"));
        auto feedbacks = server->withWorld([&] { return accounts.feedbacks(); });
        ASSERT_EQ(feedbacks.size(), 1u);
        EXPECT_EQ(feedbacks[0].content, "More leagues, please");
        EXPECT_EQ(feedbacks[0].userId, 5);

        // New records go on after the imported ids.
        auto comment = call(*server, "dongtai/comment", { { "token", FixtureToken }, { "dongtai_id", "1142" }, { "comment", "Again" } }, "v1", "POST");
        ASSERT_EQ(comment["result"], "ok") << comment.dump();
        EXPECT_EQ(comment["comment"]["id"], run == 0 ? "22024" : "22025");
        server.reset();
    }
    auto pictures = std::distance(std::filesystem::directory_iterator(m_dataDir / "pictures"), std::filesystem::directory_iterator());
    EXPECT_EQ(pictures, 3) << "the photo and the post's two pictures";
}

TEST_F(DatabaseFileTest, AStateFileThatCannotBeUsedStopsTheStartAndIsKept)
{
    const std::string text = fixture();
    const json state = json::parse(text);
    struct Case {
        const char* name;
        std::function<std::string(json)> damage; // the file's text, from the fixture
        std::string field; // what the message names
    };
    auto edited = [](std::function<void(json&)> edit) {
        return [edit](json copy) {
            edit(copy);
            return copy.dump();
        };
    };
    const Case cases[] = {
        { "text for a user id", edited([](json& s) { s["users"]["users"][0]["id"] = "x"; }), "users.users[0].id" },
        { "text for coins", edited([](json& s) { s["users"]["users"][0]["coins"] = "100"; }), "users.users[0].coins" },
        { "a huge float for a user id", edited([](json& s) { s["users"]["users"][0]["id"] = 1e300; }), "users.users[0].id" },
        { "a number for a token", edited([](json& s) { s["sessions"][0]["token"] = 5; }), "sessions[0].token" },
        { "an array for the community", edited([](json& s) { s["modules"]["community"] = json::array({ 1 }); }), "modules.community" },
        { "a tip without its stake", edited([](json& s) { s["modules"]["community"]["tips"][0].erase("stake"); }), "modules.community.tips[0].stake" },
        { "a picture that is no Base64", edited([](json& s) { s["modules"]["community"]["uploads"]["u1.png"]["bytes"] = "*"; }), "modules.community.uploads[\"u1.png\"].bytes" },
        { "a favourite under no user id", edited([](json& s) { s["modules"]["matches"]["favourites"] = { { "12abc", { 1 } } }; }), "modules.matches.favourites[\"12abc\"]" },
        { "a photo that is no text", edited([](json& s) { s["modules"]["accounts"]["photos"] = { { "p1.jpg", 5 } }; }), "modules.accounts.photos[\"p1.jpg\"]" },
        { "an array for the whole file", [](json) { return std::string("[1, 2]"); }, "the whole file" },
        { "text that is not JSON", [](json) { return std::string("{ not json"); }, "is not JSON" },
        { "a file cut short", [&text](json) { return text.substr(0, text.size() / 2); }, "is not JSON" },
        { "an empty file", [](json) { return std::string(); }, "is not JSON" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string damaged = c.damage(state);
        writeBytes(stateFile(), damaged);
        auto server = makeServer();
        EXPECT_EQ(server->start(), 0);
        EXPECT_NE(server->failure().find(stateFile().string()), std::string::npos) << server->failure();
        EXPECT_NE(server->failure().find(c.field), std::string::npos) << server->failure();
        // Nothing is served, no database is made, and the file is as it was.
        EXPECT_EQ(server->dispatch(signUp()).httpStatus, 503);
        server.reset();
        EXPECT_FALSE(std::filesystem::exists(database()));
        EXPECT_EQ(contentsOf(stateFile()), damaged);
    }

    std::filesystem::remove(stateFile());
    std::filesystem::create_directories(stateFile());
    auto server = makeServer();
    EXPECT_EQ(server->start(), 0);
    EXPECT_NE(server->failure().find("not a regular file"), std::string::npos) << server->failure();
    EXPECT_TRUE(std::filesystem::is_directory(stateFile()));
}

TEST_F(DatabaseFileTest, ADatabaseThatCannotBeUsedStopsTheStartAndIsNeverWritten)
{
    // A sound database of the stand-in, with a user's change in it.
    {
        auto server = makeServer();
        ASSERT_GT(server->start(), 0) << server->failure();
        ASSERT_EQ(json::parse(server->dispatch(guestSignIn()).serialise())["result"], "ok");
    }
    const std::string sound = contentsOf(database());
    ASSERT_GT(sound.size(), 4096u);
    ASSERT_FALSE(std::filesystem::exists(m_dataDir / "standin.db-wal")) << "a stand-in that ends moves its log into the file";

    auto otherApplication = [&] {
        std::filesystem::remove(database());
        standin::SqlConnection other(database(), standin::SqlConnection::Opening::Create);
        other.run("CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('mine')");
    };
    auto newerStandIn = [&] {
        writeBytes(database(), sound);
        standin::SqlConnection newer(database(), standin::SqlConnection::Opening::Existing);
        newer.run("PRAGMA user_version = 99");
    };
    auto damagedPage = [&] {
        // The second page (a table's) overwritten with noise; the header is intact.
        std::string bytes = sound;
        for (std::size_t i = 4096 + 8; i < 8192; ++i)
            bytes[i] = static_cast<char>(i * 7);
        writeBytes(database(), bytes);
    };
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string problem;
    };
    const Case cases[] = {
        { "text in place of the database", [&] { writeBytes(database(), std::string(5000, 'x')); }, "not a database" },
        { "the file cut short", [&] { writeBytes(database(), sound.substr(0, 100)); }, "damaged" },
        { "a page of noise", damagedPage, "damaged" },
        { "another application's database", otherApplication, "not a database of the stand-in" },
        { "a newer stand-in's", newerStandIn, "newer stand-in" },
        { "a folder in its place", [&] { std::filesystem::remove(database()); std::filesystem::create_directories(database()); }, "not a regular file" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        const bool folder = std::filesystem::is_directory(database());
        const std::string before = folder ? std::string() : contentsOf(database());
        auto server = makeServer();
        EXPECT_EQ(server->start(), 0);
        EXPECT_NE(server->failure().find(database().string()), std::string::npos) << server->failure();
        EXPECT_NE(server->failure().find(c.problem), std::string::npos) << server->failure();
        EXPECT_EQ(server->dispatch(signUp()).httpStatus, 503);
        server.reset();
        if (folder) {
            EXPECT_TRUE(std::filesystem::is_directory(database()));
            std::filesystem::remove(database());
        } else {
            EXPECT_EQ(contentsOf(database()), before) << "never written";
        }
        EXPECT_FALSE(std::filesystem::exists(m_dataDir / "standin.db-wal"));
    }

    // The sound one starts, and a second stand-in on the same folder does not.
    writeBytes(database(), sound);
    auto server = makeServer();
    ASSERT_GT(server->start(), 0) << server->failure();
    auto second = makeServer();
    EXPECT_EQ(second->start(), 0);
    EXPECT_NE(second->failure().find("in use by another process"), std::string::npos) << second->failure();
}

TEST_F(DatabaseFileTest, ReadingCallsGoOnWhileAChangeIsCommitted)
{
    // The commit after a change is held open until the test lets it go (or 20 s pass).
    std::mutex mutex;
    std::condition_variable changed;
    bool committing = false;
    bool finish = false;
    auto server = makeServer([&] {
        std::unique_lock lock(mutex);
        committing = true;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(20), [&] { return finish; });
    });
    {
        // The first start's commit (the sample world) goes through at once.
        std::lock_guard lock(mutex);
        finish = true;
    }
    ASSERT_GT(server->start(), 0) << server->failure();
    {
        std::lock_guard lock(mutex);
        committing = false;
        finish = false;
    }
    auto change = std::async(std::launch::async, [&] { return server->dispatch(guestSignIn()); });
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [&] { return committing; }));
    }
    // The change is not answered before its commit; a reading call, of the same user table, is.
    EXPECT_EQ(change.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    auto read = std::async(std::launch::async, [&] { return call(*server, "user/info", { { "user_id", "1" } }); });
    bool answered = read.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    {
        std::lock_guard lock(mutex);
        finish = true;
    }
    changed.notify_all();
    EXPECT_TRUE(answered);
    EXPECT_EQ(read.get()["result"], "ok");
    EXPECT_EQ(change.get().kind, standin::Answer::Kind::Success);
}

TEST_F(DatabaseFileTest, AFolderTakenAwayWhileItRunsRefusesChangesAndSaysSoOnce)
{
    namespace fs = std::filesystem;
    auto moved = [](const fs::path& folder) { return fs::path(folder.string() + "-moved"); };
    struct Case {
        const char* name;
        // Done to the folder while the server runs on it; `backup` is a copy of its database made
        // while no server ran.
        std::function<void(const fs::path& folder, const std::string& backup)> takeAway;
        bool refused;
        // Words of the one line the console says of it.
        const char* said;
        // Where a server starts once it has stopped (none: nothing is left to start on), and the
        // guests it then holds.
        std::function<fs::path(const fs::path& folder)> restartIn;
        const char* guestsThen;
        // Whether the same is done to the stand-in's process, which is then killed (kill -9): every
        // change it acknowledged is there at the next start.
        bool killed = false;
    };
    const Case cases[] = {
        { "the folder deleted", [](const fs::path& folder, const std::string&) { fs::remove_all(folder); }, true, "refused", nullptr, "" },
        { "the folder renamed", [&](const fs::path& folder, const std::string&) { fs::rename(folder, moved(folder)); }, true, "refused", moved,
            "earlier before" },
        { "the database deleted", [](const fs::path& folder, const std::string&) { fs::remove(folder / "standin.db"); }, true, "refused",
            [](const fs::path& folder) { return folder; }, "" },
        { "the database replaced by its backup", [](const fs::path& folder, const std::string& backup) {
             writeBytes(folder / "restored", backup);
             fs::rename(folder / "restored", folder / "standin.db"); },
            true, "refused", [](const fs::path& folder) { return folder; }, "earlier" },
        { "its log deleted", [](const fs::path& folder, const std::string&) { fs::remove(folder / "standin.db-wal"); }, false,
            "copied into the database", [](const fs::path& folder) { return folder; }, "earlier before after later", true },
    };
    auto serverOn = [](const fs::path& folder, bool quiet) {
        standin::ServerOptions options;
        options.userCount = 4;
        options.seed = FixtureSeed;
        options.quiet = quiet;
        options.dataDir = folder;
        auto server = std::make_unique<standin::Server>(std::move(options), standin::Clock::stepped(FixtureTime + 60));
        standin::Services::addAll(*server);
        return server;
    };
    auto signIn = [](standin::Server& server, const std::string& uuid) {
        return server.dispatch(request("v1", "user/login_by_uuid", { { "uuid", uuid }, { "request_time", "1800000000" } }, "POST"));
    };
    // Which of the test's guests the world holds.
    auto guests = [](standin::Server& server) {
        std::string held;
        server.withWorld([&] {
            for (const char* uuid : { "earlier", "before", "after", "later" }) {
                if (server.users().findByUuid(uuid))
                    held += std::string(held.empty() ? "" : " ") + uuid;
            }
        });
        return held;
    };
    const std::string refusal = standin::Answer::unsaved().serialise();
    // The lines of a console that name `path`.
    auto linesNaming = [](const std::string& console, const fs::path& path) {
        std::vector<std::string> lines;
        std::istringstream in(console);
        for (std::string line; std::getline(in, line);) {
            if (line.find(path.string()) != std::string::npos)
                lines.push_back(line);
        }
        return lines;
    };
    bool withoutProgram = false;

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = m_dataDir / ("case-" + std::to_string(&c - cases));
        const fs::path database = folder / "standin.db";
        // A database with a first guest in it, and its copy once the server is gone.
        {
            auto server = serverOn(folder, true);
            ASSERT_GT(server->start(), 0) << server->failure();
            ASSERT_EQ(signIn(*server, "earlier").kind, standin::Answer::Kind::Success);
        }
        const std::string backup = contentsOf(database);

        auto server = serverOn(folder, false);
        ASSERT_GT(server->start(), 0) << server->failure();
        const auto before = json::parse(signIn(*server, "before").serialise());
        ASSERT_EQ(before["result"], "ok") << before.dump();
        testing::internal::CaptureStdout();
        c.takeAway(folder, backup);
        const auto after = signIn(*server, "after").serialise();
        const auto later = signIn(*server, "later").serialise();
        // Reads go on, a signed-in user's too.
        const auto info = json::parse(server->dispatch(request("v1", "user/info", { { "user_id", "1" }, { "request_time", "1" } })).serialise());
        const auto mine = json::parse(server->dispatch(request("v1", "user", { { "token", before["access"]["token"] }, { "request_time", "1" } })).serialise());
        const std::string held = guests(*server);
        server->stop();
        server.reset();
        const std::string console = testing::internal::GetCapturedStdout();

        EXPECT_EQ(info["result"], "ok") << info.dump();
        EXPECT_EQ(mine["result"], "ok") << mine.dump();
        const auto said = linesNaming(console, database);
        ASSERT_EQ(said.size(), 1u) << console;
        EXPECT_NE(said[0].find(c.said), std::string::npos) << said[0];
        if (c.refused) {
            EXPECT_EQ(after, refusal);
            EXPECT_EQ(later, refusal);
            EXPECT_EQ(held, "earlier before") << "a refused change is not in the world either";
            // Nothing is written at the path, and no log is left there to be taken for another
            // file's.
            EXPECT_FALSE(fs::exists(folder / "standin.db-wal"));
            if (fs::exists(database)) {
                EXPECT_EQ(contentsOf(database), backup) << "the file put in its place is left as it was";
            }
        } else {
            EXPECT_NE(after.find("\"result\":\"ok\""), std::string::npos) << after;
            EXPECT_NE(later.find("\"result\":\"ok\""), std::string::npos) << later;
        }
        if (!c.restartIn) {
            EXPECT_FALSE(fs::exists(folder)) << "nothing is made again at the path";
            continue;
        }
        auto again = serverOn(c.restartIn(folder), true);
        ASSERT_GT(again->start(), 0) << again->failure();
        EXPECT_EQ(guests(*again), c.guestsThen);
        again.reset();
        if (!c.killed)
            continue;
        if (!fs::exists(standintest::StandinProcess::program())) {
            withoutProgram = true;
            continue;
        }

        // The same to the stand-in's process: changes acknowledged before and after, then kill -9.
        const fs::path killedFolder = m_dataDir / ("killed-" + std::to_string(&c - cases));
        const fs::path killedDatabase = killedFolder / "standin.db";
        std::vector<std::string> acknowledged;
        std::string processConsole;
        {
            standintest::StandinProcess process(killedFolder, m_dataDir / ("killed-" + std::to_string(&c - cases) + ".console"));
            const int port = process.port();
            ASSERT_GT(port, 0) << process.console();
            httplib::Client client("127.0.0.1", port);
            client.set_read_timeout(30, 0);
            auto signInOver = [&](const std::string& uuid) {
                auto answer = client.Post("/v1/user/login_by_uuid", "uuid=" + uuid + "&request_time=1797040800", "application/x-www-form-urlencoded");
                if (answer && answer->status == 200 && answer->body.find("\"result\":\"ok\"") != std::string::npos)
                    acknowledged.push_back(uuid);
            };
            for (int n = 0; n < 5; ++n)
                signInOver("before-" + std::to_string(n));
            c.takeAway(killedFolder, backup);
            for (int n = 0; n < 20; ++n)
                signInOver("after-" + std::to_string(n));
            EXPECT_EQ(acknowledged.size(), 25u) << process.console();
            process.signal(SIGKILL);
            double seconds = 0;
            EXPECT_EQ(process.waitForEnd(seconds), 128 + SIGKILL);
            processConsole = process.console();
        }
        EXPECT_EQ(linesNaming(processConsole, killedDatabase).size(), 1u) << processConsole;
        // A server as the executable makes it (its seed and users).
        standin::ServerOptions asExecutable;
        asExecutable.quiet = true;
        asExecutable.dataDir = killedFolder;
        auto afterKill = std::make_unique<standin::Server>(std::move(asExecutable), standin::Clock::stepped(FixtureTime + 60));
        standin::Services::addAll(*afterKill);
        ASSERT_GT(afterKill->start(), 0) << afterKill->failure();
        std::vector<std::string> missing;
        afterKill->withWorld([&] {
            for (const auto& uuid : acknowledged) {
                if (!afterKill->users().findByUuid(uuid))
                    missing.push_back(uuid);
            }
        });
        EXPECT_TRUE(missing.empty()) << missing.size() << " of " << acknowledged.size() << " acknowledged changes missing, the first "
                                     << missing.front();
    }
    if (withoutProgram)
        GTEST_SKIP() << "the process killed needs the kaxolin-standin executable beside the tests' folder";
}

// A full disk (the database may grow no more) fails every commit until there is room again: each
// change is refused, and the console says so once an episode, not at every refusal.
TEST_F(DatabaseFileTest, AFullDiskIsSaidOnceUntilACommitSucceedsAgain)
{
    standin::ServerOptions options;
    options.userCount = 4;
    options.seed = FixtureSeed;
    options.quiet = false;
    options.dataDir = m_dataDir;
    auto server = std::make_unique<standin::Server>(std::move(options), standin::Clock::stepped(FixtureTime + 60));
    standin::Services::addAll(*server);
    ASSERT_GT(server->start(), 0) << server->failure();
    // The database may grow no further than it is (the library's own limit, which fails a
    // transaction that needs another page as a full disk does), or as far as the library allows.
    auto limitGrowth = [&](bool full) {
        server->storage().read([full](standin::SqlConnection& connection) {
            if (full)
                connection.integer("PRAGMA max_page_count = 1");
            else
                connection.integer("PRAGMA max_page_count = 1073741823");
        });
    };
    // Feedback longer than a page: it needs new pages.
    auto feedback = [&] {
        return server->dispatch(request("v1", "user/feedback", { { "content", std::string(3000, 'x') }, { "request_time", "1800000000" } }, "POST"));
    };
    const std::string refusal = standin::Answer::unsaved().serialise();

    testing::internal::CaptureStdout();
    std::vector<std::string> answers;
    for (int episode = 0; episode < 2; ++episode) {
        limitGrowth(true);
        for (int n = 0; n < 4; ++n)
            answers.push_back(feedback().serialise());
        limitGrowth(false);
        answers.push_back(feedback().serialise());
    }
    server.reset();
    const std::string console = testing::internal::GetCapturedStdout();

    for (std::size_t n = 0; n < answers.size(); ++n) {
        const bool room = n % 5 == 4;
        SCOPED_TRACE(n);
        if (room)
            EXPECT_NE(answers[n].find("\"result\":\"ok\""), std::string::npos) << answers[n];
        else
            EXPECT_EQ(answers[n], refusal);
    }
    std::vector<std::string> said;
    std::istringstream in(console);
    for (std::string line; std::getline(in, line);) {
        if (line.find("could not be committed") != std::string::npos)
            said.push_back(line);
    }
    ASSERT_EQ(said.size(), 2u) << "once in each of the two episodes of 4 refusals:\n"
                               << console;
    for (const auto& line : said)
        EXPECT_NE(line.find("full"), std::string::npos) << line;
}

}
