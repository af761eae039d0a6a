// Ids the server sends as numbers, read exactly whatever their size or form.
#include "kit/net/JsonResponseDecoder.h"
#include "service/models/ResBaseInfo.h"
#include "service/models/ResTeam.h"
#include "tests/service/models/ModelFixture.h"

#include <nlohmann/json.hpp>

namespace {

class ModelIdsTest : public modeltest::ModelTest { };

// The answer as the client reads it: through the JSON decoder of the HTTP client.
kit::Json decodedAnswer(const std::string& text)
{
    // The decoder takes a whole response and not just a body, so a successful status and a JSON
    // content type are filled in.
    kit::HttpResponse response;
    response.statusCode = 200;
    response.headers.set("Content-Type", std::string("application/json"));
    auto decoded = kit::JsonResponseDecoder().responseObjectForResponse(response, kit::toBytes(text));
    EXPECT_TRUE(decoded.ok()) << text;
    // The decoded answer comes in a std::any, and the cast must name the exact type it holds;
    // another type would throw.
    return decoded.ok() ? std::any_cast<kit::Json>(*decoded) : kit::Json();
}

TEST_F(ModelIdsTest, NumericIdsReadAsTheirExactDigits)
{
    // Whole numbers lose a zero fraction, so 42.000 gives "42", while 2.5 keeps its own. Text is
    // taken as it stands, so "007" keeps its zeros.
    const std::pair<const char*, const char*> cases[] = {
        { "18446744073709551616", "18446744073709551616" }, // past 64 bits
        { "99999999999999999999", "99999999999999999999" },
        { "-9223372036854775809", "-9223372036854775809" },
        { "18446744073709551615", "18446744073709551615" },
        { "1.0", "1" },
        { "42.000", "42" },
        { "7", "7" },
        { "\"007\"", "007" },
        { "2.5", "2.5" },
    };
    for (auto& [wire, expected] : cases) {
        // The same digits go into two keys, so both ids of the team are checked for each form.
        std::string answer = std::string(R"({"id": )") + wire + R"(, "country_id": )" + wire + "}";
        auto team = ResTeam::initWithDictionary(decodedAnswer(answer));
        ASSERT_TRUE(team) << wire;
        EXPECT_EQ(team->id(), std::optional<std::string>(expected)) << wire;
        EXPECT_EQ(team->countryId(), std::optional<std::string>(expected)) << wire;
        // The plain parser behind the fixtures must give the same digits as the decoder, or tests
        // based on fixtures would not show what the client reads.
        auto info = ResBaseInfo::initWithDictionary(json(answer));
        EXPECT_EQ(info->id(), std::optional<std::string>(expected)) << "fixture reading of " << wire;
    }
}

TEST_F(ModelIdsTest, OtherReadingsOfABigIdStayAsTheyWere)
{
    // Exact digits for text must not change the number readings: integers still stop at the 64-bit
    // limits. 2 to the power 64 is a power of two, so both double and float hold it exactly.
    auto answer = decodedAnswer(R"({"n": 18446744073709551616, "m": -18446744073709551616, "f": 1.0})");
    EXPECT_EQ(BaseResponse::integerValue(answer["n"]), std::numeric_limits<long long>::max());
    EXPECT_EQ(BaseResponse::integerValue(answer["m"]), std::numeric_limits<long long>::min());
    EXPECT_EQ(BaseResponse::doubleValue(answer["n"]), 18446744073709551616.0);
    EXPECT_EQ(BaseResponse::singleValue(answer["m"]), static_cast<double>(-18446744073709551616.0f));
    EXPECT_EQ(BaseResponse::flagValue(answer["n"]), true);
    EXPECT_EQ(BaseResponse::integerValue(answer["f"]), 1);
    // This double never passed through the decoder, yet it also loses its zero fraction. 1e300
    // keeps the exponent form.
    EXPECT_EQ(BaseResponse::textValue(kit::Json(3.0)), "3") << "a whole double from elsewhere";
    EXPECT_EQ(BaseResponse::textValue(kit::Json(1e300)), "1e+300");
}

}
