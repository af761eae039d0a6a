/*
 * Runs the send path shared through BaseRequestion as a POST.
 */
#include "service/BasePostRequestion.h"

std::shared_ptr<kit::HttpOperation> BasePostRequestion::requestResult(ResultHandler success, FailureHandler failure)
{
    return send("POST", std::move(success), std::move(failure));
}
