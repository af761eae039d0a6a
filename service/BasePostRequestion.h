#pragma once

#include "service/BaseRequestion.h"

// The POST executor of the request classes: parameters in a form-encoded body.
class BasePostRequestion : public BaseRequestion, public StandardRequestion {
public:
    using SuccessHandler = StandardRequestion::SuccessHandler;
    using FailureHandler = StandardRequestion::FailureHandler;

    // Sends the call; the outcomes are handled as by BaseGetRequestion::request.
    std::shared_ptr<kit::HttpOperation> request(SuccessHandler, FailureHandler) override;

    using BaseRequestion::relogin;
    using BaseRequestion::setRelogin;
};
