#pragma once

#include "tests/support/PlatformTest.h"
#include "tests/support/RecordingAlertView.h"
#include "tests/support/TestSettings.h"

#include <memory>
#include <string>
#include <vector>

class ResUserSession;

namespace testsupport {

// The platform fixture plus a fresh network manager and settings object, the test settings, and
// a record of the notifications the app posts (not the network monitor's). Every network manager of
// the test, the first and any made after a reset, shows its alerts as RecordingAlertViews.
class ServiceTest : public PlatformTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // How many times a notification was posted since SetUp.
    size_t posted(const std::string& name) const;
    // A session as a login answer gives it.
    static std::shared_ptr<ResUserSession> makeSession(const std::string& userId, const std::string& userName = "someone");
    RecordingAlertView* noticeAlert();
    RecordingAlertView* updateAlert();

    std::vector<std::string> notifications;
};

}

// The names the service tests know these by.
namespace servicetest {
using testsupport::ServiceTest;
using testsupport::testSettings;
}
