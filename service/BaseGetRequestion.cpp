/*
 * Runs the send path shared through BaseRequestion as a GET.
 */
#include "service/BaseGetRequestion.h"

std::shared_ptr<kit::HttpOperation> BaseGetRequestion::requestResult(ResultHandler success, FailureHandler failure)
{
    return send("GET", std::move(success), std::move(failure));
}
