/*
 * Sends requests over a scripted transport and gathers what their handlers were told in an
 * Outcome. SetUp() puts the transport in place on top of the base fixture; a test then sends a
 * call, runs the loop with finish() or settle(), and reads the counters. TearDown() ends the calls
 * still open before it removes the transport and lets the base fixture clean up.
 */
#include "tests/support/RequestTest.h"

#include "kit/base/DispatchQueue.h"
#include "kit/base/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "service/NetworkManager.h"
#include "service/models/ResUserSession.h"
#include "tests/support/TestHooks.h"

#include <nlohmann/json.hpp>

std::shared_ptr<kit::HttpOperation> RequestTestRoute::request(StandardRequestion& request, StandardRequestion::ResultHandler success,
    StandardRequestion::FailureHandler failure)
{
    return request.requestResult(std::move(success), std::move(failure));
}

namespace testsupport {

// The handlers made here and below capture `this`, so the Outcome must stay at the same address
// until the call has ended.
StandardRequestion::ResultHandler Outcome::success()
{
    return [this](const std::shared_ptr<kit::HttpOperation>& op, const std::any& r) {
        ++successes;
        operation = op;
        result = r;
    };
}

StandardRequestion::Acknowledgement Outcome::acknowledged()
{
    return [this](const std::shared_ptr<kit::HttpOperation>& op) {
        ++successes;
        operation = op;
    };
}

StandardRequestion::FailureHandler Outcome::failure()
{
    return [this](const std::shared_ptr<kit::HttpOperation>& op, const RequestOutcome& told) {
        ++failures;
        operation = op;
        outcome = told;
        error = told.error();
        // Read inside the handler, since the session may have changed by the time the test looks.
        sessionAtFailure = NetworkManager::manager().session() != nullptr;
    };
}

std::shared_ptr<kit::HttpOperation> Outcome::send(StandardRequestion& request)
{
    return RequestTestRoute::request(request, success(), failure());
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
    // Ends the calls nobody answered (a session renewal a request asked for on its own), then lets
    // calls still decoding come back before the loop is reset.
    if (transport)
        transport->cancelOpenCalls();
    kit::HttpClient::processingQueue()->waitUntilIdle();
    kit::RunLoop::main().runPending();
    kit::TestHooks::setNetworkTransport(nullptr);
    ServiceTest::TearDown();
}

bool RequestTest::finish(const Outcome& outcome)
{
    // Either handler ends the wait, so the caller still has to check which counter went up.
    return runUntil([&] { return outcome.calls() > 0; });
}

// A callback on the main loop may queue more decoding, so the two are drained in turn for 20
// rounds; a longer chain would be left unfinished.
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
    // Drops whatever the login itself recorded, so the test sees only later notifications.
    notifications.clear();
}

}
