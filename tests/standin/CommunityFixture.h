#pragma once

#include "standin/Clock.h"
#include "standin/Context.h"
#include "standin/Operation.h"
#include "standin/Users.h"
#include "standin/community/CommunityModule.h"
#include "standin/matches/MatchesModule.h"
#include "tests/support/PlatformTest.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace standintest {

// The community module of the stand-in beside the matches, on a stepped clock, with fifty sample
// users and the operations of both in one table. Calls go straight to the handlers; answers come
// back as the JSON the app decodes (the envelope included).
class CommunityFixture : public testsupport::PlatformTest {
protected:
    static constexpr double start = 1.8e9;
    static constexpr std::uint64_t seed = 11;

    void SetUp() override;
    void TearDown() override;

    standin::Answer answer(const std::string& path, std::map<std::string, std::string> params = {}, std::optional<std::int64_t> user = std::nullopt,
        const std::string& method = "GET");
    nlohmann::json get(const std::string& path, std::map<std::string, std::string> params = {}, std::optional<std::int64_t> user = std::nullopt);
    nlohmann::json post(const std::string& path, std::map<std::string, std::string> params, std::optional<std::int64_t> user);
    // A picture or page served below `urlPath`.
    standin::Answer resource(const std::string& urlPath, std::map<std::string, std::string> params = {});
    void step(double seconds);

    // A sample user with a bound mobile number (writing allowed) and one without.
    std::int64_t writer(int skip = 0) const;
    std::int64_t userWithoutMobile() const;

    standin::Clock clock = standin::Clock::stepped(start);
    standin::Users users;
    std::unique_ptr<standin::Context> context;
    std::unique_ptr<standin::MatchesModule> matches;
    std::unique_ptr<standin::CommunityModule> community;
    standin::OperationTable table;
};

// The failure envelope's status and error, as "status error".
std::string failureOf(const nlohmann::json& answer);

}
