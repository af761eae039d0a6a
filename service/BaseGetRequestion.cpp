#include "service/BaseGetRequestion.h"

std::shared_ptr<kit::HttpOperation> BaseGetRequestion::request(SuccessHandler success, FailureHandler failure)
{
    return send("GET", std::move(success), std::move(failure));
}
