#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>

#include "kit/base/Error.h"

namespace kit {
class HttpOperation;
}

// What a caller issues a server operation with: a success handler (the operation and the decoded
// result) and a failure handler (the operation and the error, or none when an app-wide alert has
// told the user already). Either may be empty. Both run on the main thread; a cancelled call runs
// neither.
class StandardRequestion {
public:
    using SuccessHandler = std::function<void(const std::shared_ptr<kit::HttpOperation>&, const std::any& result)>;
    using FailureHandler = std::function<void(const std::shared_ptr<kit::HttpOperation>&, const std::optional<kit::Error>&)>;

    virtual ~StandardRequestion() = default;
    // Sends the call; returns its operation (to cancel it or bind a spinner to it).
    virtual std::shared_ptr<kit::HttpOperation> request(SuccessHandler, FailureHandler) = 0;
};
