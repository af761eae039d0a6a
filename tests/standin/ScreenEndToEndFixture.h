#pragma once

#include "standin/Server.h"
#include "tests/support/RecordingOpeners.h"
#include "tests/support/UITest.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace kit {
class ReachabilityMonitor;
}

namespace standintest {

// The app's screens against the whole stand-in over loopback, with the real libcurl transport: the
// stand-in started at Start (its verify codes "864200"), the network reachable, the network
// manager's alerts recorded, the image loader on a disk folder of the test and every opener
// recorded. Waits are bounded condition waits.
class ScreenEndToEndTest : public testsupport::UITest {
protected:
    static constexpr double Start = 1797040800; // 2026-12-11 20:00 (UTC+8)

    void SetUp() override;
    // Takes the window's screens down, then stops the stand-in and puts the client back.
    void TearDown() override;

    // Runs the loop (and the answers being decoded) until `done`; false when it did not come in time.
    bool waitFor(const std::function<bool()>& done);
    // Signs in a registered sample user with a bound mobile number; `prepare` may change the
    // user's record first. Its id, or 0 when the sign-in failed.
    std::int64_t signInWithMobile(const std::function<void(std::int64_t id)>& prepare = {});

    std::unique_ptr<standin::Server> m_server;
    std::shared_ptr<kit::ReachabilityMonitor> m_monitor;
    std::shared_ptr<testsupport::RecordingOpeners> m_openers;
};

}
