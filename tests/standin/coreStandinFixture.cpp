/*
 * Runs a server inside the test process and sends it calls the way a client would. The same test
 * settings go to the client code and into the server's options, so a password digest made on one
 * side matches on the other. Signing in and calls with a token both pass through call(), which
 * dispatches to the current server and parses the serialised answer into a Reply.
 */
#include "tests/standin/coreStandinFixture.h"

#include "service/AES128.h"
#include "service/ServiceSettings.h"
#include "service/requests/ReqLogin.h"
#include "standin/core/Accounts.h"
#include "tests/support/TestSettings.h"

#include <cmath>
#include <random>

namespace standintest {

void CoreStandinTest::SetUp()
{
    ServiceSettings::setCurrent(testsupport::testSettings());
    std::random_device device;
    m_dataDir = std::filesystem::path(::testing::TempDir())
        / ("standin-core-" + std::to_string(device()) + "-" + std::to_string(device()));
    m_server = makeServer(options());
}

void CoreStandinTest::TearDown()
{
    m_server.reset();
    std::error_code ignored;
    std::filesystem::remove_all(m_dataDir, ignored);
}

standin::ServerOptions CoreStandinTest::options() const
{
    auto settings = testsupport::testSettings();
    standin::ServerOptions options;
    options.quiet = true;
    options.userCount = 20;
    options.config.cipherKey = settings.cipherKey;
    options.config.loginSalt = settings.loginSalt;
    options.config.placeholderMailDomain = settings.placeholderMailDomain;
    options.fixedVerifyCode = Code;
    options.tokenLifetime = 600;
    return options;
}

std::unique_ptr<standin::Server> CoreStandinTest::makeServer(standin::ServerOptions options)
{
    // The module keeps company with a server on the heap, whose address stays the same when the
    // pointer is returned.
    auto server = std::make_unique<standin::Server>(std::move(options), standin::Clock::stepped(Start));
    server->addModule(std::make_unique<standin::core::Accounts>(*server));
    return server;
}

void CoreStandinTest::restart()
{
    // Time and options are read before the old server is destroyed. The new one begins at Start
    // again, so the saved time has to be set afterwards.
    double now = m_server->clock().now();
    auto kept = m_server->options();
    m_server.reset();
    m_server = makeServer(kept);
    m_server->clock().set(now);
}

Reply CoreStandinTest::call(const std::string& path, std::map<std::string, std::string> params,
    const std::string& version, const std::string& method)
{
    standin::Call call;
    call.version = version;
    call.path = path;
    call.httpMethod = method;
    call.params = std::move(params);
    // Filled in only when absent, so a test can send a time of its own.
    if (!call.params.count("request_time"))
        call.params["request_time"] = std::to_string(m_server->clock().now());
    auto answer = m_server->dispatch(std::move(call));
    Reply reply;
    reply.httpStatus = answer.httpStatus;
    // Text that isn't JSON gives a discarded value instead of an exception, and Reply::ok() is
    // then false.
    reply.body = nlohmann::json::parse(answer.serialise(), nullptr, false);
    return reply;
}

Reply CoreStandinTest::callAs(const nlohmann::json& session, const std::string& path,
    std::map<std::string, std::string> params, const std::string& version)
{
    params["token"] = session["access"]["token"].get<std::string>();
    return call(path, std::move(params), version);
}

Reply CoreStandinTest::login(const std::string& account, const std::string& password)
{
    double now = m_server->clock().now();
    // Rounded up, so the nonce is never behind the clock: 1797000000.5 gives 1797000001. The
    // digest and the parameter must use the same number.
    auto nonce = static_cast<std::int64_t>(std::ceil(now));
    return call("user/login", { { "user", account }, { "nonce", std::to_string(nonce) }, { "pass", ReqLogin::passDigest(password, nonce) } });
}

const standin::User& CoreStandinTest::sampleUser(std::int64_t id)
{
    // The id must belong to an existing user, since the result is dereferenced unchecked.
    return *m_server->users().find(id);
}

std::string CoreStandinTest::encrypted(const std::string& password) const
{
    return AES128::AES128Encrypt(password, testsupport::testSettings().cipherKey).value();
}

} // namespace standintest
