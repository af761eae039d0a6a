/*
 * Feeds hand-made responses to JsonResponseDecoder::decodeJson and checks the two results it can
 * give side by side: a decoded object and an error. No client or run loop is involved.
 */
#include "kit/net/JsonResponseDecoder.h"
#include "kit/net/URLErrors.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace kit;

TEST(JsonResponseDecoder, ReadsBodiesAsTheClientsJsonDecodingDoes)
{
    struct Case {
        int status;
        std::string contentType;
        std::string body;
        bool object;
        long errorCode; // 0: none
    };
    // An object and an error can come together, as with the 500 answer whose JSON is kept beside
    // -1011. For the 404 the status error also wins over the parse error. An empty or blank body
    // is neither an object nor an error, while truncated JSON is -1017.
    const Case cases[] = {
        { 200, "application/json; charset=utf-8", R"({"result":"ok"})", true, 0 },
        { 200, "text/json", "[1,2]", true, 0 },
        { 200, "text/javascript", "3", true, 0 },
        { 200, "text/html", R"({"result":"ok"})", false, -1016 },
        { 500, "application/json", R"({"result":"failure","status":500})", true, -1011 },
        { 404, "application/json", "not json", false, -1011 },
        // The status wins over the content type; a body of a type not accepted is not read.
        { 503, "text/html; charset=utf-8", "<html><h1>503 Service Unavailable</h1></html>", false, -1011 },
        { 503, "text/html", R"({"result":"failure","status":503})", false, -1011 },
        { 200, "application/json", "", false, 0 },
        { 200, "application/json", " ", false, 0 },
        { 200, "application/json", "{\"a\":", false, -1017 },
        { 200, "", "{}", false, -1016 },
    };
    JsonResponseDecoder decoder;
    for (auto& c : cases) {
        HttpResponse response;
        response.statusCode = c.status;
        // An empty type in the table stands for a response without the header, which is refused
        // like a wrong type.
        if (!c.contentType.empty())
            response.headers.set("Content-Type", c.contentType);
        auto decoded = decoder.decodeJson(response, toBytes(c.body));
        EXPECT_EQ(decoded.object != nullptr, c.object) << c.body;
        EXPECT_EQ(decoded.error ? decoded.error->code : 0, c.errorCode) << c.body;
        if (decoded.error) {
            EXPECT_EQ(decoded.error->domain, HttpResponseErrorDomain);
        }
    }
}

TEST(JsonResponseDecoder, KeepsNullsForTheCallerToClean)
{
    HttpResponse response;
    response.statusCode = 200;
    response.headers.set("Content-Type", std::string("application/json"));
    auto decoded = JsonResponseDecoder().decodeJson(response, toBytes(R"({"team":null,"list":[1,null]})"));
    ASSERT_TRUE(decoded.object);
    // Nulls stay in place in objects and arrays alike, so the list [1,null] still has two
    // elements.
    EXPECT_TRUE((*decoded.object)["team"].is_null());
    EXPECT_EQ((*decoded.object)["list"].size(), 2u);
}
