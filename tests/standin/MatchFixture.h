#pragma once

#include "standin/Clock.h"
#include "standin/Context.h"
#include "standin/Operation.h"
#include "standin/Users.h"
#include "standin/matches/MatchesModule.h"
#include "standin/storage/Storage.h"
#include "tests/support/PlatformTest.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace standintest {

// The matches module of the stand-in on a stepped clock, with its operations in a table, five
// sample users and a database in memory for what users do: calls go straight to the handlers, each
// a change committed before its answer is read, and answers come back as the JSON the app decodes
// (the envelope included).
class MatchFixture : public testsupport::PlatformTest {
protected:
    static constexpr double start = 1.8e9; // a Friday morning, Beijing time
    static constexpr std::uint64_t seed = 7;

    void SetUp() override;
    void TearDown() override;

    // The answer of an operation as the app reads it; `user` signs the call in.
    nlohmann::json call(const std::string& version, const std::string& path, std::map<std::string, std::string> params = {}, std::optional<std::int64_t> user = std::nullopt);
    standin::Answer answer(const std::string& version, const std::string& path, std::map<std::string, std::string> params = {}, std::optional<std::int64_t> user = std::nullopt);
    // Moves the stand-in's clock and lets the module catch up, as the server does before a call.
    void step(double seconds);
    // A module made again from the same seed and read from the database (a restart), its
    // operations in `table`.
    std::unique_ptr<standin::MatchesModule> restart(standin::OperationTable& table);

    standin::Clock clock = standin::Clock::stepped(start);
    standin::Storage storage;
    standin::Users users;
    std::unique_ptr<standin::Context> context;
    std::unique_ptr<standin::MatchesModule> module;
    standin::OperationTable table;
};

}
