#pragma once

#include "service/BaseGetRequestion.h"

// Clears the user's last-visit time on the server. The result is the answer dictionary; callers
// ignore failures.
class ReqClearLastVisitTime : public BaseGetRequestion {
public:
    std::optional<std::string> method() const override { return "app/clear_app_last_visit"; }
};
