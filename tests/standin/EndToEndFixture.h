#pragma once

#include "standin/Server.h"
#include "tests/standin/WorldReads.h"
#include "tests/support/RequestTest.h"

#include <memory>

namespace standintest {

// The app's service client against the whole stand-in (accounts, matches, community) over
// loopback, with the real libcurl transport. The stand-in's clock is stepped by the test; the
// app's clock is the platform fixture's manual clock. Waits are bounded condition waits.
class EndToEndTest : public testsupport::ServiceTest {
protected:
    static constexpr double Start = 1797040800; // 2026-12-12 10:00 (UTC+8), 02:00 UTC

    void SetUp() override;
    void TearDown() override;

    // Sends `request` and runs the loop until a handler ran (false when none ran in time).
    bool send(BaseGetRequestion& request, testsupport::Outcome& out);
    bool send(BasePostRequestion& request, testsupport::Outcome& out);
    // Signs in as sample user `id` through ReqLogin; the session is then current.
    void signIn(std::int64_t id);

    std::unique_ptr<standin::Server> m_server;
};

} // namespace standintest
