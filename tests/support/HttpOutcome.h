#pragma once

#include "kit/base/Error.h"
#include "kit/net/HttpOperation.h"

#include <any>
#include <memory>
#include <optional>
#include <string>

namespace testsupport {

// Records what reached the handlers of one HTTP call. The handlers point at this record, so it
// outlives the call.
struct HttpOutcome {
    int successes = 0;
    int failures = 0;
    std::any object;
    std::optional<kit::Error> error;
    std::shared_ptr<kit::HttpOperation> operation;

    kit::HttpOperation::SuccessHandler success();
    kit::HttpOperation::FailureHandler failure();
    int calls() const { return successes + failures; }
    // The answer of a success as text, when the client decoded it as plain bytes.
    std::string bodyText() const;
};

}
