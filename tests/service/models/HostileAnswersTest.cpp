// Every model and list type built from the fixtures, from inputs the fuzz target once failed on
// (tests/data/models/fuzz/), and from hostile answers, through the request base's decoding as the
// app decodes them.
#include "fuzz/AllModels.h"
#include "tests/service/models/ModelFixture.h"
#include "tests/support/SourceTree.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class HostileAnswersTest : public modeltest::ModelTest { };

void decodeAndBuild(const std::string& bytes)
{
    fuzzing::decodeAndBuildAllModels(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST_F(HostileAnswersTest, FixturesAndKeptFuzzInputs)
{
    size_t count = 0;
    for (auto& entry : std::filesystem::recursive_directory_iterator(testsupport::SourceTree::testData() / "models")) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        SCOPED_TRACE(entry.path().string());
        decodeAndBuild(bytes.str());
        ++count;
    }
    EXPECT_GE(count, 9u);
}

std::string repeated(std::string_view part, size_t times)
{
    std::string text;
    text.reserve(part.size() * times);
    for (size_t i = 0; i < times; ++i)
        text += part;
    return text;
}

TEST_F(HostileAnswersTest, DeepNestingDoesNotExhaustTheStack)
{
    const size_t depth = 50000;
    // A reply chain nested far deeper than the cap, in a comment page and in a message.
    std::string chain = repeated(R"({"id":"1","reply_to_comment":)", depth) + "{}" + repeated("}", depth);
    decodeAndBuild(R"({"result":"ok","comments":[)" + chain + "]}");
    decodeAndBuild(R"({"result":"ok","notifications":[{"type":"race_comment","comment":)" + chain + "}]}");
    // Deep arrays and objects where models expect something else.
    decodeAndBuild(R"({"result":"ok","races":)" + repeated("[", depth) + repeated("]", depth) + "}");
    decodeAndBuild(R"({"result":"ok","race":)" + repeated(R"({"race":)", depth) + "{}" + repeated("}", depth) + "}");

    kit::Json page = kit::Json::parse(R"({"comments":[)" + chain + "]}");
    auto comments = ResNewsCommentsList::initWithDictionary(page);
    size_t length = 0;
    for (std::shared_ptr<ResComment> c = comments->comments()->front(); c; c = c->replyToComment())
        ++length;
    EXPECT_EQ(length, size_t(ResComment::maxReplyDepth));
}

TEST_F(HostileAnswersTest, OddValuesEverywhere)
{
    for (auto value : { "null", "true", "-1", "1e308", "-1e308", "0.5", "\"\"", "\"\\u0000\"", "[]", "{}", "[null]", "\"全\"", "18446744073709551615" }) {
        std::string answer = R"({"result":"ok")";
        for (auto key : { "race", "races", "rs", "status", "race_start", "sp", "rangfen", "passed_sec", "ld", "sd", "users",
                 "user", "type", "yazhu", "comment", "reply_to_comment", "data", "selected_day", "total", "ongoing" })
            answer += std::string(",\"") + key + "\":" + value;
        SCOPED_TRACE(answer);
        decodeAndBuild(answer + "}");
    }
}

}
