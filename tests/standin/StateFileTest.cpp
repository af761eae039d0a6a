// The stand-in's state file: a file it cannot use (a value not of its type, text that is not JSON,
// a folder in its place) stops it at start with a message naming the file and the value at fault,
// and is left exactly as it was.
#include "standin/Server.h"
#include "standin/Services.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

namespace {

using nlohmann::json;

// Servers made by makeServer in one test share m_dataDir, so a file left by one server is what the
// next one reads at its start.
class StateFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device device;
        // Only the path is chosen here. A test that needs the folder before any server has run
        // creates it itself. The two random numbers keep test processes running at the same time
        // out of each other's folder.
        m_dataDir = std::filesystem::path(::testing::TempDir()) / ("standin-state-" + std::to_string(device()) + "-" + std::to_string(device()));
    }
    void TearDown() override
    {
        // The overload that takes an error code doesn't throw on a file system error, so a folder
        // that can't be removed doesn't fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(m_dataDir, ignored);
    }

    std::unique_ptr<standin::Server> makeServer(std::function<void()> beforeStateWrite = {})
    {
        standin::ServerOptions options;
        options.quiet = true;
        options.userCount = 5;
        options.dataDir = m_dataDir;
        options.beforeStateWrite = std::move(beforeStateWrite);
        // 1.8e9 is the same moment as the request_time "1800000000" that signUp sends.
        auto server = std::make_unique<standin::Server>(options, standin::Clock::stepped(1.8e9));
        standin::Services::addAll(*server);
        return server;
    }

    // The text of a state file the stand-in wrote itself, with a session in it.
    std::string savedState()
    {
        auto server = makeServer();
        // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which a function
        // returning a string can't do.
        EXPECT_GT(server->start(), 0) << server->failure();
        // The session must be issued before save(), since the damage cases edit sessions[0].
        server->withWorld([&] { return server->sessions().issue(1, server->clock().now()); });
        EXPECT_TRUE(server->save());
        server->stop();
        return contents();
    }

    std::filesystem::path file() const { return m_dataDir / "standin-state.json"; }
    // Read in binary, so comparisons are byte for byte. A missing file gives an empty string, just
    // as an empty one does.
    std::string contents() const
    {
        std::ifstream in(file(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Creates no folder, so m_dataDir must already exist. The temporary stream closes at the end
    // of the statement, so the whole text is in the file before a server starts on it.
    void write(const std::string& text) const
    {
        std::ofstream(file(), std::ios::binary | std::ios::trunc) << text;
    }

    std::filesystem::path m_dataDir;
};

// A changing call as the app sends it (sign-up asks for a code).
standin::Call signUp()
{
    standin::Call call;
    call.version = "v2";
    call.path = "user/signup";
    call.httpMethod = "POST";
    call.params = { { "mobile", "13900003333" }, { "request_time", "1800000000" } };
    return call;
}

TEST_F(StateFileTest, ADamagedFileStopsTheStartAndIsKept)
{
    const std::string saved = savedState();
    const json state = json::parse(saved);
    // The edits below reach into element 0 of these arrays. On an empty array, the non-const []
    // would add a null element, and the case would no longer test the damage it names.
    ASSERT_TRUE(state["sessions"].is_array() && !state["sessions"].empty());
    ASSERT_FALSE(state["modules"]["community"]["tips"].empty());
    struct Case {
        const char* name;
        std::function<std::string(json)> damage; // the file's text, from the saved state
        std::string field; // what the message names
    };
    // The state is taken by value, so each case damages a fresh copy. dump() gives valid JSON
    // again, so these cases get past parsing and fail on the value itself.
    auto edited = [](std::function<void(json&)> edit) {
        return [edit](json copy) {
            edit(copy);
            return copy.dump();
        };
    };
    // The expected field is a path: indexes stand bare, as in users.users[0].id, and map keys are
    // quoted, as in favourites["12abc"]. That key starts with digits, so a lenient number parse
    // would take it for user 12. "[1, 2]" parses, so the complaint is about the whole file, while
    // half of a JSON object lacks its closing brace and can't parse.
    const Case cases[] = {
        { "text for a user id", edited([](json& s) { s["users"]["users"][0]["id"] = "x"; }), "users.users[0].id" },
        { "text for coins", edited([](json& s) { s["users"]["users"][0]["coins"] = "100"; }), "users.users[0].coins" },
        { "a huge float for a user id", edited([](json& s) { s["users"]["users"][0]["id"] = 1e300; }), "users.users[0].id" },
        { "a number for a token", edited([](json& s) { s["sessions"][0]["token"] = 5; }), "sessions[0].token" },
        { "an array for the community", edited([](json& s) { s["modules"]["community"] = json::array({ 1 }); }), "modules.community" },
        { "a tip without its stake", edited([](json& s) { s["modules"]["community"]["tips"][0].erase("stake"); }), "modules.community.tips[0].stake" },
        { "a favourite under no user id", edited([](json& s) { s["modules"]["matches"]["favourites"] = { { "12abc", { 1 } } }; }), "modules.matches.favourites[\"12abc\"]" },
        { "a photo that is no text", edited([](json& s) { s["modules"]["accounts"]["photos"] = { { "p1.jpg", 5 } }; }), "modules.accounts.photos[\"p1.jpg\"]" },
        { "an array for the whole file", [](json) { return std::string("[1, 2]"); }, "the whole file" },
        { "text that is not JSON", [](json) { return std::string("{ not json"); }, "is not JSON" },
        { "a file cut short", [&saved](json) { return saved.substr(0, saved.size() / 2); }, "is not JSON" },
        { "an empty file", [](json) { return std::string(); }, "is not JSON" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string damaged = c.damage(state);
        write(damaged);
        auto server = makeServer();
        EXPECT_EQ(server->start(), 0);
        EXPECT_NE(server->failure().find(file().string()), std::string::npos) << server->failure();
        EXPECT_NE(server->failure().find(c.field), std::string::npos) << server->failure();
        // Nothing is served and nothing written over the file.
        auto answer = server->dispatch(signUp());
        EXPECT_EQ(answer.httpStatus, 503);
        EXPECT_FALSE(server->save());
        EXPECT_EQ(contents(), damaged);
    }

    // The control: the undamaged text starts in the same folder, so the refusals above came from
    // the damage alone.
    write(saved);
    auto server = makeServer();
    EXPECT_GT(server->start(), 0) << server->failure();
    EXPECT_TRUE(server->failure().empty());
    server->stop();
}

TEST_F(StateFileTest, AFolderInPlaceOfTheFileStopsTheStart)
{
    // This makes the data folder and, inside it, a folder bearing the state file's name.
    std::filesystem::create_directories(file());
    auto server = makeServer();
    EXPECT_EQ(server->start(), 0);
    EXPECT_NE(server->failure().find(file().string()), std::string::npos) << server->failure();
    EXPECT_NE(server->failure().find("not a regular file"), std::string::npos) << server->failure();
    EXPECT_EQ(server->dispatch(signUp()).httpStatus, 503);
    EXPECT_TRUE(std::filesystem::is_directory(file()));
}

TEST_F(StateFileTest, CallsGoOnWhileTheStateIsWritten)
{
    // The write after a change is held open until the test lets it go (or 20 s pass).
    std::mutex mutex;
    std::condition_variable changed;
    bool writing = false;
    bool finish = false;
    // The hook uses the locals above by reference, so they are declared before the server and
    // outlive it. Waiting releases the mutex, which lets the test set finish. Since finish stays
    // true, later writes pass straight through.
    auto server = makeServer([&] {
        std::unique_lock lock(mutex);
        writing = true;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(20), [&] { return finish; });
    });
    ASSERT_GT(server->start(), 0) << server->failure();
    std::thread changer([&] { server->dispatch(signUp()); });
    {
        std::unique_lock lock(mutex);
        // EXPECT, because leaving the test here with changer still joinable would end the whole
        // process.
        EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [&] { return writing; }));
    }
    // A reading call is answered meanwhile.
    standin::Call reading;
    reading.version = "v1";
    reading.path = "app/clear_badge";
    reading.httpMethod = "GET";
    auto read = std::async(std::launch::async, [&] { return server->dispatch(reading); });
    // The 5 s limit is well under the 20 s hold: a reading call that had to wait for the write
    // would still be unanswered, and answered would be false. Finish is set only after this check.
    bool answered = read.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    {
        std::lock_guard lock(mutex);
        finish = true;
    }
    changed.notify_all();
    changer.join();
    EXPECT_TRUE(answered);
    EXPECT_EQ(read.get().kind, standin::Answer::Kind::Success);
    server->stop();
    EXPECT_TRUE(std::filesystem::is_regular_file(file()));
}

}
