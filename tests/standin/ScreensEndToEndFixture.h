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
namespace standin {
class CommunityModule;
}

namespace standintest {

// The app's screens against the whole stand-in over loopback, with the real libcurl transport:
// a stand-in started at `Start` (its clock stepped by the test, the app's the fixture's manual
// clock), the network manager on it with a reachable network, the network's alerts recorded and
// a RecordingOpeners behind every opener interface. Waits are bounded condition waits.
class ScreensEndToEndTest : public testsupport::UITest {
protected:
    static constexpr double Start = 1797040800; // 2026-12-11 20:00 (UTC+8)

    void SetUp() override;
    void TearDown() override;

    // Runs the loop (and the decoding queue) until `done` holds; false when it did not in time.
    bool waitFor(const std::function<bool()>& done);
    // Signs in as sample user `id` through ReqLogin (whoever was signed in before); the session is
    // then current.
    void signIn(std::int64_t id);
    standin::CommunityModule& community();

    std::unique_ptr<standin::Server> m_server;
    std::shared_ptr<kit::ReachabilityMonitor> m_monitor;
    std::shared_ptr<testsupport::RecordingOpeners> m_openers;
};

} // namespace standintest
