#pragma once

#include "service/BaseRequestion.h"

// The POST executor of the request classes: parameters in a form-encoded body.
class BasePostRequestion : public BaseRequestion, public StandardRequestion {
public:
    using ResultHandler = StandardRequestion::ResultHandler;
    using FailureHandler = StandardRequestion::FailureHandler;

    // Sends the call; the outcomes are handled as by BaseGetRequestion::request.
    std::shared_ptr<kit::HttpOperation> request(Acknowledgement success, FailureHandler failure)
    {
        return requestResult(acknowledging(std::move(success)), std::move(failure));
    }

    using BaseRequestion::relogin;
    using BaseRequestion::setRelogin;

protected:
    std::shared_ptr<kit::HttpOperation> requestResult(ResultHandler, FailureHandler) override;
};
