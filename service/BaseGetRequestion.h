#pragma once

#include "service/BaseRequestion.h"

// The GET executor of the request classes: parameters in the query string.
class BaseGetRequestion : public BaseRequestion, public StandardRequestion {
public:
    using ResultHandler = StandardRequestion::ResultHandler;
    using FailureHandler = StandardRequestion::FailureHandler;

    // Sends the call; a success acknowledges it (an operation with a model hides this form behind
    // ModelRequestion's). A 401 is answered once per request object by a renewal of the token and a
    // repeat whose outcome reaches these handlers with the operation returned here; 777 and 888
    // show their alert and give the failure handler RequestOutcome::alertShown(); a cancelled call
    // calls neither handler.
    std::shared_ptr<kit::HttpOperation> request(Acknowledgement success, FailureHandler failure)
    {
        return requestResult(acknowledging(std::move(success)), std::move(failure));
    }

    using BaseRequestion::relogin;
    using BaseRequestion::setRelogin;

protected:
    std::shared_ptr<kit::HttpOperation> requestResult(ResultHandler, FailureHandler) override;
};
