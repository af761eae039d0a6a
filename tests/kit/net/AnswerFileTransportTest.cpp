/*
 * Runs the file-backed transport against a small directory of JSON answers that each test's setup
 * writes under a temporary root. Most tests go through get(), which starts a call, pumps the main
 * run loop once and folds answer, failure envelope or transport error into one string to compare.
 * The cancellation test starts its call directly because it needs the task, and the last test
 * looks only at how the answer directory is found.
 */
#include "kit/net/AnswerFileTransport.h"
#include "kit/base/Json.h"
#include "kit/base/RunLoop.h"
#include "kit/net/AnswerFileNames.h"
#include "tests/support/PlatformTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

// The transport of the screen viewer: every call answered from the answer files.
namespace {

constexpr const char* Root = "https://api.example.invalid/";

class AnswerFileTransportTest : public testsupport::PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        write("feed.json", R"({"result":"ok","n":"plain"})");
        write("feed@second.json", R"({"result":"ok","n":"second"})");
        write("a/b.json", R"({"result":"ok","n":"nested"})");
        transport = kit::AnswerFileTransport::create(tempRoot, Root);
    }
    void write(const std::string& name, const std::string& text)
    {
        // An ofstream creates no directories, so "a/b.json" needs "a" made first.
        std::filesystem::create_directories((tempRoot / name).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // call reads it.
        std::ofstream(tempRoot / name) << text;
    }
    // What a GET of the URL is answered: the "n" of the answer, or the error of a failure envelope.
    std::string get(const std::string& url)
    {
        kit::HttpRequest request;
        request.url = url;
        std::optional<kit::Result<kit::HttpAnswer>> result;
        transport->start(request, { nullptr, [&](kit::Result<kit::HttpAnswer> r) { result = std::move(r); } });
        // Nothing has pumped the run loop yet, so a result here means the callback ran inside
        // start(). The distinct text makes such a call fail every comparison.
        if (result)
            return "answered inside start";
        kit::RunLoop::main().runPending();
        if (!result)
            return "open";
        if (!result->ok())
            return "error " + std::to_string(result->error().code);
        const auto& answer = result->value();
        auto json = kit::parseJson(kit::toString(answer.body));
        if (answer.response.statusCode != 200 || answer.response.headers.value("Content-Type") != "application/json" || !json.ok())
            return "not a JSON answer";
        // A sample carries "n"; a failure envelope does not and is flattened, for example to
        // "failure 404: no sample answer: ...".
        return (*json).contains("n") ? (*json)["n"].get<std::string>() : (*json)["result"].get<std::string>() + " " + std::to_string((*json)["status"].get<int>()) + ": " + (*json)["error"].get<std::string>();
    }

    std::shared_ptr<kit::AnswerFileTransport> transport;
};

TEST_F(AnswerFileTransportTest, ACallIsAnsweredByTheFileOfItsOperationOnALaterTurn)
{
    // The version segment and the query take no part in the file name: "v3/feed?mt=0" is answered
    // from feed.json. The next two calls show a nested operation, and one without a version but
    // with a fragment.
    EXPECT_EQ(get("https://api.example.invalid/v3/feed?mt=0"), "plain");
    EXPECT_EQ(get("https://api.example.invalid/v2/a/b"), "nested");
    EXPECT_EQ(get("https://api.example.invalid/a/b#x"), "nested");
}

TEST_F(AnswerFileTransportTest, TheChosenAnswersComeInTurnAndTheLastStays)
{
    // Each call uses up one name until the last, which then repeats: plain, second, second.
    transport->answerInTurn("feed", { "feed", "feed@second" });
    EXPECT_EQ(get("https://api.example.invalid/v3/feed?mt=0"), "plain");
    EXPECT_EQ(get("https://api.example.invalid/v3/feed?mt=m1"), "second");
    EXPECT_EQ(get("https://api.example.invalid/v3/feed?mt=m2"), "second");
    EXPECT_EQ(get("https://api.example.invalid/v2/a/b"), "nested") << "other operations keep their file";
    // An empty list drops the choice, so feed.json answers again.
    transport->answerInTurn("feed", {});
    EXPECT_EQ(get("https://api.example.invalid/v3/feed"), "plain");
}

TEST_F(AnswerFileTransportTest, WhatHasNoFileGetsAFailureNamingIt)
{
    auto missing = get("https://api.example.invalid/v3/other");
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(missing.rfind("failure 404: no sample answer: ", 0), 0u) << missing;
    EXPECT_NE(missing.find("other.json"), std::string::npos) << missing;
    transport->answerInTurn("feed", { "feed@nothing" });
    EXPECT_NE(get("https://api.example.invalid/v3/feed").find("feed@nothing.json"), std::string::npos);
    // A name that climbs out of the answer directory is refused as a name, not looked up as a
    // file.
    transport->answerInTurn("feed", { "../feed" });
    EXPECT_NE(get("https://api.example.invalid/v3/feed").find("is not an answer name"), std::string::npos);
    // The "../feed" choice still stands, yet the complaint is about the URL, which lies outside
    // the transport's root.
    EXPECT_NE(get("https://elsewhere.invalid/v3/feed").find("is not an operation of"), std::string::npos);
}

TEST_F(AnswerFileTransportTest, ACancelledCallReportsTheCancellationOnce)
{
    kit::HttpRequest request;
    request.url = "https://api.example.invalid/v3/feed";
    int calls = 0;
    std::optional<long> code;
    auto task = transport->start(request, { nullptr, [&](kit::Result<kit::HttpAnswer> r) {
                                               ++calls;
                                               code = r.ok() ? 0 : r.error().code;
                                           } });
    // The answer is due on a later turn, so cancelling before the loop runs comes first. The
    // second cancel must add no second report.
    task->cancel();
    task->cancel();
    kit::RunLoop::main().runPending();
    EXPECT_EQ(calls, 1);
    // An answered call would leave 0 here, and a callback that never ran would leave the optional
    // empty.
    EXPECT_EQ(code, -999);
}

TEST_F(AnswerFileTransportTest, TheProjectsAnswersAreFoundLikeTheResources)
{
    // With the variable unset, the directory has to be found without its help; once set, it takes
    // precedence.
    unsetenv("KAXOLIN_ANSWERS");
    auto project = kit::AnswerFileNames::projectDirectory();
    EXPECT_TRUE(std::filesystem::is_regular_file(project / "score.json")) << project;
    setenv("KAXOLIN_ANSWERS", tempRoot.c_str(), 1);
    EXPECT_EQ(kit::AnswerFileNames::projectDirectory(), tempRoot);
    // The environment belongs to the whole process, so a leftover value would point later tests at
    // this test's temporary directory.
    unsetenv("KAXOLIN_ANSWERS");
}

}
