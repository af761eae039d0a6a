/*
 * Takes the app from launch to a visible window, then answers later events: activation, opened
 * addresses, device tokens and pushes. The launch steps depend on what earlier ones leave behind:
 * the settings are filled in before the session step reads and marks them, and the root controller
 * made by the window step is what the login screen receives. The later callbacks are thin and pass
 * their work to shared objects. Activation, a new token and a push all end up in
 * resetPushNotificationBadge, which reads the token back from the network manager, so no copy is
 * kept here.
 */
#include "app/AppDelegate.h"

#include "app/MasterViewController.h"
#include "app/OutsideServiceSettings.h"
#include "kit/services/AnalyticsReporter.h"
#include "kit/services/PushClient.h"
#include "kit/services/SharingKit.h"
#include "kit/store/UserDefaults.h"
#include "kit/ui/Device.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"
#include "service/KXConfigManager.h"
#include "service/NetworkManager.h"
#include "service/requests/ReqClearBadge.h"
#include "signin/LoginViewController.h"
#include "ui/BaseNavigationController.h"
#include "ui/alerts/PushNotificationManager.h"

#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

// The analytics reporter's policy: send at each start-up.
constexpr int ReportPolicy = 6;
// The lowest system version that is registered with action categories;
// registerForRemoteNotifications compares against it.
constexpr const char* CategoriesFromVersion = "8.0";

// Splits at the dots and reads each part as a decimal number, so "8.0" gives {8, 0}. strtol stops
// at the first character it cannot use and gives 0 when there is no number, so odd text yields a
// value instead of an error; empty text gives no parts.
std::vector<long> versionComponents(const std::string& text)
{
    std::vector<long> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, '.'))
        parts.push_back(std::strtol(part.c_str(), nullptr, 10));
    return parts;
}

}

std::string AppDelegate::deviceTokenString(const kit::Bytes& token)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(token.size() * 2);
    for (uint8_t byte : token) {
        // High half first, and a leading zero is kept: 0x0f becomes "0f". The text is therefore
        // exactly twice as long as the token.
        text.push_back(Digits[byte >> 4]);
        text.push_back(Digits[byte & 0x0f]);
    }
    return text;
}

