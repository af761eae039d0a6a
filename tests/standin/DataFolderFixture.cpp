/*
 * Gives each test its own folder and builds servers and calls for it. SetUp makes the folder,
 * makeServer points a fully equipped server at it, and TearDown clears both away.
 */
#include "tests/standin/DataFolderFixture.h"

#include "standin/Services.h"

#include <fstream>
#include <random>
#include <sstream>

namespace standintest {

void DataFolderFixture::SetUp()
{
    // Two random numbers in the name keep test processes running at the same time out of each
    // other's folders.
    std::random_device device;
    m_dataDir = std::filesystem::path(::testing::TempDir()) / ("standin-data-" + std::to_string(device()) + "-" + std::to_string(device()));
    std::filesystem::create_directories(m_dataDir);
}

void DataFolderFixture::TearDown()
{
    // The server goes first, since it works on the folder. The error code keeps a failed removal
    // from throwing.
    m_server.reset();
    std::error_code ignored;
    std::filesystem::remove_all(m_dataDir, ignored);
}

std::unique_ptr<standin::Server> DataFolderFixture::makeServer(standin::ServerOptions options, double start) const
{
    // Set here whatever the caller's options say.
    options.quiet = true;
    options.dataDir = m_dataDir;
    auto server = std::make_unique<standin::Server>(std::move(options), standin::Clock::stepped(start));
    standin::Services::addAll(*server);
    return server;
}

standin::Call DataFolderFixture::request(std::string version, std::string path, std::map<std::string, std::string> params, std::string method)
{
    standin::Call call;
    call.version = std::move(version);
    call.path = std::move(path);
    call.httpMethod = std::move(method);
    call.params = std::move(params);
    return call;
}

std::string DataFolderFixture::contentsOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void DataFolderFixture::writeBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace standintest
