/*
 * Tests the answer files that stand in for the service: how a URL becomes an operation path, how a
 * name becomes a file, and how a file is read, changed or cut down to a part. The last tests put a
 * transport on top and check which source answers first. Mistakes in a test's own set-up, such as
 * a missing file or a bad change, must fail that test with a message naming the file, so many
 * tests here expect a failure.
 */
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

// The closing slash matters: without it, port 90 would pass for port 9 followed by a path.
constexpr const char* Root = "http://127.0.0.1:9/";

TEST(AnswerFilesTest, TheOperationPathIsThePathBelowTheRootAndItsVersion)
{
    struct Case {
        const char* url;
        std::optional<std::string> path;
    };
    // The query and the fragment are dropped, and so is one leading folder made of v and digits.
    // If nothing is left after that, there is no operation path.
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
    // Empty and dot segments are refused, so a name cannot lead out of the answer directory. A dot
    // is fine inside a folder name, as in v1.5 above, but not in the variant, which also may not
    // be empty or come twice.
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
    // The later tests count on this content: the first item of the plain file is "Alpha", and that
    // of the page2of3 variant is "Gamma".
    EXPECT_EQ((*json)["dongtai"][0]["title"], "Alpha");

    auto missing = AnswerFiles::read("example/news@nothing-here");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().message->find("example/news@nothing-here.json"), std::string::npos) << *missing.error().message;
    EXPECT_NE(missing.error().message->find("does not exist"), std::string::npos) << *missing.error().message;
}

TEST(AnswerFilesTest, AMissingFileFailsTheTestAndNamesIt)
{
    std::optional<Answer> answer;
    // The macro passes only if the statement reports exactly one non-fatal failure containing the
    // text, and it keeps that failure from counting against this test. The answer is still
    // assigned, so it can be looked at afterwards.
    EXPECT_NONFATAL_FAILURE(answer = Answer::file("example/news@nothing-here"), "example/news@nothing-here.json");
    ASSERT_TRUE(answer && answer->error);
    EXPECT_NONFATAL_FAILURE(Answer::file("../news"), "not an answer name");
}

// A file with changes: each pointer's value set, added, appended or removed, in turn; the rest as
// in the file.
TEST(AnswerFilesTest, AnAnswerWithChangesIsTheFileWithEachChangeMade)
{
    struct Case {
        const char* name;
        testsupport::JsonChanges changes;
        const char* expected;
    };
    const char* const file = R"({"result":"ok","total":2,"page":1,"dongtai":[{"id":101,"title":"Alpha"},{"id":102,"title":"Beta"}]})";
    // Changes build on each other. With "in turn" the list becomes [], then [1], then [2]: "-"
    // appends, while an index that exists replaces its element. In a pointer ~1 stands for a slash
    // and ~0 for a tilde, so /a~1b~0 names the key a/b~.
    const Case cases[] = {
        { "none", {}, file },
        { "a number and a text", { { "/total", "31" }, { "/dongtai/1/title", "\"贝塔\"" } },
            R"({"result":"ok","total":31,"page":1,"dongtai":[{"id":101,"title":"Alpha"},{"id":102,"title":"贝塔"}]})" },
        { "a new member, an object", { { "/dongtai/0/user", R"({"user_id":"7","photo":null})" } },
            R"({"result":"ok","total":2,"page":1,"dongtai":[{"id":101,"title":"Alpha","user":{"user_id":"7","photo":null}},{"id":102,"title":"Beta"}]})" },
        { "removed and appended", { { "/page", "undefined" }, { "/dongtai/0", "undefined" }, { "/dongtai/-", "{\"id\":103}" } },
            R"({"result":"ok","total":2,"dongtai":[{"id":102,"title":"Beta"},{"id":103}]})" },
        { "in turn", { { "/dongtai", "[]" }, { "/dongtai/-", "1" }, { "/dongtai/0", "2" } }, R"({"result":"ok","total":2,"page":1,"dongtai":[2]})" },
        { "a key with / and ~", { { "/a~1b~0", "true" } }, R"({"result":"ok","total":2,"page":1,"dongtai":[{"id":101,"title":"Alpha"},{"id":102,"title":"Beta"}],"a/b~":true})" },
    };
    for (const auto& c : cases) {
        auto answer = testsupport::answerWith("example/news", c.changes);
        ASSERT_FALSE(answer.error) << c.name;
        EXPECT_EQ(answer.status, 200) << c.name;
        auto json = kit::parseJson(kit::toString(answer.body));
        ASSERT_TRUE(json.ok()) << c.name;
        // Compared as parsed JSON, so spacing in the file does not matter.
        EXPECT_EQ(*json, *kit::parseJson(c.expected)) << c.name << ": " << kit::toJsonText(*json);
    }
    // Without changes the bytes are passed on as they are, not parsed and written out again.
    EXPECT_EQ(testsupport::answerWith("example/news", {}).body, AnswerFiles::read("example/news").value()) << "byte for byte";
    // jsonString() makes a JSON text of any string: the quotes, the backslash and the line break
    // have to come back unchanged.
    auto quoted = testsupport::answerWith("example/news", { { "/dongtai/0/title", testsupport::jsonString("say \"hi\"\\\n") } });
    EXPECT_EQ(kit::parseJson(kit::toString(quoted.body))->at("dongtai").at(0).at("title"), "say \"hi\"\\\n");
    EXPECT_EQ(testsupport::answerWith("example/news", { { "/total", "3" } }, 500).status, 500);
}

