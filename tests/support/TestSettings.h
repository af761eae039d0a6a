#pragma once

#include "service/ServiceSettings.h"

namespace testsupport {

// The service settings of the tests: a loopback API root on which nothing answers and fixed
// cipher, mail and app-store values.
ServiceSettings testSettings();

}
