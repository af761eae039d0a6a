#include "tests/support/AnswerFiles.h"
#include "kit/base/Json.h"
#include "kit/base/RunLoop.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/ScriptedTransport.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

// The answer files of the screen tests: the naming rule, the reading, and a transport that answers
// from them.
namespace {

using testsupport::AnswerFiles;
using Answer = kit::ScriptedTransport::Answer;

constexpr const char* Root = "http://127.0.0.1:9/";

TEST(AnswerFilesTest, TheOperationPathIsThePathBelowTheRootAndItsVersion)
{
    struct Case {
        const char* url;
        std::optional<std::string> path;
    };
    const Case cases[] = {
        { "http://127.0.0.1:9/v2/example/news?page=1&per_page=2", "example/news" },
        { "http://127.0.0.1:9/v1/user/login", "user/login" },
        { "http://127.0.0.1:9/v12/a/b/c#top", "a/b/c" },
        { "http://127.0.0.1:9/example/news", "example/news" }, // no version folder
        { "http://127.0.0.1:9/version/x", "version/x" }, // "version" is not one
        { "http://127.0.0.1:9/v2/", std::nullopt },
        { "http://127.0.0.1:9/", std::nullopt },
        { "http://127.0.0.2:9/v2/example/news", std::nullopt }, // another root
        { "http://127.0.0.1:90/v2/example/news", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnswerFiles::operationPath(c.url, Root), c.path) << c.url;
}

TEST(AnswerFilesTest, ANameIsAnOperationPathAndAnOptionalVariant)
{
    EXPECT_EQ(AnswerFiles::pathFor("example/news").value(), AnswerFiles::directory() / "example/news.json");
    EXPECT_EQ(AnswerFiles::pathFor("example/news@page2of3").value(), AnswerFiles::directory() / "example/news@page2of3.json");
    EXPECT_EQ(AnswerFiles::pathFor("v1.5/x_y-z").value(), AnswerFiles::directory() / "v1.5/x_y-z.json");
    for (const char* refused : { "", "../secret", "example/../../x", "example//news", "/example/news", "example/news/",
             "example/./news", "example/news@", "example/news@a/b", "example/news@a.b", "example news", "example/news@x@y" }) {
        auto path = AnswerFiles::pathFor(refused);
        EXPECT_FALSE(path.ok()) << refused;
        EXPECT_FALSE(AnswerFiles::exists(refused)) << refused;
    }
}

TEST(AnswerFilesTest, AFileIsReadAsJson)
{
    ASSERT_TRUE(AnswerFiles::exists("example/news"));
    auto body = AnswerFiles::read("example/news");
    ASSERT_TRUE(body.ok()) << body.error().message.value_or("");
    auto json = kit::parseJson(kit::toString(*body));
    ASSERT_TRUE(json.ok());
    EXPECT_EQ((*json)["dongtai"][0]["title"], "Alpha");

    auto missing = AnswerFiles::read("example/news@nothing-here");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().message->find("example/news@nothing-here.json"), std::string::npos) << *missing.error().message;
    EXPECT_NE(missing.error().message->find("does not exist"), std::string::npos) << *missing.error().message;
}

TEST(AnswerFilesTest, AMissingFileFailsTheTestAndNamesIt)
{
    std::optional<Answer> answer;
    EXPECT_NONFATAL_FAILURE(answer = Answer::file("example/news@nothing-here"), "example/news@nothing-here.json");
    ASSERT_TRUE(answer && answer->error);
    EXPECT_NONFATAL_FAILURE(Answer::file("../news"), "not an answer name");
}

// A transport that answers from the files, driven as the HTTP client drives it.
class FileAnswersTest : public testsupport::PlatformTest {
protected:
    // The status and body of the answer to a GET of the URL, or the error's code.
    std::string get(const std::string& url)
    {
        kit::HttpRequest request;
        request.url = url;
        std::optional<kit::Result<kit::HttpAnswer>> result;
        transport->start(request, { nullptr, [&](kit::Result<kit::HttpAnswer> r) { result = std::move(r); } });
        kit::RunLoop::main().runPending();
        if (!result)
            return "open";
        if (!result->ok())
            return "error " + std::to_string(result->error().code);
        auto json = kit::parseJson(kit::toString(result->value().body));
        std::string title = json.ok() && (*json).contains("dongtai") && !(*json)["dongtai"].empty() ? (*json)["dongtai"][0]["title"].get<std::string>() : "-";
        return std::to_string(result->value().response.statusCode) + " " + title + " " + result->value().response.headers.value("Content-Type").value_or("");
    }

    std::shared_ptr<kit::ScriptedTransport> transport = kit::ScriptedTransport::create();
};

TEST_F(FileAnswersTest, RulesFirstThenTheFileOfThePathThenTheDefault)
{
    EXPECT_EQ(get("http://127.0.0.1:9/v2/example/news?page=1"), "open") << "files are not used until asked";

    transport->answerFromFiles(Root);
    EXPECT_EQ(get("http://127.0.0.1:9/v2/example/news?page=1"), "200 Alpha application/json");
    EXPECT_EQ(get("http://127.0.0.1:9/v2/example/other"), "open") << "no file";
    transport->setDefaultAnswer(Answer::failure(kit::URLError::NotConnectedToInternet));
    EXPECT_EQ(get("http://127.0.0.1:9/v2/example/other"), "error -1009");
    EXPECT_EQ(get("http://127.0.0.2:9/v2/example/news"), "error -1009") << "outside the root";

    transport->answerFromFiles(std::nullopt);
    EXPECT_EQ(get("http://127.0.0.1:9/v2/example/news"), "error -1009") << "turned off";

    transport->answerFromFiles(Root);
    transport->on("example/news", Answer::file("example/news@page2of3", 203));
    EXPECT_EQ(get("http://127.0.0.1:9/v2/example/news?page=2"), "203 Gamma application/json");
}

}
