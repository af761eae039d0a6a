#pragma once

#include "standin/Server.h"
#include "tests/standin/RecordingCurlTransport.h"
#include "tests/support/RecordingOpeners.h"
#include "tests/support/UITest.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kit {
class ReachabilityMonitor;
class TableView;
}
namespace standin {
class CommunityModule;
class MatchesModule;
}
class BaseNavigationController;
class PushNotificationManager;
class RaceDetailViewController;

namespace standintest {

// Screens against the whole stand-in over loopback, on the real libcurl transport (recorded, see
// RecordingCurlTransport). Screen time is the fixture's virtual clock, set to the stand-in's start;
// the answers come over a real socket, so every wait for one is a bounded condition wait on the
// run loop. Each test gets: the network reachable, error alerts recorded, the recording openers,
// an image loader of its own (cached under the test's folder, through the same transport), the
// app's settings and the service manager made afresh.
//
// A test that keeps screens hands them back in releaseScreens(), which the tear-down calls after it
// took the window's root and before it stops the stand-in: a session renewal or reload still on
// its way then finds no screen to act on.
class ScreenEndToEndTest : public testsupport::UITest {
protected:
    static constexpr double Start = 1797040800; // 2026-12-12 10:00 (UTC+8), 02:00 UTC

    void SetUp() override;
    void TearDown() override;
    virtual void releaseScreens() { }

    // Runs the loop until `done` holds, answers being decoded included; false when it did not in
    // time. The stand-in, the transport and the image loader run on real threads, which a loaded
    // machine under a sanitizer slows many times: the wait allows them a minute.
    static constexpr double RealWaitSeconds = 60;
    bool waitFor(const std::function<bool()>& done);
    // Runs the loop until `count` calls whose address holds `part` were answered (a failure of the
    // test when they were not), then lets their decoding end and half a second pass.
    void waitFor(const std::string& part, size_t count);
    // Runs the loop until every call asked has ended: answered, decoded and its handlers run, the
    // calls those handlers started (a renewal and the repeat after it) included. A restart of the
    // app in one process waits for it, as a real one leaves no call of the run before behind.
    bool waitForCallsToEnd();

    // Signs in as sample user `id` through the login operation; waits for the session.
    void signIn(std::int64_t id);
    // A registered sample user with a bound mobile number that satisfies `wanted` (run on the
    // stand-in's world, where it may also change the user); 0 when there is none.
    std::int64_t boundUser(const std::function<bool(standin::User&)>& wanted = {});

    // The match detail of `raceId`, loaded and showing its content, as the root of the window's
    // navigation (m_detail, m_navigation).
    RaceDetailViewController& openDetail(const std::string& raceId);
    // A push notification manager of the test's own, shared for the test.
    PushNotificationManager& usePushNotificationManager();

    standin::CommunityModule& community();
    const standin::MatchesModule& matches();
    // The rows of every section of `table`.
    static long rows(kit::TableView& table);

    // The stand-in's numbers: its verify code, and the sample users when not the default.
    std::string m_verifyCode = "135790";
    std::optional<int> m_userCount;

    std::unique_ptr<standin::Server> m_server;
    std::shared_ptr<RecordingCurlTransport> m_transport;
    std::shared_ptr<kit::ReachabilityMonitor> m_monitor;
    std::shared_ptr<testsupport::RecordingOpeners> m_openers;
    std::shared_ptr<PushNotificationManager> m_pushManager;
    std::shared_ptr<RaceDetailViewController> m_detail;
    std::shared_ptr<BaseNavigationController> m_navigation;
};

} // namespace standintest
