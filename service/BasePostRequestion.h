#pragma once

#include "service/BaseRequestion.h"

// The POST executor of the request classes: parameters in a form-encoded body.
class BasePostRequestion : public BaseRequestion, public StandardRequestion {
public:
    using SuccessHandler = StandardRequestion::SuccessHandler;
    using FailureHandler = StandardRequestion::FailureHandler;

    // Sends the call. A 401 is answered once per request object by a renewal of the token and a
    // repeat whose outcome reaches these handlers with the operation returned here; 777 and 888 show
    // their alert and give the failure handler no error; a cancelled call calls neither handler.
    std::shared_ptr<kit::HttpOperation> request(SuccessHandler, FailureHandler) override;

    using BaseRequestion::relogin;
    using BaseRequestion::setRelogin;
};
