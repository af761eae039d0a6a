#pragma once

#include "service/BaseGetRequestion.h"

// Tells the server that the app's badge is 0 for this device (known by its "X-DEVICE-ID" header).
// The result is the answer dictionary; callers ignore failures.
class ReqClearBadge : public BaseGetRequestion {
public:
    std::optional<std::string> method() const override { return "app/clear_badge"; }
};
