#include "service/BasePostRequestion.h"

std::shared_ptr<kit::HttpOperation> BasePostRequestion::request(SuccessHandler success, FailureHandler failure)
{
    return send("POST", std::move(success), std::move(failure));
}
