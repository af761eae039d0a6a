#pragma once

#include <any>
#include <functional>
#include <memory>

#include "service/RequestOutcome.h"

namespace kit {
class HttpOperation;
}

// What a caller issues a server operation with. Every handler runs on the main thread, once, with
// the operation the call returned; either handler may be empty.
// - Success, typed: an operation with a model (ModelRequestion) hands its success handler the model;
//   one without a model acknowledges the call (Acknowledgement: the operation only).
// - Failure: the operation and the outcome (RequestOutcome): failed with its error, or an app-wide
//   alert told the user already. A cancelled call of the executors runs neither handler; an upload
//   reports its cancellation (see RequestOutcome).
//
// Underneath, the client hands the decoded result over as std::any. That untyped route
// (requestResult) is protected: the typed request() of the executors and of ModelRequestion, and
// upload(), unwrap it, so screens never see it. The service's own tests reach it through
// RequestTestRoute (tests/support/RequestTest.h).
class StandardRequestion {
public:
    using Acknowledgement = std::function<void(const std::shared_ptr<kit::HttpOperation>&)>;
    using FailureHandler = std::function<void(const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome&)>;
    // The decoded result as the client holds it (a model, or the answer object).
    using ResultHandler = std::function<void(const std::shared_ptr<kit::HttpOperation>&, const std::any& result)>;

    virtual ~StandardRequestion() = default;

protected:
    // Sends the call and hands the success handler the decoded result as it is. Operations that
    // check their fields before anything is sent override it (and call the executor's after).
    virtual std::shared_ptr<kit::HttpOperation> requestResult(ResultHandler, FailureHandler) = 0;

    // The handler of the untyped route for an acknowledgement.
    static ResultHandler acknowledging(Acknowledgement success)
    {
        if (!success)
            return nullptr;
        return [success = std::move(success)](const std::shared_ptr<kit::HttpOperation>& operation, const std::any&) { success(operation); };
    }

private:
    friend class RequestTestRoute;
};
