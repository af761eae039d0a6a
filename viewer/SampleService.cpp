/*
 * Puts file answers and in-memory stores under the app's network layer. install() creates the one
 * transport that the network manager uses and that answerInTurn() later steers. answer() goes
 * round the transport and reads a file directly, while setSampleSession() changes only the network
 * manager's session.
 */
#include "viewer/SampleService.h"

#include "kit/net/AnswerFileNames.h"
#include "kit/net/AnswerFileTransport.h"
#include "kit/net/HttpClient.h"
#include "kit/net/ReachabilityMonitor.h"
#include "kit/store/SecureStore.h"
#include "kit/store/UserDefaults.h"
#include "service/NetworkManager.h"
#include "service/ServiceSettings.h"
#include "service/models/ResUserSession.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace {

// Null until install() has run; answerInTurn() does nothing before that.
std::shared_ptr<kit::AnswerFileTransport>& installed()
{
    static std::shared_ptr<kit::AnswerFileTransport> transport;
    return transport;
}

}

void SampleService::install()
{
    // The stores are replaced before the service settings and the network manager are touched, so
    // what those read comes from memory.
    kit::UserDefaults::setStandard(kit::UserDefaults::inMemory());
    kit::SecureStore::setShared(std::make_shared<kit::MemorySecureStore>());
    installed() = kit::AnswerFileTransport::create(kit::AnswerFileNames::projectDirectory(), ServiceSettings::current().apiRoot);
    NetworkManager::setTransport(installed());
    auto network = kit::ReachabilityMonitor::create([] { return kit::ReachabilityMonitor::Status::Reachable; });
    network->startMonitoring();
    NetworkManager::manager().unauth()->setNetwork(network);
}

void SampleService::answerInTurn(const std::string& operationPath, std::vector<std::string> names)
{
    if (installed())
        installed()->answerInTurn(operationPath, std::move(names));
}

std::optional<kit::Json> SampleService::answer(std::string_view name)
{
    auto file = kit::AnswerFileNames::pathIn(kit::AnswerFileNames::projectDirectory(), name);
    // No file of that name gives no answer, as does text that fails to parse below.
    if (!file)
        return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto json = kit::parseJson(text);
    return json ? std::optional<kit::Json>(std::move(*json)) : std::nullopt;
}

void SampleService::setSampleSession(Session session)
{
    // Signing out is a null session, not an empty one.
    if (session == Session::SignedOut) {
        NetworkManager::manager().setSession(nullptr);
        return;
    }
    // Built as a service reply and parsed by the session model, so its keys must be those the
    // model reads.
    kit::Json json { { "result", "ok" }, { "user_id", "1001" }, { "username", "东港球迷" }, { "mobile", "13800000000" }, { "coin", 100 },
        { "access", { { "token", "sample-token" }, { "secret", "sample-secret" }, { "expires", 1900000000 } } } };
    NetworkManager::manager().setSession(ResUserSession::initWithDictionary(json));
}
