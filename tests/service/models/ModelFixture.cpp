/*
 * Turns files and inline text into JSON for the model tests. Both go through kit::parseJson, and a
 * failure is recorded without stopping the test, which goes on with a null value.
 */
#include "tests/service/models/ModelFixture.h"
#include "tests/support/SourceTree.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace modeltest {

kit::Json ModelTest::fixture(const std::string& name)
{
    std::ifstream file(testsupport::SourceTree::testData() / "models" / name, std::ios::binary);
    EXPECT_TRUE(file) << name;
    std::stringstream bytes;
    bytes << file.rdbuf();
    auto parsed = kit::parseJson(bytes.str());
    EXPECT_TRUE(parsed.ok()) << name;
    return parsed.ok() ? std::move(parsed).value() : kit::Json();
}

kit::Json ModelTest::json(std::string_view text)
{
    auto parsed = kit::parseJson(text);
    EXPECT_TRUE(parsed.ok()) << text;
    return parsed.ok() ? std::move(parsed).value() : kit::Json();
}

kit::Json ModelTest::objectWithKey(std::string_view key, std::string_view valueText)
{
    // The key is inserted without escaping, and a string value must bring its own quotes.
    return json("{\"" + std::string(key) + "\": " + std::string(valueText) + "}");
}

}
