/*
 * Copies the keys that app and server must share from the test settings into a new server, starts
 * it, and only then makes its address the app's API root.
 */
#include "tests/standin/LoopbackStandIn.h"

#include "service/ServiceSettings.h"
#include "standin/Services.h"
#include "tests/support/TestSettings.h"

namespace standintest {

std::unique_ptr<standin::Server> startLoopbackStandIn(double start, const std::string& verifyCode, std::optional<double> tokenLifetime, std::optional<int> userCount)
{
    auto settings = testsupport::testSettings();
    standin::ServerOptions options;
    options.quiet = true;
    options.config.cipherKey = settings.cipherKey;
    options.config.loginSalt = settings.loginSalt;
    options.config.placeholderMailDomain = settings.placeholderMailDomain;
    options.fixedVerifyCode = verifyCode;
    if (tokenLifetime)
        options.tokenLifetime = *tokenLifetime;
    options.keepAlive = false;
    if (userCount)
        options.userCount = *userCount;
    auto server = std::make_unique<standin::Server>(options, standin::Clock::stepped(start));
    // Added before start(), so the first call to arrive already finds its operations.
    standin::Services::addAll(*server);
    if (server->start() <= 0)
        return nullptr;
    // Reached only after a successful start; a failed one returns null and leaves the app's
    // current settings as they were.
    settings.apiRoot = server->root() + "/";
    ServiceSettings::setCurrent(settings);
    return server;
}

} // namespace standintest
