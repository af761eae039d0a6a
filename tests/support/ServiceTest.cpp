/*
 * Brackets each service test with known global state: the settings and the alert factory go in
 * first, then the resets that make the next network manager start from them. An observer owned by
 * the fixture appends names to `notifications`, which posted() counts by exact match. The alert
 * accessors ask the current manager on every call and hand out non-owning pointers.
 */
#include "tests/support/ServiceTest.h"

#include "kit/base/NotificationCenter.h"
#include "kit/net/ReachabilityMonitor.h"
#include "service/NetworkManager.h"
#include "service/models/ResUserSession.h"
#include "tests/support/TestHooks.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace testsupport {

void ServiceTest::SetUp()
{
    PlatformTest::SetUp();
    ServiceSettings::setCurrent(testSettings());
    // Every manager of the test, made now or after a reset, records its alerts.
    kit::TestHooks::setNetworkAlertViewFactory(&RecordingAlertView::make);
    // Comes after the factory is set, because a manager takes its factory when it is made.
    kit::TestHooks::resetNetworkManager();
    kit::TestHooks::resetConfigManager();
    kit::TestHooks::clearPlayedSounds();
    // The callback captures the fixture, so the observation must not outlive it.
    kit::NotificationCenter::defaultCenter().addObserverForOwner(this, "", nullptr,
        [this](const kit::Notification& n) {
            // The network monitor reports on its own schedule; the service's notifications are what count.
            if (n.name != kit::ReachabilityMonitor::DidChangeNotification)
                notifications.push_back(n.name);
        });
}

void ServiceTest::TearDown()
{
    kit::TestHooks::resetNetworkManager();
    kit::TestHooks::setNetworkAlertViewFactory(nullptr);
    kit::TestHooks::resetConfigManager();
    kit::TestHooks::resetServiceSettings();
    PlatformTest::TearDown();
}

size_t ServiceTest::posted(const std::string& name) const
{
    return std::count(notifications.begin(), notifications.end(), name);
}

std::shared_ptr<ResUserSession> ServiceTest::makeSession(const std::string& userId, const std::string& userName)
{
    // Token and secret are derived from the user id: id "7" gives "token-7" and "secret-7", so the
    // sessions of two users can be told apart.
    return ResUserSession::initWithDictionary(kit::Json {
        { "result", "ok" },
        { "user_id", userId },
        { "username", userName },
        { "email", userName + "@mail.example" },
        { "coin", 100 },
        { "access", { { "token", "token-" + userId }, { "secret", "secret-" + userId }, { "expires", 1800000000 } } },
    });
}

RecordingAlertView* ServiceTest::noticeAlert()
{
    // Null when the manager's alert is not a RecordingAlertView.
    return dynamic_cast<RecordingAlertView*>(NetworkManager::manager().noticeAlertView().get());
}

RecordingAlertView* ServiceTest::updateAlert()
{
    return dynamic_cast<RecordingAlertView*>(NetworkManager::manager().updateAlertView().get());
}

}
