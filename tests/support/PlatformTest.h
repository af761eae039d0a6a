#pragma once

#include "kit/base/Clock.h"
#include "kit/store/SecureStore.h"
#include "kit/store/UserDefaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace testsupport {

// The base fixture of tests that touch the platform layer: virtual time on a ManualClock, a clean
// main run loop and notification centre, in-memory user defaults and secure store, app folders in a
// fresh temporary root, the time zone pinned to UTC, the locale to en_US and the language to zh-Hans.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Moves virtual time forward, firing due timers in order.
    void advance(double seconds);
    // Runs queued main-thread work (and work from other threads as it arrives) until `done` holds.
    // The real-time limit only ends a wait that failed: a loaded machine running the tests under a
    // sanitizer slows other threads many times, so it is a minute.
    bool runUntil(const std::function<bool()>& done, double realTimeoutSeconds = 60.0);
    double now() const { return clock->now(); }

    std::shared_ptr<kit::ManualClock> clock;
    std::shared_ptr<kit::UserDefaults> defaults;
    std::shared_ptr<kit::MemorySecureStore> secureStore;
    std::filesystem::path tempRoot;
};

// A fresh empty folder under the build's temporary area, removed by the caller.
std::filesystem::path makeTempFolder(const std::string& prefix);

}
