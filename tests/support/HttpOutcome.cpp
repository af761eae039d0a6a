/*
 * The handlers count each outcome, while the operation, object and error they store are
 * overwritten by the next one.
 */
#include "tests/support/HttpOutcome.h"

#include "kit/base/Bytes.h"

namespace testsupport {

kit::HttpOperation::SuccessHandler HttpOutcome::success()
{
    return [this](const std::shared_ptr<kit::HttpOperation>& op, const std::any& o) {
        ++successes;
        operation = op;
        object = o;
    };
}

kit::HttpOperation::FailureHandler HttpOutcome::failure()
{
    return [this](const std::shared_ptr<kit::HttpOperation>& op, const kit::Error& e) {
        ++failures;
        operation = op;
        error = e;
    };
}

std::string HttpOutcome::bodyText() const
{
    // Throws std::bad_any_cast when `object` holds another type or nothing yet.
    return kit::toString(std::any_cast<kit::Bytes>(object));
}

}
