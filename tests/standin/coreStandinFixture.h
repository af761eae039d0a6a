#pragma once

#include "standin/Server.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace standintest {

// One answer of the stand-in, as the app would read it.
struct Reply {
    int httpStatus = 0;
    nlohmann::json body; // the envelope with the operation's keys beside "result"
    bool ok() const { return body.is_object() && body.value("result", "") != "failure"; }
    int status() const { return body.value("status", 0); }
    std::string error() const { return body.value("error", ""); }
};

// A stand-in made in-process with the accounts module, on a stepped clock, with the service values
// of the tests (the client's password cipher and digest match the server's), a fixed verification
// code and no console output. Calls go through Server::dispatch, as the HTTP front end makes them.
class CoreStandinTest : public ::testing::Test {
protected:
    static constexpr double Start = 1797000000; // 2026-12-11, in the stand-in's sample weeks
    static constexpr const char* Code = "246810";

    void SetUp() override;
    void TearDown() override;

    standin::ServerOptions options() const;
    // A server with the accounts module (and no others) on a stepped clock at Start.
    std::unique_ptr<standin::Server> makeServer(standin::ServerOptions options);
    void restart();

    Reply call(const std::string& path, std::map<std::string, std::string> params = {},
        const std::string& version = "v1", const std::string& method = "GET");
    // As call(), with the token of `session` (an answer of a sign-in).
    Reply callAs(const nlohmann::json& session, const std::string& path, std::map<std::string, std::string> params = {},
        const std::string& version = "v1");
    // Signs in as the client does (digest and nonce); the answer of "user/login".
    Reply login(const std::string& account, const std::string& password);
    // The sample user `id`'s name and password.
    const standin::User& sampleUser(std::int64_t id);
    std::string encrypted(const std::string& password) const;

    std::filesystem::path m_dataDir;
    std::unique_ptr<standin::Server> m_server;
};

} // namespace standintest