int AppDelegate::compareVersions(const std::string& a, const std::string& b)
{
    auto left = versionComponents(a);
    auto right = versionComponents(b);
    size_t count = std::max(left.size(), right.size());
    // The first differing component decides. "8" equals "8.0" because the missing part is read as
    // 0, and "10.0" ranks above "8.0", which a plain text comparison would get the wrong way
    // round.
    for (size_t i = 0; i < count; ++i) {
        long l = i < left.size() ? left[i] : 0;
        long r = i < right.size() ? right[i] : 0;
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

AppDelegate::AppDelegate(std::function<void()> wireServices)
    : m_wireServices(std::move(wireServices))
{
}

bool AppDelegate::didFinishLaunchingWithOptions(kit::Application&, const kit::Json& launchOptions)
{
    writeFirstRunDefaults();
    // Moved into a local, so whatever the function captured is released once it has run. An empty
    // function skips the call.
    if (auto wire = std::move(m_wireServices))
        wire();
    restoreSession();
    startOutsideServices(launchOptions);
    buildWindow();
    connectLoginScreen();
    createPushNotificationManager();
    return true;
}

void AppDelegate::writeFirstRunDefaults()
{
    auto& defaults = kit::UserDefaults::standard();
    // The marker is stored together with the values, so a later launch leaves the user's own
    // choices alone.
    if (defaults.boolForKey(StoredConfigValuesKey))
        return;
    defaults.setBool(StoredConfigValuesKey, true);
    defaults.setBool(KXConfigManager::PlaySoundForGoalKey, true);
    defaults.setBool(KXConfigManager::PlayVibrateForGoalKey, true);
    defaults.setBool(KXConfigManager::PlayNoticeViewForGoalKey, true);
    defaults.setInteger(KXConfigManager::RaceSortByKey, static_cast<int64_t>(RaceSortOrder::ByTime));
    // A failed write keeps the values in memory for this run; the next launch writes them again.
    (void)defaults.synchronize();
}

void AppDelegate::restoreSession()
{
    auto& defaults = kit::UserDefaults::standard();
    auto& manager = NetworkManager::manager();
    // The marker means an earlier launch already got this far, so the stored session belongs to
    // this installation. It is separate from StoredConfigValuesKey, which writeFirstRunDefaults
    // has already set by this point, even on a first launch.
    if (defaults.boolForKey(StoreUserNameAndPasswordKey)) {
        manager.loadSession();
        return;
    }
    defaults.setBool(StoreUserNameAndPasswordKey, true);
    // A failed write keeps the values in memory for this run; the next launch writes them again.
    bool markerKept = defaults.synchronize().ok();
    // Only settings known to be new tell of a new installation. Settings that were there but could
    // not be used (a damaged file set aside, one that cannot be read, no folder to keep them in)
    // tell nothing, nor does a marker that cannot be kept: taking them for one would sign the user
    // out at this start, and, while they stay so, at every start.
    if (defaults.loadError() || !markerKept) {
        manager.loadSession();
        return;
    }
    // Reached only when the marker was absent, the settings gave no load error and the new marker
    // was written. The next launch finds the marker and loads the session instead.
    manager.deleteStoredSession();
}

void AppDelegate::startOutsideServices(const kit::Json& launchOptions)
{
    auto settings = OutsideServiceSettings::current();
    auto& analytics = kit::AnalyticsReporter::shared();
    analytics.setAppVersion(settings.appVersion);
    analytics.start(settings.appKey, ReportPolicy, std::nullopt);
    // Started before registerForRemoteNotifications, which makes its requests through this same
    // client.
    kit::PushClient::shared().start(settings.appKey, launchOptions);
    auto& sharing = kit::SharingKit::shared();
    sharing.setAppKey(settings.appKey);
    sharing.hideTargetsNotInstalled({ "qq", "qzone", "wxtimeline", "wxtimeline" });
    sharing.enableSinaSingleSignOn(settings.sinaRedirectURL);
    sharing.configureQQ(settings.qqAppId, settings.qqAppKey, settings.webSiteURL);
    registerForRemoteNotifications();
}

void AppDelegate::registerForRemoteNotifications()
{
    auto& push = kit::PushClient::shared();
    constexpr unsigned types = kit::NotificationTypeBadge | kit::NotificationTypeSound | kit::NotificationTypeAlert;
    // "7.1" is below "8.0" and registers the plain types; "8.0" itself compares as 0 and goes on
    // to the categories.
    if (compareVersions(kit::Device::currentDevice().systemVersion(), CategoriesFromVersion) < 0) {
        push.registerForRemoteNotificationTypes(types);
        return;
    }
    kit::NotificationAction accept { "action1_identifier", "Accept", true, false, false };
    kit::NotificationAction reject { "action2_identifier", "Reject", false, true, true };
    kit::NotificationCategory category { "category1", { accept, reject } };
    push.registerForRemoteNotifications({ types, { category } });
}

void AppDelegate::buildWindow()
{
    // Kept in a member as well as in the navigation controller, because connectLoginScreen needs
    // it afterwards.
    m_rootViewController = std::make_shared<MasterViewController>();
    auto navigation = std::make_shared<BaseNavigationController>(m_rootViewController);
    m_window = std::make_shared<kit::Window>(kit::Screen::mainScreen().bounds());
    m_window->setRootViewController(navigation);
    m_window->makeKeyAndVisible();
}

void AppDelegate::connectLoginScreen()
{
    // Has to follow buildWindow; before it the member is still null.
    LoginViewController::sharedInstance()->setMasterViewController(m_rootViewController);
}

void AppDelegate::createPushNotificationManager()
{
    // The result is not needed here. The call makes the shared instance exist at a known point of
    // the launch, and didReceiveRemoteNotification later uses the same one.
    PushNotificationManager::sharedInstance();
}

void AppDelegate::applicationDidBecomeActive(kit::Application&)
{
    resetPushNotificationBadge();
    NetworkManager::manager().refreshSession();
}

bool AppDelegate::handleOpenURL(kit::Application&, const std::string& url)
{
    return kit::SharingKit::shared().handleOpenURL(url);
}

bool AppDelegate::openURL(kit::Application& app, const std::string& url, const std::string&, const kit::Json&)
{
    // The source application and the annotation are ignored, so both ways of opening an address
    // give the same answer.
    return handleOpenURL(app, url);
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(kit::Application&, const kit::Bytes& token)
{
    // Stored before the badge reset at the end, which looks the token up in the network manager.
    // In the other order a first registration would find no token and send no request.
    NetworkManager::manager().setDeviceToken(deviceTokenString(token));
    kit::PushClient::shared().registerDeviceToken(token);
    resetPushNotificationBadge();
}

void AppDelegate::didReceiveRemoteNotification(kit::Application&, const kit::Json& payload)
{
    PushNotificationManager::sharedInstance().handlePushNotification(payload);
    resetPushNotificationBadge();
}

void AppDelegate::resetPushNotificationBadge()
{
    kit::Application::sharedApplication().setApplicationIconBadgeNumber(0);
    const auto& token = NetworkManager::manager().deviceToken();
    // The icon has been cleared by now, even without a token; only the server request depends on
    // one.
    if (!token || token->empty())
        return;
    std::make_shared<ReqClearBadge>()->request([](const std::shared_ptr<kit::HttpOperation>&) {}, [](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome&) {});
}
