#pragma once

#include "standin/Operation.h"
#include "standin/Server.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace standintest {

// A test of the stand-in on a data folder of its own: a new folder below the test's temporary
// directory, made before the test and removed after it (once the server on it is gone).
class DataFolderFixture : public ::testing::Test {
public:
    // A call as the front end hands it to the server.
    static standin::Call request(std::string version, std::string path, std::map<std::string, std::string> params = {}, std::string method = "GET");
    // The bytes of a file, empty when there is none.
    static std::string contentsOf(const std::filesystem::path& file);
    // Replaces the bytes of a file (made when missing) with `bytes`.
    static void writeBytes(const std::filesystem::path& file, const std::string& bytes);

protected:
    void SetUp() override;
    void TearDown() override;

    // A server with every module on the folder, made with `options` (quiet, the folder set) and
    // a stepped clock at `start`.
    std::unique_ptr<standin::Server> makeServer(standin::ServerOptions options, double start) const;

    std::filesystem::path m_dataDir;
    std::unique_ptr<standin::Server> m_server;
};

} // namespace standintest
