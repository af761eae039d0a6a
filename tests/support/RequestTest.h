#pragma once

#include "kit/net/HttpOperation.h"
#include "service/BaseGetRequestion.h"
#include "service/BasePostRequestion.h"
#include "tests/support/ScriptedTransport.h"
#include "tests/support/ServiceTest.h"

// The untyped route of the service's own tests: the call's decoded result as the client holds it
// (std::any), which screens never see. StandardRequestion names this class its friend.
class RequestTestRoute {
public:
    static std::shared_ptr<kit::HttpOperation> request(StandardRequestion&, StandardRequestion::ResultHandler, StandardRequestion::FailureHandler);
};

namespace testsupport {

// What reached the handlers of one call.
struct Outcome {
    int successes = 0;
    int failures = 0;
    std::any result;
    // What the failure handler was told, and its error: a failure's, or the -999 of a reported
    // cancellation; none after an alert of the network manager.
    std::optional<RequestOutcome> outcome;
    std::optional<kit::Error> error;
    std::shared_ptr<kit::HttpOperation> operation;
    // Whether a session was current when the failure handler ran.
    bool sessionAtFailure = false;

    // The untyped success handler (the result is kept) and the acknowledging one.
    StandardRequestion::ResultHandler success();
    StandardRequestion::Acknowledgement acknowledged();
    StandardRequestion::FailureHandler failure();
    // Sends the call of `request` (upload() for an upload) through the untyped route with this
    // outcome's handlers.
    std::shared_ptr<kit::HttpOperation> send(StandardRequestion& request);
    int calls() const { return successes + failures; }
    // The answer object of a success.
    const kit::Json* object() const;
};

// A GET operation of the tests: path "test/op" with one parameter of its own.
class ReqTestGet : public BaseGetRequestion {
public:
    std::optional<std::string> method() const override { return "test/op"; }
    ParamDictionary parameters() const override;
    std::optional<std::string> name;
};

class ReqTestPost : public BasePostRequestion {
public:
    std::optional<std::string> method() const override { return "test/post"; }
    std::string apiVersion() const override { return "v2/"; }
    ParamDictionary parameters() const override;
    std::optional<std::string> name;
};

// The service fixture with the network manager's client on a scripted transport.
class RequestTest : public ServiceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the loop until the call has reached a handler, or until all work is done for calls that
    // reach none; false when the call was still running after the real-time limit.
    bool finish(const Outcome&);
    // Runs the loop until nothing more can happen for the call (no handler expected).
    void settle();
    // Logs a user in with token "T0" and secret "S0".
    void logIn();

    std::shared_ptr<kit::ScriptedTransport> transport;
};

}

// The names the service tests know these by.
namespace servicetest {
using testsupport::Outcome;
using testsupport::ReqTestGet;
using testsupport::ReqTestPost;
using testsupport::RequestTest;
}