// A part of a file with changes within it, for a model made by the test.
TEST(AnswerFilesTest, APartOfAnAnswerFileIsTakenBeforeTheChanges)
{
    // The pointers of the changes start at the part, not at the file: /title here, not
    // /dongtai/1/title.
    auto item = testsupport::answerPart("example/news", "/dongtai/1", { { "/title", "\"Gamma\"" } });
    EXPECT_EQ(*item, *kit::parseJson(R"({"id":102,"title":"Gamma"})"));
    EXPECT_EQ(*testsupport::answerPart("example/news@page2of3", ""), *kit::parseJson(kit::toString(AnswerFiles::read("example/news@page2of3").value())));
}

// A change that cannot be made fails the test with the file and the pointer, and the answer is a
// transport failure (the part a null).
TEST(AnswerFilesTest, ABadChangeFailsTheTestAndNamesTheFileAndThePointer)
{
    struct Case {
        const char* name;
        testsupport::JsonChange change;
        const char* says;
    };
    // The list has elements 0 and 1, so index 2 is refused rather than taken as an append, which
    // needs "-". Removing something that is not there is an error too, so a mistyped pointer does
    // not go unnoticed.
    const Case cases[] = {
        { "no parent", { "/data/score", "1" }, "nothing at \"/data\"" },
        { "an index past the end", { "/dongtai/2", "1" }, "no element 2" },
        { "not an index", { "/dongtai/first", "1" }, "no element first" },
        { "inside a number", { "/total/x", "1" }, "neither an object nor an array" },
        { "nothing to remove", { "/dongtai/0/user", "undefined" }, "nothing to remove" },
        { "not a pointer", { "total", "1" }, "not a JSON pointer" },
        { "the whole document", { "", "{}" }, "the whole document" },
        { "a value that is not JSON", { "/total", "thirty" }, "not JSON: thirty" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<Answer> answer;
        // A good change comes first here, to show that one bad change spoils the whole answer. The
        // second call makes the bad change alone and checks the other half of the message, the
        // file and the pointer.
        EXPECT_NONFATAL_FAILURE(answer = testsupport::answerWith("example/news", { { "/total", "3" }, c.change }), c.says);
        EXPECT_NONFATAL_FAILURE(testsupport::answerWith("example/news", { c.change }), "example/news.json, change at \"" + c.change.pointer + "\"");
        ASSERT_TRUE(answer && answer->error);
    }
    EXPECT_NONFATAL_FAILURE(testsupport::answerWith("example/news@nothing-here", { { "/total", "3" } }), "example/news@nothing-here.json");
    std::shared_ptr<const kit::Json> part;
    EXPECT_NONFATAL_FAILURE(part = testsupport::answerPart("example/news", "/dongtai/5"), "example/news.json has nothing at \"/dongtai/5\"");
    // The part is a JSON null and not a null pointer, so a test that goes on after the failure can
    // still dereference it.
    EXPECT_TRUE(part && part->is_null());
    EXPECT_NONFATAL_FAILURE(testsupport::answerPart("example/news", "/dongtai/0", { { "/x/y", "1" } }), "example/news.json at \"/dongtai/0\", change at \"/x/y\"");
}

// A transport that answers from the files, driven as the HTTP client drives it.
class FileAnswersTest : public testsupport::PlatformTest {
protected:
    // The status and body of the answer to a GET of the URL, or the error's code.
    std::string get(const std::string& url)
    {
        // Gives one short text to compare: "open" while there is no answer, "error" with the code,
        // or the status, the first title and the content type.
        kit::HttpRequest request;
        request.url = url;
        std::optional<kit::Result<kit::HttpAnswer>> result;
        transport->start(request, { nullptr, [&](kit::Result<kit::HttpAnswer> r) { result = std::move(r); } });
        // Runs what is waiting on the main loop before the result is read, so an answer delivered
        // through the loop is counted.
        kit::RunLoop::main().runPending();
        if (!result)
            return "open";
        if (!result->ok())
            return "error " + std::to_string(result->error().code);
        auto json = kit::parseJson(kit::toString(result->value().body));
        // The title tells which file answered; "-" stands for a body that has no items.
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
    // A path without a file is left open and does not fail the test, unlike a file named outright
    // with Answer::file().
    EXPECT_EQ(get("http://127.0.0.1:9/v2/example/other"), "open") << "no file";
    transport->setDefaultAnswer(Answer::failure(kit::URLError::NotConnectedToInternet));
    // The default answer steps in where neither a rule nor a file fits. -1009 is the code of
    // NotConnectedToInternet.
    EXPECT_EQ(get("http://127.0.0.1:9/v2/example/other"), "error -1009");
    EXPECT_EQ(get("http://127.0.0.2:9/v2/example/news"), "error -1009") << "outside the root";

    // Turning the files off leaves the default answer in place, so the same URL that gave "Alpha"
    // now gives the error.
    transport->answerFromFiles(std::nullopt);
    EXPECT_EQ(get("http://127.0.0.1:9/v2/example/news"), "error -1009") << "turned off";

    transport->answerFromFiles(Root);
    // The rule and the file both fit this URL. The 203 and "Gamma" can only come from the rule, as
    // the file would give 200 and "Alpha".
    transport->on("example/news", Answer::file("example/news@page2of3", 203));
    EXPECT_EQ(get("http://127.0.0.1:9/v2/example/news?page=2"), "203 Gamma application/json");
}

}
