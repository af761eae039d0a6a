#pragma once

#include "standin/Server.h"

#include <memory>
#include <optional>
#include <string>

namespace standintest {

// The stand-in for an end-to-end test: keys and salt from the app's test settings, the fixed
// verify code, no keep-alive, no console lines, its clock stepped from `start` and every service.
// Started on a free loopback port and made the app's API root (ServiceSettings::current()); null
// when it could not start. `userCount` replaces the number of sample users.
std::unique_ptr<standin::Server> startLoopbackStandIn(double start, const std::string& verifyCode, std::optional<double> tokenLifetime = std::nullopt,
    std::optional<int> userCount = std::nullopt);

} // namespace standintest
