#include "tests/support/RequestTest.h"

#include "kit/base/DispatchQueue.h"
#include "kit/base/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "service/NetworkManager.h"
#include "service/models/ResUserSession.h"
#include "tests/support/TestHooks.h"

#include <nlohmann/json.hpp>

namespace testsupport {

StandardRequestion::SuccessHandler Outcome::success()
{
    return [this](const std::shared_ptr<kit::HttpOperation>& op, const std::any& r) {
        ++successes;
        operation = op;
        result = r;
    };
}

StandardRequestion::FailureHandler Outcome::failure()
{
    return [this](const std::shared_ptr<kit::HttpOperation>& op, const std::optional<kit::Error>& e) {
        ++failures;
        operation = op;
        error = e;
        sessionAtFailure = NetworkManager::manager().session() != nullptr;
    };
}

const kit::Json* Outcome::object() const
{
    return BaseRequestion::answerObject(result);
}

ParamDictionary ReqTestGet::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(name, "name");
    return parameters;
}

ParamDictionary ReqTestPost::parameters() const
{
    auto parameters = BasePostRequestion::parameters();
    parameters.setObject(name, "name");
    return parameters;
}

void RequestTest::SetUp()
{
    ServiceTest::SetUp();
    transport = kit::ScriptedTransport::create();
    kit::TestHooks::setNetworkTransport(transport);
}

void RequestTest::TearDown()
{
    // Lets calls still decoding come back before the loop is reset.
    kit::HttpClient::processingQueue()->waitUntilIdle();
    kit::RunLoop::main().runPending();
    kit::TestHooks::setNetworkTransport(nullptr);
    ServiceTest::TearDown();
}

bool RequestTest::finish(const Outcome& outcome)
{
    return runUntil([&] { return outcome.calls() > 0; });
}

void RequestTest::settle()
{
    for (int i = 0; i < 20; ++i) {
        kit::HttpClient::processingQueue()->waitUntilIdle();
        kit::RunLoop::main().runPending();
    }
}

void RequestTest::logIn()
{
    auto session = makeSession("1001");
    session->setToken("T0");
    session->setSecret("S0");
    NetworkManager::manager().setSession(session);
    notifications.clear();
}

}
